#!/bin/sh
# Builds the libFuzzer targets (clang-14, ASan+UBSan) in build-fuzz, runs each one for
# FUZZ_SECONDS on a scratch copy of its seed corpus, two at a time, then replays every saved
# crash input in fuzz/regressions/<target>/. Fails when any target crashes, and says where the
# crash input is.
#   FUZZ_SECONDS=20 sh scripts/fuzz.sh          the CI smoke
#   FUZZ_TARGETS="sp_reader" sh scripts/fuzz.sh one target only
#   FUZZ_FLAGS="-only_ascii=1" sh scripts/fuzz.sh   extra libFuzzer flags for every target
set -u
cd "$(dirname "$0")/.."

FUZZ_SECONDS=${FUZZ_SECONDS:-60}
FUZZ_JOBS=${FUZZ_JOBS:-2}
FUZZ_BUILD=${FUZZ_BUILD:-build-fuzz}
FUZZ_OUT=${FUZZ_OUT:-fuzz-out}
JOBS=${JOBS:-2}

# target:max_len. The readers take whole pages (the SP input holds up to three); the text
# helpers see names, header values and command lines; the charset readers a page past the
# 4 KB a meta tag is looked for in, and a subtitle; the unpacker small archives; the cookie lines
# reach past the 4 KB limit of a cookie.
ALL_TARGETS="podnapisi_reader:8192 sp_reader:16384 subsro_reader:8192 parse_elements:4096
  strip_tags:4096 url_encode:1024 gzip_inflate:4096 content_disposition:1024
  split_command_line:1024 safe_file_name:1024 valid_utf8:1024 profile_file:4096
  release_name:2048 answer_charset:8192 subtitle_charset:4096 unpack_archive:8192 set_cookie:8192"

sh scripts/deps.sh clang-14 libfuzzer-14-dev libclang-rt-14-dev || exit 1
cmake -S . -B "$FUZZ_BUILD" -DCMAKE_CXX_COMPILER=clang++-14 -DORVANE_FUZZ=ON \
  -DORVANE_WINDOW=OFF -DORVANE_TESTS=OFF -DORVANE_BENCH=OFF > /dev/null || exit 1
cmake --build "$FUZZ_BUILD" -j"$JOBS" --target fuzz_targets || exit 1

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

selected() {
  [ -z "${FUZZ_TARGETS:-}" ] && return 0
  case " $FUZZ_TARGETS " in *" $1 "*) return 0 ;; esac
  return 1
}

# Runs one target on a fresh scratch corpus; the repository's corpus is only read.
run_target() {
  name=$1 maxlen=$2
  out="$FUZZ_OUT/$name"
  rm -rf "$out"
  mkdir -p "$out/corpus" "$out/artifacts"
  cp fuzz/corpus/"$name"/* "$out/corpus/" 2>/dev/null
  dict=""
  [ -f "fuzz/dict/$name.dict" ] && dict="-dict=fuzz/dict/$name.dict"
  "$FUZZ_BUILD/bin/$name" "$out/corpus" $dict -max_len="$maxlen" -max_total_time="$FUZZ_SECONDS" \
    -timeout=30 -print_final_stats=1 -artifact_prefix="$out/artifacts/" ${FUZZ_FLAGS:-} > "$out/log" 2>&1
  echo $? > "$out/status"
}

# One line per target: executions, speed, coverage and the corpus it grew to.
summary_line() {
  name=$1 out="$FUZZ_OUT/$1"
  final_stat() { sed -n "s/^stat::$1: *//p" "$out/log" | tail -n 1; }
  cov=$(grep -o 'cov: [0-9]*' "$out/log" | tail -n 1)
  printf '%-20s status %-3s execs %-10s exec/s %-7s %-10s corpus %s\n' "$name" "$(cat "$out/status")" \
    "$(final_stat number_of_executed_units)" "$(final_stat average_exec_per_sec)" "${cov:-cov: -}" \
    "$(ls "$out/corpus" | wc -l)"
}

failed=0
running=0
pids=""
for entry in $ALL_TARGETS; do
  name=${entry%%:*}
  selected "$name" || continue
  echo "fuzzing $name for ${FUZZ_SECONDS}s"
  run_target "$name" "${entry#*:}" &
  pids="$pids $!"
  running=$((running + 1))
  if [ "$running" -ge "$FUZZ_JOBS" ]; then
    wait $pids
    pids="" running=0
  fi
done
wait $pids

: > "$FUZZ_OUT/summary"
for entry in $ALL_TARGETS; do
  name=${entry%%:*}
  selected "$name" || continue
  summary_line "$name" | tee -a "$FUZZ_OUT/summary"
  if [ "$(cat "$FUZZ_OUT/$name/status")" != 0 ]; then
    failed=1
    echo "FAILED: $name (log: $FUZZ_OUT/$name/log)"
    sed -n 's/.*Test unit written to \(.*\)$/  crash input: \1/p' "$FUZZ_OUT/$name/log"
  fi
done

# Every crash input ever found stays as a regression and must keep passing.
for entry in $ALL_TARGETS; do
  name=${entry%%:*}
  selected "$name" || continue
  dir="fuzz/regressions/$name"
  [ -d "$dir" ] && [ -n "$(ls "$dir")" ] || continue
  if "$FUZZ_BUILD/bin/$name" "$dir"/* > "$FUZZ_OUT/$name/regressions.log" 2>&1; then
    echo "regressions $name: $(ls "$dir" | wc -l) passed"
  else
    failed=1
    echo "FAILED: regression replay of $name (log: $FUZZ_OUT/$name/regressions.log)"
  fi
done

exit $failed
