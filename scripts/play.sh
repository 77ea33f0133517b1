#!/usr/bin/env bash
# Installs what is missing, builds the game in Release and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORL_BUILD_TESTS=OFF >/dev/null
cmake --build build -j2
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: start the game from a desktop session (./build/bin/quorl)." >&2
  echo "Without a screen it can run under Xvfb: xvfb-run -a ./build/bin/quorl" >&2
fi
exec ./build/bin/quorl "$@"
