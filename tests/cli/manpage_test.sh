#!/usr/bin/env bash
# The manual page renders without a single warning from groff or man, and documents every option
# and exit code the program's help lists.
# Usage: manpage_test.sh path/to/ostrel-cli.1 path/to/ostrel-cli
set -euo pipefail
page=$1
program=$2

warnings=$(groff -man -ww -z "$page" 2>&1)
[[ -z $warnings ]] || { echo "FAIL: groff warns: $warnings" >&2; exit 1; }
warnings=$(man -l --warnings "$page" 2>&1 >/dev/null)
[[ -z $warnings ]] || { echo "FAIL: man warns: $warnings" >&2; exit 1; }

text=$(MANWIDTH=200 man -l "$page" 2>/dev/null)
for command in read write ports plan provision report ledger; do
    for option in $("$program" "$command" --help | grep -oE -- '--[a-z-]+' | sort -u); do
        grep -qF -- "$option" <<<"$text" || { echo "FAIL: $option is not in the page" >&2; exit 1; }
    done
done
for code in $("$program" --help | sed -n '/^Exit codes/,$p' | awk 'NR > 1 { print $1 }'); do
    grep -qE "^ +$code +[A-Z]" <<<"$text" || { echo "FAIL: exit code $code is not in the page" >&2; exit 1; }
done
echo "ok: no warnings; every option and exit code documented"
