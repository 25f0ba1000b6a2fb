#!/usr/bin/env bash
# Every script the documentation (README.md, HACKING.md, docs/) tells users to run can start:
# --help prints its usage and ends with 0, a bad argument ends with 2 and one line naming it, and
# every way the documentation shows to run it gets through its argument handling. So does every
# command of the programs it shows (ostrel-cli, ostrel-devsim, ostrel-programmer), exactly as
# shown. OSTREL_ARGUMENTS_ONLY=1 makes a script or a program stop right after its arguments,
# saying what it would do: nothing is installed, built, opened or started here.
# Should a script not stop there (one that takes --help for a build folder), it finds none of the
# tools it would build or install with: its PATH holds only what argument handling and a usage
# text need, its home is a scratch folder, and it has a time limit.
# Usage: scripts_test.sh SOURCE-DIR [PROGRAM...]   (the built ostrel-cli, ostrel-devsim,
# ostrel-programmer; without them the programs' commands are not tried)
set -uo pipefail
cd "$1" || exit 1
shift
programs=("$@")
export OSTREL_ARGUMENTS_ONLY=1
docs=(README.md HACKING.md docs/*.md)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin" "$tmp/home"
for tool in dirname cat; do ln -s "$(command -v "$tool")" "$tmp/bin/$tool"; done

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
# run SHELL SCRIPT ARGS...: the script's exit status, standard output and standard error in
# status, out and err.
run() {
    local shell
    shell=$(command -v "$1")
    shift
    out=$(HOME=$tmp/home XDG_CACHE_HOME=$tmp/home timeout 30 env PATH="$tmp/bin" "$shell" "$@" \
        2>"$tmp/err")
    status=$?
    err=$(cat "$tmp/err")
}

# The scripts users run, with the shell each is written for; the portable folder's
# install-desktop-entry.sh is resources/install-desktop-entry.sh here.
declare -A shell_of=(
    [scripts/run.sh]=bash [scripts/test.sh]=bash [scripts/install-deps.sh]=bash
    [scripts/build.sh]=bash [scripts/package.sh]=bash [scripts/screenshot.sh]=bash
    [scripts/make-logo.sh]=bash [scripts/make-icons.sh]=bash [scripts/build-windows.sh]=bash
    [scripts/test-windows.sh]=bash [scripts/port-shield.sh]=bash [scripts/fuzz.sh]=bash
    [bench/run-read-bench.sh]=bash [bench/run-startup-bench.sh]=bash
    [bench/run-cli-bench.sh]=bash [scripts/update-translations.sh]=bash
    [bench/run-provision-bench.sh]=bash [bench/run-ledger-bench.sh]=bash
    [bench/run-record-bench.sh]=bash
    [resources/install-desktop-entry.sh]=sh
)
# Named in the documentation as what the tests run, not for users to start.
not_for_users=(scripts/test-package.sh scripts/windows/wine.sh tests/e2e/ser2net_test.sh
    tests/scripts/scripts_test.sh)

for named in $(grep -ohE '(scripts|bench|tests)/[A-Za-z0-9_./-]+\.sh|install-desktop-entry\.sh' "${docs[@]}" | sort -u); do
    [ "$named" = install-desktop-entry.sh ] && named=resources/install-desktop-entry.sh
    if [ -z "${shell_of[$named]:-}" ] && [[ " ${not_for_users[*]} " != *" $named "* ]]; then
        fail "the documentation names $named, which this test does not try"
    fi
done

for script in "${!shell_of[@]}"; do
    shell=${shell_of[$script]}
    name=$(basename "$script")
    head -n 1 "$script" | grep -qE "^#!(/usr/bin/env |/bin/)$shell\$" || fail "$script does not start with #! for $shell"
    if [[ $script != resources/* ]] && [ ! -x "$script" ]; then fail "$script is not executable"; fi

    for help in --help -h; do
        run "$shell" "$script" "$help"
        [ "$status" = 0 ] || fail "$name $help ended with $status: $err"
        [[ $out == "Usage: $name"* ]] || fail "$name $help printed: $out"
        [ -z "$err" ] || fail "$name $help wrote to standard error: $err"
    done

    run "$shell" "$script" --no-such-option
    [ "$status" = 2 ] || fail "$name --no-such-option ended with $status, not 2: $out $err"
    [ -z "$out" ] || fail "$name --no-such-option printed: $out"
    [[ $err == "$name: "*--no-such-option* && $err != *$'\n'* ]] \
        || fail "$name --no-such-option said: $err"
done

# A wrong value, a wrong word and a surplus argument, where a script takes any.
while IFS='|' read -r script arguments; do
    read -r -a words <<<"$arguments"
    run bash "$script" "${words[@]}"
    [ "$status" = 2 ] && [ -z "$out" ] && [[ $err == "$(basename "$script"): "* && $err != *$'\n'* ]] \
        || fail "$script $arguments ended with $status: $out / $err"
done <<'ROWS'
scripts/build-windows.sh|one two
scripts/build.sh|build not-an-option
scripts/package.sh|one two
scripts/screenshot.sh|window.jpg
scripts/screenshot.sh|a.png build surplus
scripts/test-windows.sh|build surplus
scripts/fuzz.sh|soon
scripts/fuzz.sh|10 no_such_fuzz
scripts/run.sh|build surplus
scripts/test.sh|now
scripts/update-translations.sh|--check surplus
bench/run-startup-bench.sh|--runs none
bench/run-cli-bench.sh|build surplus
bench/run-provision-bench.sh|build surplus
bench/run-ledger-bench.sh|build surplus
bench/run-record-bench.sh|build surplus
ROWS
run sh resources/install-desktop-entry.sh --remove surplus
[ "$status" = 2 ] || fail "install-desktop-entry.sh --remove surplus ended with $status"

# The command lines the documentation shows: those in its shell blocks (```sh, and ```console
# after a "$ " prompt), each continued line joined, and those inline in backquotes.
shown_commands() {
    awk '/^```(sh|console)/ { block = 1; next } /^```/ { block = 0 } block' "${docs[@]}" \
        | sed -E 's/^\$ //' | sed -E ':a; /\\$/ { N; s/\\\n[[:space:]]*/ /; ba }' \
        | sed -E 's/[[:space:]]+#.*$//'
}

# Each way the documentation shows to run a script, as written there: in a shell block, and
# inline where it starts with bash or carries arguments (a bare name is only named). Placeholders
# in brackets are left to the rows below.
mapfile -t invocations < <(
    shown_commands | grep -E '^(bash )?(scripts|bench)/[^ ]+\.sh'
    grep -ohE '`(bash (scripts|bench)/[^`]+|(scripts|bench)/[^` ]+\.sh [^`]+)`' "${docs[@]}" \
        | tr -d '`' | grep -v '\['
)
[ "${#invocations[@]}" -ge 10 ] || fail "only ${#invocations[@]} ways to run a script found in the documentation"
for line in "${invocations[@]}"; do
    read -r -a words <<<"$line"
    [ "${words[0]}" = bash ] && words=("${words[@]:1}")
    run "${shell_of[${words[0]}]:-bash}" "${words[@]}"
    [ "$status" = 0 ] && [[ $out == "$(basename "${words[0]}"): would "* ]] \
        || fail "'$line', as the documentation shows it, ended with $status: $out $err"
done

# Each command of the programs the documentation shows, up to what its shell does with the
# output (a redirection, a pipe, running it in the background).
if [ ${#programs[@]} -gt 0 ]; then
    declare -A program_of=()
    for program in "${programs[@]}"; do program_of[$(basename "$program")]=$program; done
    mapfile -t commands < <(shown_commands \
        | grep -E '^([^ ]*/)?(ostrel-cli|ostrel-devsim|ostrel-programmer) ' \
        | sed -E 's/[[:space:]]+([0-9]?>|\||&).*$//')
    [ "${#commands[@]}" -ge 20 ] || fail "only ${#commands[@]} commands of the programs found in the documentation"
    # The manual's usage lines are the program's own.
    shown=$(awk '/^```text/ { block = 1; next } /^```/ { if (block) exit } block' docs/command-line.md)
    usage=$("${program_of[ostrel-cli]}" --language en --help \
        | awk '/^  ostrel-cli / { block = 1 } block && /^$/ { exit } block' | sed 's/^  //')
    [ -n "$usage" ] && [ "$shown" = "$usage" ] \
        || fail "the usage lines of docs/command-line.md are not those of 'ostrel-cli --help'"

    # The commands the documentation shows being refused, as a usage error, on purpose.
    refused=(
        "ostrel-cli write --port rfc2217://127.0.0.1:4101 --port rfc2217://127.0.0.1:4102 --set-address 100"
    )
    for line in "${commands[@]}"; do
        read -r -a words <<<"$line"
        name=$(basename "${words[0]}")
        out=$(cd "$tmp/home" && HOME=$tmp/home "${program_of[$name]}" "${words[@]:1}" 2>"$tmp/err")
        status=$?
        err=$(cat "$tmp/err")
        if printf '%s\n' "${refused[@]}" | grep -qxF -- "$line"; then
            [ "$status" = 2 ] && [[ $err == "$name: "* ]] \
                || fail "'$line' is shown refused, but ended with $status: $out $err"
            continue
        fi
        [ "$status" = 0 ] && [[ $out == "$name: would "* ]] \
            || fail "'$line', as the documentation shows it, ended with $status: $out $err"
    done
fi

# What the documentation says they do with their arguments.
while IFS='|' read -r script arguments expected; do
    read -r -a words <<<"$arguments"
    run "${shell_of[$script]}" "$script" "${words[@]}"
    [ "$status" = 0 ] && [ "$out" = "$expected" ] || fail "$script $arguments: $status: $out $err"
done <<'ROWS'
scripts/build-windows.sh||build-windows.sh: would build the programs into build-windows and the packages into out/
scripts/build-windows.sh|--cli|build-windows.sh: would build ostrel-cli.exe into build-windows-cli
scripts/build-windows.sh|--cli build-windows-cli|build-windows.sh: would build ostrel-cli.exe into build-windows-cli
scripts/build-windows.sh|build-windows|build-windows.sh: would build the programs into build-windows and the packages into out/
scripts/build.sh||build.sh: would build into build
scripts/run.sh||run.sh: would install what is missing, build into build and start the window
scripts/run.sh|/tmp/ostrel-build|run.sh: would install what is missing, build into /tmp/ostrel-build and start the window
scripts/build.sh|build-asan -DOSTREL_SANITIZE=ON|build.sh: would build into build-asan configured with -DOSTREL_SANITIZE=ON
scripts/screenshot.sh|out.png|screenshot.sh: would save the window of build in out.png
scripts/fuzz.sh|5 frames_fuzz inifile_fuzz|fuzz.sh: would run frames_fuzz inifile_fuzz for 5 s each
scripts/test.sh|--shielded|test.sh: would install what is missing, build, and run every test in the shield
scripts/update-translations.sh||update-translations.sh: would update translations/*.ts
scripts/update-translations.sh|--check|update-translations.sh: would check translations/*.ts
resources/install-desktop-entry.sh||install-desktop-entry.sh: would install the menu entry
resources/install-desktop-entry.sh|--remove|install-desktop-entry.sh: would remove the menu entry
ROWS

if ((failures > 0)); then
    exit 1
fi
echo "ok: every script the documentation names starts, explains itself and refuses bad arguments; every command it shows gets through its program's argument handling"
