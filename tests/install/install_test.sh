#!/usr/bin/env bash
# Installs the build into a temporary prefix, validates what the desktop reads from it, moves
# the prefix elsewhere and plays a match with the installed program from another folder.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build="$1"
source_assets="$(cd "$(dirname "$0")/../../assets" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/hexfall share/hexfall/Resources/StaticData.json \
  share/hexfall/Scenes/SampleScene.json share/man/man6/hexfall.6 \
  share/icons/hicolor/scalable/apps/hexfall.svg share/icons/hicolor/48x48/apps/hexfall.png \
  share/icons/hicolor/256x256/apps/hexfall.png; do
  [ -e "$prefix/$file" ] || { echo "install_test: $file was not installed" >&2; exit 1; }
done
desktop-file-validate "$prefix"/share/applications/*.desktop
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml
icon="$(sed -n 's/^Icon=//p' "$prefix"/share/applications/*.desktop)"
[ -e "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
  { echo "install_test: the desktop entry's icon $icon is not installed" >&2; exit 1; }
grep -q 'headless' "$prefix/share/man/man6/hexfall.6" ||
  { echo "install_test: the manual page lacks the options" >&2; exit 1; }

# A prefix moved as a whole keeps running: the program looks beside its own bin/.
moved="$work/moved"
mv "$prefix" "$moved"
mkdir "$work/elsewhere"
cd "$work/elsewhere"
unset HEXFALL_ASSET_DIR
out="$("$moved/bin/hexfall" --headless --autoplay --matches 1 --data-dir "$work/data")"
grep -q '^Match 1: attempt 1' <<<"$out" || { echo "install_test: no match played: $out" >&2; exit 1; }

# And it really reads the moved copy: a broken scene there stops the start, naming that file.
echo '{' >"$moved/share/hexfall/Scenes/SampleScene.json"
if "$moved/bin/hexfall" --headless --autoplay --data-dir "$work/data" 2>"$work/err"; then
  echo "install_test: the program did not read the moved assets" >&2
  exit 1
fi
grep -q "$moved/share/hexfall" "$work/err" ||
  { echo "install_test: the error does not name the moved assets: $(cat "$work/err")" >&2; exit 1; }

# --assets still overrides.
out="$("$moved/bin/hexfall" --headless --autoplay --matches 1 --data-dir "$work/data2" \
  --assets "$source_assets")"
grep -q '^Match 1:' <<<"$out" || { echo "install_test: --assets did not play: $out" >&2; exit 1; }
echo "install_test: ok"
