#!/bin/sh
# Runs every benchmark program and prints its figures.
set -e
BUILD=${1:-build}
for program in "$BUILD"/bin/bench_*; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  "$program"
  echo
done
