#!/bin/sh
# Builds the record reader's fuzzer with clang 16 or newer (Debian: clang-16 and libclang-rt-16-dev;
# FUZZ_CC and FUZZ_CXX name another) (AddressSanitizer, UndefinedBehaviorSanitizer and
# libFuzzer) in build-fuzz and fuzzes for a bounded time, inputs up to 1 MB, starting from the
# corpus kept in the repository (tools/fuzz/nrbf/corpus).
#   tools/fuzz/nrbf/run.sh [seconds]        default 180 s
# New inputs that reach new code are added to build-fuzz/nrbf-corpus; merge the ones worth
# keeping into the repository's corpus with
#   build-fuzz/tools/fuzz/nrbf/nrbf_fuzz -merge=1 tools/fuzz/nrbf/corpus build-fuzz/nrbf-corpus
# Findings land in build-fuzz/nrbf-findings; a mended finding goes into the corpus too, so that
# the replay test (records_tests, NrbfCorpus) keeps it mended.
set -eu
cd "$(dirname "$0")/../../.."
SECONDS_TO_RUN=${1:-180}
BUILD=build-fuzz
CC=${FUZZ_CC:-clang-16} CXX=${FUZZ_CXX:-clang++-16} cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZINDELO_SANITIZE=ON \
  -DZINDELO_FUZZ=ON -DZINDELO_TESTS=OFF -DZINDELO_BENCH=OFF -DZINDELO_EXAMPLES=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$BUILD" --target nrbf_fuzz nrbf_fuzz_seeds -j4
CORPUS="$BUILD/nrbf-corpus"
FINDINGS="$BUILD/nrbf-findings"
mkdir -p "$CORPUS" "$FINDINGS"
"$BUILD/tools/fuzz/nrbf/nrbf_fuzz" "$CORPUS" tools/fuzz/nrbf/corpus -artifact_prefix="$FINDINGS/" \
  -max_total_time="$SECONDS_TO_RUN" -max_len=1048576 -rss_limit_mb=2048 -timeout=10 -print_final_stats=1
