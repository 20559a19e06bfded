#!/bin/sh
# Fails when a tracked C++ file differs from what clang-format-14 makes of it (.clang-format).
# Usage: scripts/check-format.sh [--fix]
set -e
cd "$(dirname "$0")/.."
FORMAT=clang-format-14
files=$(git ls-files '*.cpp' '*.h')
if [ "$1" = "--fix" ]; then
  echo "$files" | xargs $FORMAT -i
  exit 0
fi
if ! echo "$files" | xargs $FORMAT --dry-run --Werror 2>/tmp/orvane-format.$$; then
  grep -o '^[^:]*:[0-9]*' /tmp/orvane-format.$$ | sort -u | head -20 >&2
  rm -f /tmp/orvane-format.$$
  echo "unformatted code: run scripts/check-format.sh --fix" >&2
  exit 1
fi
rm -f /tmp/orvane-format.$$
