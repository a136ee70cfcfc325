#!/usr/bin/env bash
# `make install` into a scratch root and `make uninstall` from it: every file
# goes, the folders the install made go, and a folder that was there before
# stays. Run from the repository with a configured build folder.
set -euo pipefail
build=${1:-build}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
# A folder that was there before the install, with something of another program.
mkdir -p "$root/usr/share/man"
touch "$root/usr/share/man/other-program.txt"

make --no-print-directory install BUILD="$build" PREFIX=/usr DESTDIR="$root" >/dev/null
test -x "$root/usr/bin/varno"
make --no-print-directory uninstall BUILD="$build" PREFIX=/usr DESTDIR="$root" >/dev/null

left=$(cd "$root" && find . -mindepth 1 | sort)
expected=$(printf '%s\n' ./usr ./usr/share ./usr/share/man ./usr/share/man/other-program.txt)
if [ "$left" != "$expected" ]; then
    echo "make uninstall left:"; echo "$left"; echo "expected:"; echo "$expected"; exit 1
fi
echo "make uninstall removed every file and folder make install made, and kept the rest"
