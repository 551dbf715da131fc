#!/usr/bin/env bash
# The game as a packager installs it: into a scratch root through DESTDIR,
# started from a folder that is neither the build nor the source tree, and
# its desktop files checked by the validators desktops and software centres use.
# Usage: install_test.sh STEP BUILD_DIR ROOT [TOOL]
#   install            TOOL (cmake) --install BUILD_DIR into ROOT (prefix /usr), check the layout
#   run_elsewhere      run ROOT's binary headless from an empty folder
#   validate_desktop   desktop-file-validate on ROOT's .desktop entry
#   validate_metainfo  appstreamcli on ROOT's metainfo, desktop entry and icons
#   deb_package        TOOL (cpack) makes the .deb into ROOT/deb; check its files, dependencies and maintainer
#   deb_needs_maintainer  TOOL (cpack) refuses to make a .deb with no maintainer, saying how to name one
#   lintian            TOOL (cpack) makes the .deb into ROOT/lintian; lintian finds no error in it
# The .deb steps name the test's own maintainer: a build has none unless its packager sets one.
# Exit 77 tells CTest a validator or packaging tool is absent (scripts/install-deps.sh installs them).
set -euo pipefail

step=$1
build=$2
root=$(realpath -m "$3")
tool=${4:-}
prefix=$root/usr
data=$prefix/share/games/chromacannon
binary=$prefix/games/chromacannon
source_tree=$(realpath "$(dirname "$0")/../..")
app_id=org.chromacannon.ChromaCannon
test_maintainer="Install Test <install-test@example.org>"  # a reserved test domain, in the test only

fail() {
  echo "install test: $*" >&2
  exit 1
}

# Width and height of a PNG from its header, as "WxH".
png_size() {
  local bytes
  bytes=$(od -An -tx1 -j16 -N8 "$1" | tr -d ' \n')
  echo "$((16#${bytes:0:8}))x$((16#${bytes:8:8}))"
}

case $step in
install)
  rm -rf "$root"
  DESTDIR=$root "${tool:-cmake}" --install "$build" --prefix /usr >/dev/null
  [ -x "$binary" ] || fail "no executable at $binary"
  for f in build_list.json project.json scenes/1.json templates materials animations; do
    [ -e "$data/$f" ] || fail "$data/$f is missing"
  done
  ls "$data"/sounds/*.wav >/dev/null 2>&1 || fail "no generated sound clips in $data/sounds"
  [ "$(png_size "$data/window-icon.png")" = "64x64" ] || fail "no 64px window icon in $data"
  [ ! -e "$prefix/games/chromacannon-build-tree" ] || fail "the build tree's note was installed"
  # The window's class is the binary's name, which the desktop entry names for launchers.
  grep -qx "StartupWMClass=chromacannon" "$prefix/share/applications/$app_id.desktop" ||
    fail "the desktop entry does not name the window class chromacannon"
  [ -f "$prefix/share/applications/$app_id.desktop" ] || fail "no desktop entry"
  [ -f "$prefix/share/metainfo/$app_id.metainfo.xml" ] || fail "no metainfo"
  [ -f "$prefix/share/man/man6/chromacannon.6.gz" ] || fail "no compressed man page"
  [ -f "$prefix/share/doc/chromacannon/copyright" ] || fail "no copyright in share/doc/chromacannon"
  # No placeholder web home or address anywhere a user or a software centre reads.
  if grep -rlqF "example" "$prefix/share/doc" "$prefix/share/metainfo"; then fail "a placeholder is installed"; fi
  for n in 16 22 24 32 48 64 128 256 512; do
    icon=$prefix/share/icons/hicolor/${n}x${n}/apps/$app_id.png
    [ -f "$icon" ] || fail "no ${n}px icon"
    [ "$(png_size "$icon")" = "${n}x${n}" ] || fail "$icon is $(png_size "$icon"), not ${n}x${n}"
  done
  ;;
run_elsewhere)
  elsewhere=$(mktemp -d)
  trap 'rm -rf "$elsewhere"' EXIT
  cd "$elsewhere"
  set +e
  "$binary" --headless --scene 1 --frames 10 --verbose \
    --data-dir "$elsewhere/data" >"$elsewhere/out" 2>"$elsewhere/err"
  code=$?
  set -e
  [ $code -eq 0 ] || { cat "$elsewhere/err" >&2; fail "the installed game exited with $code"; }
  # The install's own data, not the source tree the binary was built from.
  grep -qF "Assets: reading $data, sound clips from $data/sounds" "$elsewhere/err" ||
    { cat "$elsewhere/err" >&2; fail "the game did not read its data from $data"; }
  ;;
validate_desktop)
  command -v desktop-file-validate >/dev/null || { echo "skipped: desktop-file-validate is not installed (package desktop-file-utils)"; exit 77; }
  desktop-file-validate "$prefix/share/applications/$app_id.desktop"
  ;;
validate_metainfo)
  command -v appstreamcli >/dev/null || { echo "skipped: appstreamcli is not installed (package appstream)"; exit 77; }
  # Offline: the screenshot lives on the web home, which a build machine need not reach.
  appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"
  # The tree as a software centre reads it: metainfo, its desktop entry and icons together.
  appstreamcli validate-tree --no-net "$prefix"
  ;;
deb_package)
  for t in dpkg-shlibdeps file; do
    command -v $t >/dev/null || { echo "skipped: $t is not installed (packages dpkg-dev, file)"; exit 77; }
  done
  out=$root/deb
  rm -rf "$out"
  "${tool:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$out" -D CPACK_PACKAGE_CONTACT="$test_maintainer" >/dev/null
  debs=("$out"/chromacannon_*.deb)
  [ -f "${debs[0]}" ] || fail "cpack made no .deb in $out"
  [ "$(dpkg-deb -f "${debs[0]}" Maintainer)" = "$test_maintainer" ] || fail "the .deb does not name the maintainer given"
  case $(dpkg-deb -f "${debs[0]}" Homepage) in *example*) fail "the .deb names a placeholder home page" ;; esac
  depends=$(dpkg-deb -f "${debs[0]}" Depends)
  # The font is read by path; the SDL libraries come from the linker's records.
  for p in fonts-dejavu-core fonts-comfortaa libsdl2-2.0-0 libsdl2-ttf-2.0-0 libbullet3 libsqlite3-0 libc6; do
    case ", $depends" in *", $p"*) ;; *) fail "Depends lacks $p: $depends" ;; esac
  done
  files=$(dpkg-deb -c "${debs[0]}")
  for f in ./usr/games/chromacannon ./usr/share/games/chromacannon/build_list.json \
    ./usr/share/applications/$app_id.desktop ./usr/share/metainfo/$app_id.metainfo.xml \
    ./usr/share/doc/chromacannon/changelog.gz; do
    grep -qF " $f" <<<"$files" || fail "the .deb lacks $f"
  done
  unpacked=$out/unpacked
  dpkg-deb -x "${debs[0]}" "$unpacked"
  zcat "$unpacked/usr/share/doc/chromacannon/changelog.gz" | grep -qF -- " -- $test_maintainer  " ||
    fail "the changelog is not signed by the maintainer given"
  # The packaged binary names no folder of the machine that built it. A sanitized build is no
  # release: its checks carry their source files' paths for their reports.
  if grep -qE '^CC_(SANITIZE|FUZZ):BOOL=ON' "$build/CMakeCache.txt"; then
    echo "a sanitized build: its binary's source paths are not checked"
  else
    for tree in "$(realpath "$build")" "$source_tree"; do
      if grep -qaF "$tree" "$unpacked/usr/games/chromacannon"; then fail "the packaged binary names $tree"; fi
    done
  fi
  rm -rf "$out"
  ;;
deb_needs_maintainer)
  out=$root/no-maintainer
  rm -rf "$out"
  set +e
  "${tool:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$out" -D CPACK_PACKAGE_CONTACT= >"$root/no-maintainer.log" 2>&1
  code=$?
  set -e
  [ $code -ne 0 ] || fail "cpack made a .deb without a maintainer"
  if ls "$out"/chromacannon_*.deb >/dev/null 2>&1; then fail "a .deb without a maintainer was left in $out"; fi
  grep -qF "The .deb needs a maintainer: configure with -DCC_PACKAGE_MAINTAINER=" "$root/no-maintainer.log" ||
    { cat "$root/no-maintainer.log" >&2; fail "cpack did not say how to name the maintainer"; }
  rm -rf "$out" "$root/no-maintainer.log"
  ;;
lintian)
  command -v lintian >/dev/null || { echo "skipped: lintian is not installed (package lintian)"; exit 77; }
  out=$root/lintian
  rm -rf "$out"
  "${tool:-cpack}" -G DEB --config "$build/CPackConfig.cmake" -B "$out" -D CPACK_PACKAGE_CONTACT="$test_maintainer" >/dev/null
  debs=("$out"/chromacannon_*.deb)
  [ -f "${debs[0]}" ] || fail "cpack made no .deb in $out"
  lintian --fail-on error "${debs[0]}" || fail "lintian found errors in ${debs[0]}"
  rm -rf "$out"
  ;;
*)
  fail "unknown step $step"
  ;;
esac
