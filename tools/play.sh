#!/bin/sh
# Installs what is missing, builds the game and starts it. Options are passed to the game,
# for example: ./tools/play.sh --headless --frames 120
set -eu
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZINDELO_TESTS=OFF -DZINDELO_BENCH=OFF \
  -DZINDELO_EXAMPLES=OFF >/dev/null
cmake --build build --target zindelo
exec ./build/zindelo "$@"
