#!/bin/sh
# Lists the C++ files of the repository that clang-format would change, and fails when there is one.
# Run from anywhere; `tools/check-format.sh --fix` formats them instead.
set -eu
cd "$(dirname "$0")/.."
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find app src tests bench examples tools -name '*.cpp' -o -name '*.h')
if [ "${1:-}" = "--fix" ]; then
  echo "$files" | xargs clang-format -i
  exit 0
fi
# clang-format names each file it would change as "<file>:<line>:<col>: error: ...".
bad=$(echo "$files" | xargs -P 8 -n 40 clang-format --dry-run -Werror 2>&1 | grep -o '^[^:]*:[0-9]*:[0-9]*: error' | cut -d: -f1 | sort -u || true)
if [ -n "$bad" ]; then
  echo "Not formatted (run tools/check-format.sh --fix):"
  for f in $bad; do echo "  $f"; done
  exit 1
fi
