#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while (seconds, default 20) over its
# seed corpus. A crash or a sanitizer report (undefined behaviour included) fails the run, and
# the report is shown whole.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
bash scripts/install-deps.sh
cmake -S . -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORX_FUZZ=ON -DVORX_BUILD_TESTS=OFF -DVORX_BUILD_BENCH=OFF >/dev/null
targets=$(cd fuzz && ls *_fuzz.cpp | sed 's/\.cpp$//')
cmake --build build/fuzz -j "$(nproc)" --target $targets
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export ASAN_OPTIONS="abort_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
failed=0
for target in $targets; do
  corpus="fuzz/corpus/${target%_fuzz}"
  work=$(mktemp -d)
  log=$(mktemp)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzzing $target for ${seconds}s"
  if build/fuzz/bin/"$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "$work" >"$log" 2>&1; then
    tail -n 3 "$log"
  else
    echo "$target failed:"
    # From the first report on: the sanitizer's message, its stack and the input that caused it.
    sed -n '/runtime error\|ERROR:\|==ERROR\|deadly signal/,$p' "$log"
    [ -s "$log" ] && ! grep -q 'runtime error\|ERROR:\|deadly signal' "$log" && cat "$log"
    failed=1
  fi
  rm -rf "$work" "$log"
done
exit "$failed"
