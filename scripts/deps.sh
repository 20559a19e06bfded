#!/bin/sh
# Installs the Debian packages the build, the tests and the demo need, skipping what is there.
# Usage: scripts/deps.sh [extra-package ...]
set -e
PACKAGES="cmake make g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
  libcurl4-openssl-dev libcrypto++-dev libturbojpeg0-dev libuchardet-dev libarchive-dev \
  libpsl-dev zlib1g-dev nlohmann-json3-dev qt6-base-dev shared-mime-info desktop-file-utils \
  appstream xdg-utils curl python3 clang-format-14 $*"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" != 0 ]; then
  echo "missing Debian packages:$missing (run as root or install them)" >&2
  exit 1
fi
echo "installing:$missing"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends $missing
