#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and plays the installed program
# headless from its launch to the level map: it must find its whole pack
# beside itself, with no flag and no asset missing.
#   install_test.sh BUILD_DIR PREFIX ASSET_DIR SCRIPT
set -euo pipefail
build=$1 prefix=$2 assets=$3 script=$(realpath "$4")
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR=$dest cmake --install "$build" > "$dest/install.log"
root=$dest$prefix
fail() { echo "FAIL: $*"; exit 1; }

[ -x "$root/bin/velorin" ] || fail "no program at $root/bin/velorin"
want=$(cd "$assets" && find . -type f | wc -l)
got=$(cd "$root/share/velorin" && find . -type f | wc -l)
[ "$got" -eq "$want" ] || fail "share/velorin holds $got files, the pack $want"
desktop=$root/share/applications/velorin.desktop
[ -f "$desktop" ] || fail "no desktop entry"
grep -qx 'Exec=velorin' "$desktop" && grep -qx 'Icon=velorin' "$desktop" || fail "the desktop entry does not start velorin with its icon"
if command -v desktop-file-validate > /dev/null; then desktop-file-validate "$desktop" || fail "desktop entry invalid"; fi
[ -s "$root/share/icons/hicolor/256x256/apps/velorin.png" ] || fail "no icon"

# Run from elsewhere, as a menu would start it.
mkdir "$dest/data" "$dest/elsewhere"
cd "$dest/elsewhere"
status=0
"$root/bin/velorin" --headless --offline --seed 7 --data-dir "$dest/data" --script "$script" \
  > "$dest/out" 2> "$dest/err" || status=$?
[ $status -eq 0 ] || { cat "$dest/err"; fail "the installed program exited with $status"; }
if grep 'missing asset' "$dest/err"; then fail "the installed program missed assets"; fi
echo "installed under $prefix and ran to the level map with every asset"
