#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) in build-fuzz and runs one of them (the
# second argument: jigsaw_reader, the default, or saved_reader) for the given number of seconds
# (default 600), starting from the committed seed corpus.
# New interesting inputs go to build-fuzz/corpus, crashes to build-fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
target=${2:-jigsaw_reader}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORL_SANITIZE=ON -DQUORL_BUILD_FUZZ=ON -DQUORL_BUILD_TESTS=OFF -DQUORL_BUILD_APP=OFF >/dev/null
cmake --build build-fuzz -j2 --target "${target}_fuzz"
mkdir -p "build-fuzz/corpus/$target" build-fuzz/artifacts
"build-fuzz/bin/${target}_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 \
  -rss_limit_mb=2048 -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1 \
  "build-fuzz/corpus/$target" "tests/fuzz/corpus/$target"
