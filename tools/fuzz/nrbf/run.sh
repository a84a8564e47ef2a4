#!/bin/sh
# Builds the record reader's fuzzer with clang (AddressSanitizer, UndefinedBehaviorSanitizer and
# libFuzzer) in build-fuzz, writes a seed corpus and fuzzes for a bounded time.
#   tools/fuzz/nrbf/run.sh [seconds]        default 180 s; findings land in build-fuzz/nrbf-findings
set -eu
cd "$(dirname "$0")/../../.."
SECONDS_TO_RUN=${1:-180}
BUILD=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZINDELO_SANITIZE=ON \
  -DZINDELO_FUZZ=ON -DZINDELO_TESTS=OFF -DZINDELO_BENCH=OFF -DZINDELO_EXAMPLES=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$BUILD" --target nrbf_fuzz nrbf_fuzz_seeds -j4
CORPUS="$BUILD/nrbf-corpus"
FINDINGS="$BUILD/nrbf-findings"
mkdir -p "$CORPUS" "$FINDINGS"
"$BUILD/tools/fuzz/nrbf/nrbf_fuzz_seeds" "$CORPUS"
"$BUILD/tools/fuzz/nrbf/nrbf_fuzz" "$CORPUS" -artifact_prefix="$FINDINGS/" -max_total_time="$SECONDS_TO_RUN" \
  -max_len=8192 -rss_limit_mb=2048 -timeout=10 -print_final_stats=1
