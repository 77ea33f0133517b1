#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them (pass Google Benchmark flags through, e.g.
# --benchmark_filter=Scale).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORL_BUILD_TESTS=OFF \
  -DQUORL_BUILD_BENCH=ON >/dev/null
cmake --build build-bench -j2
for b in build-bench/bin/*_bench; do
  "$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true "$@"
done
