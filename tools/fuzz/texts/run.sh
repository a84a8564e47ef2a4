#!/bin/sh
# Builds a text reader's fuzzer with clang 16 or newer (Debian: clang-16 and libclang-rt-16-dev;
# FUZZ_CC and FUZZ_CXX name another) (AddressSanitizer, UndefinedBehaviorSanitizer and
# libFuzzer) in build-fuzz and fuzzes for a bounded time, starting from the corpus kept in the
# repository (tools/fuzz/texts/corpus/READER), which holds the texts that once overflowed the stack.
#   tools/fuzz/texts/run.sh formula|deadline [seconds]        default 180 s
# New inputs that reach new code are added to build-fuzz/READER-corpus; findings land in
# build-fuzz/READER-findings, and a mended finding goes into the repository's corpus.
set -eu
cd "$(dirname "$0")/../../.."
READER=${1:?formula or deadline}
SECONDS_TO_RUN=${2:-180}
BUILD=build-fuzz
CC=${FUZZ_CC:-clang-16} CXX=${FUZZ_CXX:-clang++-16} cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZINDELO_SANITIZE=ON \
  -DZINDELO_FUZZ=ON -DZINDELO_TESTS=OFF -DZINDELO_BENCH=OFF -DZINDELO_EXAMPLES=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$BUILD" --target "${READER}_fuzz" -j4
CORPUS="$BUILD/${READER}-corpus"
FINDINGS="$BUILD/${READER}-findings"
mkdir -p "$CORPUS" "$FINDINGS"
"$BUILD/tools/fuzz/texts/${READER}_fuzz" "$CORPUS" "tools/fuzz/texts/corpus/${READER}" -artifact_prefix="$FINDINGS/" \
  -max_total_time="$SECONDS_TO_RUN" -max_len=65536 -rss_limit_mb=2048 -timeout=10 -print_final_stats=1
