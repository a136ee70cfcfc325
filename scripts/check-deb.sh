#!/usr/bin/env bash
# Builds the Debian package from a configured build folder, checks it with
# lintian (no error, no warning), checks that it left the record of `make
# install` (install_manifest.txt) as it was, unpacks it into a scratch root and
# starts the unpacked program once in tmux, up to its menu.
set -euo pipefail
build=${1:-build}

manifest="$build/install_manifest.txt"
recorded=$(cat "$manifest" 2>/dev/null || echo "no manifest")
rm -f "$build"/varno_*.deb
(cd "$build" && cpack -G DEB -D CPACK_PACKAGING_INSTALL_PREFIX=/usr >/dev/null)
deb=$(ls "$build"/varno_*.deb | head -n 1)
if [ "$(cat "$manifest" 2>/dev/null || echo "no manifest")" != "$recorded" ]; then
    echo "building the package changed $manifest"; exit 1
fi
# Informational tags (hardening flags, unneeded ELF sections) are shown, not failed on.
lintian --display-info --fail-on error,warning "$deb"
echo "lintian: no error and no warning on $deb"
# Built with the distribution's hardening flags: no hardening tag, even among
# the pedantic and informational ones.
hardening=$(lintian --pedantic --display-info "$deb" | grep -E 'hardening-' || true)
if [ -n "$hardening" ]; then
    echo "lintian finds the package built without hardening flags:"; echo "$hardening"; exit 1
fi
echo "lintian: no hardening tag on $deb"
# Read the control data once: grep -q closing a pipe early would fail the pipeline.
info=$(dpkg-deb --info "$deb")
grep -q 'Depends:.*libtinfo6' <<<"$info" || { echo "no terminfo library dependency in $deb"; exit 1; }
grep -q 'Recommends:.*cups-client' <<<"$info" || { echo "no cups-client recommendation in $deb"; exit 1; }

root=$(mktemp -d)
socket="varno-deb-$$"
cleanup() { tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$root"; }
trap cleanup EXIT
dpkg -x "$deb" "$root"
test -x "$root/usr/bin/varno"
test -f "$root/usr/share/man/man1/varno.1.gz"
test -f "$root/usr/share/bash-completion/completions/varno"
test -f "$root/usr/share/doc/varno/copyright"
test -f "$root/usr/share/doc/varno/changelog.gz"

tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
    "env LC_ALL=C.UTF-8 TERM=tmux-256color $root/usr/bin/varno"
tmux -L "$socket" set -g status off >/dev/null
for _ in $(seq 1 100); do
    screen=$(tmux -L "$socket" capture-pane -p)
    if grep -q "3) TO QUIT" <<<"$screen"; then
        tmux -L "$socket" send-keys 3
        echo "packaged varno reached its menu: $deb"
        exit 0
    fi
    sleep 0.1
done
echo "packaged varno did not show its menu"; tmux -L "$socket" capture-pane -p
exit 1
