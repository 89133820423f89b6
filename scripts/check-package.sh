#!/usr/bin/env bash
# check-package.sh -- builds the Debian package from the build in build/ (the one ./test.sh
# made), unpacks it into a scratch root and checks it as a user meets it: the files in their
# places, the unpacked `velmora --version`, the game started under Xvfb from an unrelated folder
# (frames drawn, its icon and window class set, closed as a window manager closes it, exit 0),
# the message when its data folder is gone, and the desktop entry, metainfo, manual page and
# package through desktop-file-validate, appstreamcli, man --warnings and lintian (no errors).
set -euo pipefail
# shellcheck source=scripts/lib/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib/common.sh"
# shellcheck source=scripts/lib/xvfb.sh
source "$VELMORA_ROOT/scripts/lib/xvfb.sh"

# Inside the X server: start the game from an unrelated folder and read its window's
# properties, then close it as a window manager would.
# shellcheck disable=SC2317 # (called by name, in the X server)
window_properties() {
  velmora_start_game 20 "$elsewhere" "$exe" || return 1
  xprop -id "$wid" WM_CLASS _NET_WM_ICON >"$work/props.txt"
  "$xclose" "$wid"
  wait "$pid"
}

cd "$VELMORA_ROOT"
BUILD_DIR=$(realpath "${BUILD_DIR:-build}")
fail() {
  echo "check-package: $*" >&2
  exit 1
}

deb=$(BUILD_DIR=$BUILD_DIR bash scripts/package.sh | tail -n 1)
version=$(dpkg-deb -f "$deb" Version)
echo "check-package: $deb"
dpkg-deb -f "$deb" Depends
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
dpkg-deb -x "$deb" "$root"
exe=$root/usr/games/velmora
data=$root/usr/share/games/velmora
desktop=$root/usr/share/applications/velmora.desktop
metainfo=$root/usr/share/metainfo/io.github.velmora.velmora.metainfo.xml
manual=$root/usr/share/man/man6/velmora.6.gz

# The files in their places, and none of the build's stamps or the icons among the data.
for f in "$exe" "$desktop" "$metainfo" "$manual" \
  "$root/usr/share/doc/velmora/copyright" "$root/usr/share/doc/velmora/changelog.gz"; do
  [ -f "$f" ] || fail "missing ${f#"$root"}"
done
# Every file of the game's own asset list (scene/AssetFiles.h, printed by velmora-check --list).
assets=$("$BUILD_DIR/tools/check/velmora-check" --list) || fail "velmora-check --list failed"
[ -n "$assets" ] || fail "velmora-check --list printed no file"
while read -r asset; do
  [ -f "$data/$asset" ] || fail "missing ${data#"$root"}/$asset"
done <<<"$assets"
# Every icon size the asset generator makes (tools/assetgen/Icon.cpp), as the build's asset
# folder holds them.
sizes=$(cd "$BUILD_DIR/assets/icons/hicolor" && ls -d -- *x*)
[ -n "$sizes" ] || fail "the build's asset folder holds no icon"
for size in $sizes; do
  icon=$root/usr/share/icons/hicolor/$size/apps/velmora.png
  [ -f "$icon" ] || fail "no $size icon"
  [ "$(identify -format '%wx%h' "$icon")" = "$size" ] || fail "the $size icon is $(identify -format '%wx%h' "$icon")"
done
[ -z "$(find "$root" -name '.*')" ] || fail "hidden files in the package: $(find "$root" -name '.*')"
[ ! -e "$data/icons" ] || fail "the icons are also in the data folder"
# The dependencies: those dist/CMakeLists.txt declares (as CPack was given them), and the package
# of every shared library the program links (dpkg-shlibdeps's part).
depends=$(dpkg-deb -f "$deb" Depends)
declared=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_DEPENDS "\(.*\)")$/\1/p' "$BUILD_DIR/CPackConfig.cmake")
[ -n "$declared" ] || fail "$BUILD_DIR/CPackConfig.cmake declares no dependency"
IFS=',' read -ra groups <<<"$declared"
for group in "${groups[@]}"; do
  group=$(echo "$group" | xargs)
  grep -qF "$group" <<<"$depends" || fail "the package does not depend on $group"
done
for soname in $(objdump -p "$exe" | awk '$1 == "NEEDED" { print $2 }'); do
  lib=$(ldconfig -p | awk -v s="$soname" '$1 == s && /x86-64/ && !found { print $NF; found = 1 }')
  [ -n "$lib" ] || fail "the program links $soname, which this system does not have"
  pkg=""
  for path in "$lib" "/usr$lib" "$(realpath "$lib")"; do
    pkg=$(dpkg -S "$path" 2>/dev/null | awk -F: 'NR == 1 { print $1 }') && [ -n "$pkg" ] && break
  done
  [ -n "$pkg" ] || fail "no installed package holds $lib"
  names=$(tr ',|' '\n' <<<"$depends" | sed 's/(.*//; s/ //g')
  grep -qxF "$pkg" <<<"$names" || fail "the package does not depend on $pkg ($soname)"
done
# (Each field is read into a variable before grep sees it: a reader that stops at its first
# match would end the writer with SIGPIPE, which pipefail turns into a failed run.)
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -q libdecor-0-plugin-1 <<<"$recommends" || fail "the package recommends no libdecor plugin"

# One version everywhere: the program, the package, the metainfo's newest release, the changelog.
[ "$("$exe" --version)" = "Velmora $version" ] || fail "the unpacked velmora --version says $("$exe" --version)"
release=$(grep -o '<release version="[^"]*"' "$metainfo" | awk -F'"' 'NR == 1 { print $2 }')
[ "$release" = "$version" ] || fail "the metainfo's newest release is $release, the package $version"
changelog=$(zcat "$root/usr/share/doc/velmora/changelog.gz")
[[ "${changelog%%$'\n'*}" == "velmora ($version)"* ]] || fail "the changelog does not start with $version"

# The maintainer and the addresses are the build's settings, and nothing else: a field that was
# not given is left out.
setting() { sed -n "s/^$1:STRING=//p" "$BUILD_DIR/CMakeCache.txt"; }
[ "$(dpkg-deb -f "$deb" Maintainer)" = "$(setting VELMORA_MAINTAINER)" ] ||
  fail "the package's maintainer is $(dpkg-deb -f "$deb" Maintainer), the build's $(setting VELMORA_MAINTAINER)"
[ "$(dpkg-deb -f "$deb" Homepage)" = "$(setting VELMORA_HOMEPAGE)" ] ||
  fail "the package's home page is '$(dpkg-deb -f "$deb" Homepage)', the build's '$(setting VELMORA_HOMEPAGE)'"
for kind in homepage bugtracker; do
  url=$(setting "VELMORA_${kind^^}")
  if [ -z "$url" ]; then
    ! grep -q "<url type=\"$kind\"" "$metainfo" || fail "the metainfo names a $kind it was not given"
  else
    grep -qF "<url type=\"$kind\">$url</url>" "$metainfo" || fail "the metainfo does not name the $kind $url"
  fi
done
[ -n "$(setting VELMORA_SCREENSHOTS_URL)" ] || ! grep -q "<screenshot" "$metainfo" ||
  fail "the metainfo lists screenshots without a place for them"

desktop-file-validate "$desktop"
appstreamcli validate --no-net "$metainfo"
MANWIDTH=80 man --warnings -l "$manual" >/dev/null 2>"$work/man.txt"
[ ! -s "$work/man.txt" ] || fail "the manual page has warnings: $(cat "$work/man.txt")"
# No errors from lintian; its warnings and notes are listed, and so are the tags the package
# overrides (O:, a maintainer without an address), which its exit status would count.
status=0
lintian --display-info --show-overrides "$deb" >"$work/lintian.txt" 2>&1 || status=$?
grep -v 'running with root privileges' "$work/lintian.txt" || true
[ "$status" -eq 0 ] || [ "$status" -eq 2 ] || fail "lintian failed (status $status)"
! grep -q '^E:' "$work/lintian.txt" || fail "lintian reports errors"

# The unpacked game from an unrelated working folder: real frames, the map, a clean close.
elsewhere=$work/elsewhere
mkdir "$elsewhere"
xclose=$BUILD_DIR/tests/app/velmora-xclose
bash tests/app/real_window_test.sh "$exe" "$elsewhere" "$xclose"
# Its window carries the icon (found beside the installed data) and the class the desktop entry
# names.
velmora_in_xvfb exe="$exe" elsewhere="$elsewhere" xclose="$xclose" work="$work" window_properties ||
  fail "the second start did not end with status 0"
grep -q 'Icon (64 x 64)' "$work/props.txt" || fail "the window has no 64-pixel icon"
class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
grep -q "WM_CLASS(STRING) = .*\"$class\"" "$work/props.txt" || fail "the window class is not $class"

# With its data folder gone, the game names every folder it looked in and exits with status 1.
rm -rf "$data"
status=0
(cd "$elsewhere" && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 30 "$exe") 2>"$work/missing.txt" ||
  status=$?
[ "$status" -eq 1 ] || fail "without data the game exited with status $status"
for dir in "$elsewhere" "$root/usr/share/velmora" "$root/usr/share/games/velmora"; do
  grep -qx "$dir" "$work/missing.txt" || fail "the message does not name $dir: $(cat "$work/missing.txt")"
done
echo "check-package: $(basename "$deb") passed"
