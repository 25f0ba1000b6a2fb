#!/usr/bin/env bash
# Refreshes the message catalogues in translations/ from the sources: texts new in the sources
# come in untranslated, texts no source has any more go. With --check, changes nothing and fails
# when a catalogue is not up to date (a text of the sources has no entry, or an entry no text).
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'TEXT'
Usage: update-translations.sh [--check]

Runs lupdate over the sources of each catalogue and updates translations/<catalogue>_<language>.ts.

  --check     change nothing; fail, naming the catalogue, when one is not up to date
  -h, --help  show this help and end
TEXT
}
check=
for argument in "$@"; do
    case $argument in
    -h | --help)
        usage
        exit 0
        ;;
    --check) check=1 ;;
    *)
        echo "update-translations.sh: unknown argument '$argument'; see 'update-translations.sh --help'" >&2
        exit 2
        ;;
    esac
done
if [ -n "${OSTREL_ARGUMENTS_ONLY:-}" ]; then
    if [ -n "$check" ]; then verb=check; else verb=update; fi
    echo "update-translations.sh: would $verb translations/*.ts"
    exit 0
fi

lupdate=$(command -v lupdate-qt6 || true)
[ -n "$lupdate" ] || lupdate=/usr/lib/qt6/bin/lupdate
if [ ! -x "$lupdate" ]; then
    echo "update-translations.sh: lupdate is missing; run scripts/install-deps.sh" >&2
    exit 1
fi

# Each catalogue and the folders whose texts it holds; the engine's texts are shared by every
# program.
declare -A folders=(
    [engine]="link utils"
    [window]="app"
    [cli]="cli"
    [devsim]="tools/devsim"
    [fleet]="fleet"
)
languages=(zh_TW zh_CN)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for catalogue in engine window cli devsim fleet; do
    sources=()
    for folder in ${folders[$catalogue]}; do
        [ -d "$folder" ] && sources+=("$folder")
    done
    [ ${#sources[@]} -gt 0 ] || continue
    for language in "${languages[@]}"; do
        ts=translations/${catalogue}_${language}.ts
        target=$ts
        if [ -n "$check" ]; then
            target=$work/$(basename "$ts")
            [ -f "$ts" ] && cp "$ts" "$target"
        fi
        "$lupdate" -silent -no-obsolete -locations none -extensions cpp,h,ui \
            -target-language "$language" "${sources[@]}" -ts "$target"
        if [ -n "$check" ] && ! cmp -s "$ts" "$target"; then
            echo "update-translations.sh: $ts is not up to date with the sources:" >&2
            diff -u "$ts" "$target" | head -n 40 >&2 || true
            status=1
        fi
    done
done
if [ -n "$check" ] && [ $status -ne 0 ]; then
    echo "update-translations.sh: run 'bash scripts/update-translations.sh' and translate the new texts" >&2
fi
exit $status
