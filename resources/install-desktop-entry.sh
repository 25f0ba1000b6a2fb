#!/bin/sh
# Puts Ostrel-4.5 Programmer into the current user's application menu, starting the program in
# the folder this script sits in. Run it again after moving the folder.
# Usage: install-desktop-entry.sh [--remove]
set -eu

usage() {
    cat <<'TEXT'
Usage: install-desktop-entry.sh [--remove]

Puts Ostrel-4.5 Programmer, with its icon, into your application menu, started from the folder
this script sits in; run it again after moving the folder.

  --remove    take the menu entry and its icons away again
  -h, --help  show this help and end
TEXT
}
remove=0
case ${1:-} in
-h | --help)
    usage
    exit 0
    ;;
--remove) remove=1 ;;
"") ;;
*)
    echo "install-desktop-entry.sh: unknown argument '$1'; see 'install-desktop-entry.sh --help'" >&2
    exit 2
    ;;
esac
if [ $# -gt 1 ]; then
    echo "install-desktop-entry.sh: one argument at most, not also '$2'; see 'install-desktop-entry.sh --help'" >&2
    exit 2
fi
if [ -n "${OSTREL_ARGUMENTS_ONLY:-}" ]; then
    if [ "$remove" = 1 ]; then
        echo "install-desktop-entry.sh: would remove the menu entry"
    else
        echo "install-desktop-entry.sh: would install the menu entry"
    fi
    exit 0
fi

here=$(cd "$(dirname "$0")" && pwd -P)
data=${XDG_DATA_HOME:-$HOME/.local/share}
entry=$data/applications/ostrel-programmer.desktop
sizes="48 128 256"

if [ "$remove" = 1 ]; then
    rm -f "$entry"
    for size in $sizes; do
        rm -f "$data/icons/hicolor/${size}x${size}/apps/ostrel-programmer.png"
    done
    printf 'Removed %s and its icons.\n' "$entry"
    exit 0
fi

program=$here/bin/ostrel-programmer
case $program in
*'
'*)
    echo "The folder's path holds a line break, which a menu entry cannot hold." >&2
    exit 1
    ;;
esac

# The menu runs the command line after Exec=: the path goes in double quotes with \ " ` $
# escaped, then every backslash is doubled once more for the entry's own escaping, and % is
# written %%.
exec_path=$(printf '%s\n' "$program" | sed -e 's/[\\"`$]/\\&/g' -e 's/\\/\\\\/g' -e 's/%/%%/g')

mkdir -p "$data/applications"
while IFS= read -r line; do
    case $line in
    Exec=*) printf 'Exec="%s"\n' "$exec_path" ;;
    *) printf '%s\n' "$line" ;;
    esac
done <"$here/share/applications/ostrel-programmer.desktop" >"$entry.new"
mv "$entry.new" "$entry"

for size in $sizes; do
    mkdir -p "$data/icons/hicolor/${size}x${size}/apps"
    cp "$here/share/icons/hicolor/${size}x${size}/apps/ostrel-programmer.png" \
        "$data/icons/hicolor/${size}x${size}/apps/"
done
# Menus look at the folders' times to notice new entries and icons.
touch "$data/icons/hicolor" "$data/applications"
if command -v update-desktop-database >/dev/null 2>&1; then
    update-desktop-database -q "$data/applications" || true
fi

printf 'Installed %s, starting %s\n' "$entry" "$program"
if [ ! -w "$here/bin" ]; then
    printf 'Note: %s is not writable, so the program keeps its settings in your configuration folder.\n' "$here/bin" >&2
fi
