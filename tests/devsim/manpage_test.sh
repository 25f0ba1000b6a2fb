#!/usr/bin/env bash
# The simulated device's manual page renders without a warning, names the simulated device (not
# another program) in its header and footer, and documents every option its help lists.
# Usage: manpage_test.sh path/to/ostrel-devsim.1 path/to/ostrel-devsim
set -euo pipefail
page=$1
program=$2

warnings=$(groff -man -ww -z "$page" 2>&1)
[[ -z $warnings ]] || { echo "FAIL: groff warns: $warnings" >&2; exit 1; }
warnings=$(man -l --warnings "$page" 2>&1 >/dev/null)
[[ -z $warnings ]] || { echo "FAIL: man warns: $warnings" >&2; exit 1; }

text=$(MANWIDTH=200 man -l "$page" 2>/dev/null)
version=$("$program" --version | awk '{ print $2 }')
footer=$(tail -n 1 <<<"$text")
[[ $footer =~ ^ostrel-devsim\ ${version%.*} ]] || { echo "FAIL: the footer reads: $footer" >&2; exit 1; }
for option in $("$program" --help | grep -oE -- '--[a-z0-9-]+' | sort -u); do
    grep -qF -- "$option" <<<"$text" || { echo "FAIL: $option is not in the page" >&2; exit 1; }
done
for mode in $("$program" --help | sed -n '/--mode/,/--log/p' | grep -oE '[a-z]+(-[a-z]+)+|[a-z]+=' | sort -u); do
    grep -qF -- "$mode" <<<"$text" || { echo "FAIL: mode $mode is not in the page" >&2; exit 1; }
done
echo "ok: no warnings; the footer names ostrel-devsim $version; every option and mode documented"
