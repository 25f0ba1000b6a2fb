#!/usr/bin/env bash
# Completes command lines with ostrel-cli's bash completion and compares what it offers; with
# the program, also that each command is offered exactly the options its help lists.
# Usage: completion_test.sh path/to/ostrel-cli.bash-completion [path/to/ostrel-cli]
set -uo pipefail
# shellcheck source=/dev/null
source "$1"

failures=0
# expect "WORDS..." "OFFERS...": the last word is the one being completed ("" for a new word).
expect() {
    local line=$1 wanted=$2
    read -r -a COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _ostrel_cli
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
    wanted=$(printf '%s\n' $wanted | sort | xargs)
    if [[ $got != "$wanted" ]]; then
        echo "FAIL: '$line' offers '$got', expected '$wanted'" >&2
        failures=$((failures + 1))
    fi
}

ports=$(for p in /dev/ttyUSB* /dev/ttyACM* /dev/ttyS*; do [[ -e $p ]] && echo "${p#/dev/}"; done)

expect "ostrel-cli " "ports read write plan provision report ledger --language --help --version"
expect "ostrel-cli r" "read report"
expect "ostrel-cli ports --" "--json --language --help --version"
expect "ostrel-cli read --" "--port --line --line-hint --model --json --trace --quiet --language --help --version"
expect "ostrel-cli read --language zh" "zh_TW zh_CN"
expect "ostrel-cli read --se" ""
expect "ostrel-cli write --set-l" "--set-line"
expect "ostrel-cli write --no" "--no-verify"
expect "ostrel-cli write --al" "--allow-same-address"
expect "ostrel-cli read --line " "9600-8E1 9600-8N1 19200-8E1 19200-8N1 38400-8E1 38400-8N1"
expect "ostrel-cli read --line 19" "19200-8E1 19200-8N1"
expect "ostrel-cli read --line-hint 38" "38400-8E1 38400-8N1"
expect "ostrel-cli write --line-h" ""
expect "ostrel-cli write --set-line 38400-8" "38400-8E1 38400-8N1"
expect "ostrel-cli write --line = 96" "9600-8E1 9600-8N1"
expect "ostrel-cli read --model " "433 915"
expect "ostrel-cli write --set-channel 3" "3 30 31"
expect "ostrel-cli write --set-frequency 44" "440 441"
expect "ostrel-cli write --model 915 --set-frequency 93" "930 931"
expect "ostrel-cli write --set-address " ""
expect "ostrel-cli read --port " "$ports"
expect "ostrel-cli read --port /dev/nul" "/dev/null"
expect "ostrel-cli read --port rf" "rfc2217://"
expect "ostrel-cli write --port tc" "tcp://"
expect "ostrel-cli p" "ports plan provision"
expect "ostrel-cli plan --u" "--units --unit-prefix"
expect "ostrel-cli plan --set-f" "--set-frequency"
expect "ostrel-cli plan --check x.csv --re" "--record --redo"
expect "ostrel-cli plan --model 915 --set-frequency 93" "930 931"
expect "ostrel-cli plan --set-line 96" "9600-8E1 9600-8N1"
expect "ostrel-cli plan --units " ""
expect "ostrel-cli plan --check /dev/nul" "/dev/null"
expect "ostrel-cli provision --a" "--ask-label --auto-next"
expect "ostrel-cli provision x.csv --re" "--record --redo"
expect "ostrel-cli provision x.csv --port " "$ports"
expect "ostrel-cli provision x.csv --port rf" "rfc2217://"
expect "ostrel-cli provision x.csv --line 19" "19200-8E1 19200-8N1"
expect "ostrel-cli provision x.csv --model 915 --set-frequency 93" "930 931"
expect "ostrel-cli provision x.csv --redo " ""
expect "ostrel-cli provision x.csv --verify-timeout " ""
expect "ostrel-cli provision /dev/nul" "/dev/null"
expect "ostrel-cli provision x.csv --record /dev/nul" "/dev/null"
expect "ostrel-cli provision x.csv --trace /dev/nul" "/dev/null"
expect "ostrel-cli report --" "--plan --ledger --csv --separator --json --jsonl --html --follow --expect-head --language --help"
expect "ostrel-cli report --ledger p" "postgresql://"
expect "ostrel-cli ledger " "import grant"
expect "ostrel-cli ledger import /dev/nul" "/dev/null"
expect "ostrel-cli report /dev/nul" "/dev/null"
expect "ostrel-cli report r.jsonl --plan /dev/nul" "/dev/null"

# Each command's options as its help lists them, so that an option added to a command is offered.
if [[ -n ${2:-} ]]; then
    for command in ports read write plan provision report ledger; do
        listed=$("$2" "$command" --help | sed -n '/^Options:/,/^$/p' \
            | grep -oE -- '^  (-[a-z], )?--[a-z-]+' | grep -oE -- '--[a-z-]+')
        if [[ -z $listed ]]; then
            echo "FAIL: '$command --help' lists no options" >&2
            failures=$((failures + 1))
            continue
        fi
        expect "ostrel-cli $command --" "$listed"
    done
fi

if ((failures > 0)); then
    exit 1
fi
echo "ok: the completion offers what each word takes"
