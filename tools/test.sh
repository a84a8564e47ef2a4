#!/bin/sh
# Installs what is missing, builds a Debug configuration with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test. Extra options go to ctest, e.g. -L engine.core
set -eu
cd "$(dirname "$0")/.."
./tools/install-deps.sh
# Shared game libraries and line tables only as debug information keep the build folder small.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZINDELO_SANITIZE=ON -DZINDELO_SHARED_LIBS=ON \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DZINDELO_WERROR=ON >/dev/null
cmake --build build-test
JOBS=$(nproc 2>/dev/null || echo 4)
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-test --output-on-failure -j "$JOBS" "$@"
