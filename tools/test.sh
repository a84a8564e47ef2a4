#!/bin/sh
# Installs what is missing, builds a Debug configuration with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test; then the Release build's whole-game and mini-game
# tests. Extra options go to the Debug build's ctest alone, e.g. -L engine.core
set -eu
cd "$(dirname "$0")/.."
./tools/install-deps.sh
# Shared game libraries and line tables only as debug information keep the build folder small, and
# so does -Og: unoptimised, every object file carries its own copy of each inline function it calls
# (the standard library's templates above all), each with the sanitizers' checks; -Og inlines the
# small ones and halves the objects. It is GCC's level for debugging: the sanitizers check as
# before, and stack traces keep inlined calls with their files and lines.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZINDELO_SANITIZE=ON -DZINDELO_SHARED_LIBS=ON \
  -DCMAKE_C_FLAGS_DEBUG="-g1 -Og" -DCMAKE_CXX_FLAGS_DEBUG="-g1 -Og" -DZINDELO_WERROR=ON >/dev/null
cmake --build build-test
JOBS=$(nproc 2>/dev/null || echo 4)
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-test --output-on-failure -j "$JOBS" "$@"
# Without options (as CI runs it): the whole game and the mini games once more in the optimised
# build players get, on the same compiler cache, building only what those tests need (with the
# clips they play), with the whole game once more in one process (game.one_process).
if [ $# -eq 0 ]; then
  cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DZINDELO_WERROR=ON >/dev/null
  cmake --build build-rel --target game_tests minigames_tests zindelo_assets
  ctest --test-dir build-rel --output-on-failure -j "$JOBS" -L '^(game|minigames)$'
fi
