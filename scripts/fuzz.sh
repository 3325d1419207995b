#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a while (seconds, default 20) over its
# seed corpus. A crash or a sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
bash scripts/install-deps.sh
cmake -S . -B build/fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORX_FUZZ=ON -DVORX_BUILD_TESTS=OFF -DVORX_BUILD_BENCH=OFF >/dev/null
targets=$(cd fuzz && ls *_fuzz.cpp | sed 's/\.cpp$//')
cmake --build build/fuzz -j "$(nproc)" --target $targets
for target in $targets; do
  corpus="fuzz/corpus/${target%_fuzz}"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "fuzzing $target for ${seconds}s"
  build/fuzz/bin/"$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "$work" 2>&1 | tail -n 3
  rm -rf "$work"
done
