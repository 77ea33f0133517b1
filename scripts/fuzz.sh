#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) in build-fuzz and runs one fuzzer for the
# given number of seconds (default 600), starting from its committed seed corpus:
#   scripts/fuzz.sh [SECONDS] [jigsaw_reader|settings_reader|lang_reader|saved_reader|catalogue|installer]
# New interesting inputs go to build-fuzz/corpus/<name>, crashes to build-fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
name=${2:-jigsaw_reader}
case "$name" in
  jigsaw_reader | saved_reader | catalogue | installer) max_len=65536 ;;
  settings_reader | lang_reader) max_len=16384 ;;
  *) echo "unknown fuzzer: $name" >&2; exit 2 ;;
esac
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORL_SANITIZE=ON -DQUORL_BUILD_FUZZ=ON -DQUORL_BUILD_TESTS=OFF -DQUORL_BUILD_APP=OFF >/dev/null
cmake --build build-fuzz -j2 --target "${name}_fuzz"
mkdir -p "build-fuzz/corpus/$name" build-fuzz/artifacts
build-fuzz/bin/"${name}_fuzz" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
  -rss_limit_mb=2048 -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1 \
  "build-fuzz/corpus/$name" "tests/fuzz/corpus/$name"
