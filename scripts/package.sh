#!/bin/sh
# Builds the Debian package with CPack in a Release build folder and checks the .deb: its
# control fields, the files it holds, its desktop entry and AppStream metadata, and that the
# orvane-cli inside runs. As root with DEB_INSTALL_CHECK=1 it is also installed into this
# system with dpkg (missing dependencies then come from apt), run from there, and removed.
# Usage: scripts/package.sh [build-folder]     (default build-package)
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build-package}
JOBS=${JOBS:-2}
APP_ID=test.kellbrook.Orvane

# dpkg-shlibdeps (dpkg-dev) works out the library dependencies from the binaries.
sh scripts/deps.sh dpkg-dev

# -O2 as Debian builds its packages.
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
  -DCMAKE_INSTALL_PREFIX=/usr -DORVANE_WINDOW=ON -DORVANE_TESTS=OFF -DORVANE_BENCH=OFF > /dev/null
cmake --build "$BUILD" -j"$JOBS"
rm -f "$BUILD"/orvane_*.deb
(cd "$BUILD" && cpack -G DEB)
set -- "$BUILD"/orvane_*.deb
[ $# = 1 ] && [ -f "$1" ] || { echo "package.sh: cpack made no single orvane .deb" >&2; exit 1; }
DEB=$1
VERSION=$(dpkg-deb -f "$DEB" Version)

fail() {
  echo "package.sh: $*" >&2
  exit 1
}

check_fields() {
  for field in Package Version Architecture Maintainer Section Homepage Depends Description; do
    [ -n "$(dpkg-deb -f "$DEB" "$field")" ] || fail "the control field $field is empty"
  done
  for needed in libqt6widgets6 libcurl4 libcrypto++8 libturbojpeg0 shared-mime-info; do
    dpkg-deb -f "$DEB" Depends | grep -q "$needed" || fail "Depends lacks $needed"
  done
}

# The files every installed tree must hold, relative to the root.
expected_files() {
  echo usr/bin/orvane usr/bin/orvane-cli
  echo usr/share/applications/$APP_ID.desktop usr/share/metainfo/$APP_ID.metainfo.xml
  echo usr/share/man/man1/orvane.1.gz usr/share/man/man1/orvane-cli.1.gz
  echo usr/share/icons/hicolor/scalable/apps/orvane.svg
  for size in 16 24 32 48 64 128 256; do
    echo usr/share/icons/hicolor/${size}x$size/apps/orvane.png
  done
}

# Tells what is wrong with the tree at $1 (named $2 in messages); fails when anything is.
check_tree() {
  for file in $(expected_files); do
    [ -s "$1/$file" ] || { echo "package.sh: $file is missing from $2" >&2; return 1; }
  done
  desktop-file-validate "$1/usr/share/applications/$APP_ID.desktop" || return 1
  appstreamcli validate --no-net "$1/usr/share/metainfo/$APP_ID.metainfo.xml" > /dev/null || {
    echo "package.sh: appstreamcli rejects the metainfo in $2" >&2
    return 1
  }
  [ "$("$1/usr/bin/orvane-cli" --version)" = "orvane-cli ${VERSION%-*}" ] || {
    echo "package.sh: orvane-cli in $2 does not tell version ${VERSION%-*}" >&2
    return 1
  }
}

check_fields
SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/orvane-deb.XXXXXX")
trap 'rm -rf "$SCRATCH"' EXIT
dpkg-deb -x "$DEB" "$SCRATCH"
check_tree "$SCRATCH" "the package" || exit 1
echo "package.sh: $DEB holds the expected files:"
dpkg-deb -c "$DEB" | awk '$NF !~ /\/$/ { print "  " $NF }'
echo "  Depends: $(dpkg-deb -f "$DEB" Depends)"

[ "${DEB_INSTALL_CHECK:-0}" = 1 ] || exit 0
[ "$(id -u)" = 0 ] || fail "DEB_INSTALL_CHECK=1 needs root"
if dpkg-query -W -f='${Status}' orvane 2>/dev/null | grep -q "ok installed"; then
  fail "orvane is installed already; remove it first (the check removes what it installs)"
fi
export DEBIAN_FRONTEND=noninteractive
status=0
dpkg -i "$DEB" || apt-get install -f -y -qq --no-install-recommends || status=1
dpkg-query -W -f='${Status}' orvane | grep -q "install ok installed" || status=1
[ $status = 0 ] && { check_tree "" "the installed system" || status=1; }
dpkg -r orvane
[ ! -e /usr/bin/orvane-cli ] || fail "dpkg -r left /usr/bin/orvane-cli behind"
[ $status = 0 ] || fail "the installed package did not pass its checks"
echo "package.sh: installed orvane $VERSION, ran /usr/bin/orvane-cli --version, removed it again"
