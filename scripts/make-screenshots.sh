#!/usr/bin/env bash
# Takes the screenshots of the AppStream description from the real game on a virtual screen of
# 1280 x 800 with a window manager: the open dialog as the game starts, the level page of its
# first jigsaw, and the table of the new game. Writes docs/screenshots/{open-dialog,level-page,
# table}.png. Uses build/bin/quorl (a Release build; made when missing) or $QUORL, a fresh home
# of its own, and needs xvfb, openbox, xdotool and imagemagick.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
# Inside the X session: the game with its first-run settings, driven by keys alone.
session() {
  openbox >/dev/null 2>&1 &
  sleep 1
  "$game" >"$home/game.log" 2>&1 &
  local pid=$!
  sleep 9 # the splash keeps two seconds, then the open dialog fills its thumbnails
  import -window root "$out/open-dialog.png"
  xdotool key Return # Next: the level page of the selected jigsaw
  sleep 3
  import -window root "$out/level-page.png"
  xdotool key Return # Open: the game is cut and laid out
  sleep 8
  # The quick help comes up with the first game: the window manager closes it (Alt+F4).
  local help
  help=$(xdotool search --name "Quick Help" | tail -n 1)
  if [ -n "$help" ]; then
    xdotool windowactivate --sync "$help" key alt+F4 || true
  fi
  sleep 1
  import -window root "$out/table.png"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
}
if [ "${1:-}" = --session ]; then
  session
  exit 0
fi
game=${QUORL:-$src/build/bin/quorl}
if [ -z "${QUORL:-}" ] && [ ! -x "$game" ]; then
  cmake -S "$src" -B "$src/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORL_BUILD_TESTS=OFF >/dev/null
  cmake --build "$src/build" -j2
fi
for tool in xvfb-run openbox xdotool import; do
  command -v $tool >/dev/null || { echo "make-screenshots: needs $tool" >&2; exit 1; }
done
out=$src/docs/screenshots
mkdir -p "$out"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/runtime"

HOME=$home XDG_DATA_HOME=$home/.local/share XDG_CONFIG_HOME=$home/.config \
  XDG_DOCUMENTS_DIR=$home/Documents XDG_RUNTIME_DIR=$home/runtime LANG=C.UTF-8 \
  game=$game out=$out home=$home \
  xvfb-run -a -s "-screen 0 1280x800x24" "$0" --session
for f in open-dialog level-page table; do
  echo "make-screenshots: $out/$f.png ($(identify -format '%wx%h' "$out/$f.png"))"
done
