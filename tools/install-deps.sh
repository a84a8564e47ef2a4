#!/bin/sh
# Installs every Debian package the build, the game and the tests need; only what is missing.
set -eu

PACKAGES="
  cmake ninja-build g++ ccache pkg-config git clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  libglm-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
  libbox2d-dev
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
  libvorbis-dev
  nlohmann-json3-dev libcurl4-openssl-dev libssl-dev
  libgif-dev libqrencode-dev libzbar-dev libtinyexr-dev
  libsqlite3-dev libcpp-httplib-dev libpq-dev postgresql-15 postgresql-common
  libboost1.81-dev
  libfreetype-dev fonts-dejavu-core
  optipng
"

missing=""
for p in $PACKAGES; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done

if [ -z "$missing" ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing:$missing"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
