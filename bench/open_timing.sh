#!/usr/bin/env bash
# open_timing.sh QUORL_BINARY HOME_DIR SETTINGS_INI STARTS [WM]
# Measures the game's own start from the Open click to the painted table in the real game
# under a 1920x1080 Xvfb: the game runs pinned to cores 0 and 1 (CPUS=a,b for two others)
# with QUORL_START_TIMING set, HOME_DIR as its home (its jigsaw folder made by a first start)
# and SETTINGS_INI as its settings (the start's choices and the jigsaw last opened, which the
# open dialog preselects).
# The game's "start-timing: N ms" lines are printed, then their median. WM=1 runs openbox
# as well.
set -euo pipefail
BIN=$1 H=$2 INI=$3 N=$4 WM=${5:-0}
export HOME=$H XDG_DATA_HOME=$H/.local/share XDG_CONFIG_HOME=$H/.config \
    XDG_DOCUMENTS_DIR=$H/Documents XDG_RUNTIME_DIR=$(mktemp -d)
cp "$INI" "$H/.local/share/Quorl Jigsaw Zubrina/quorl.ini"
LOG=$(mktemp)
DISP=:$((60 + RANDOM % 200))
Xvfb "$DISP" -screen 0 1920x1080x24 >/dev/null 2>&1 &
XPID=$!
trap 'kill $GPID $XPID ${OPID:-} 2>/dev/null || true' EXIT
export DISPLAY=$DISP
sleep 1
if [ "$WM" = 1 ]; then openbox >/dev/null 2>&1 & OPID=$!; sleep 0.5; fi
QUORL_START_TIMING=1 taskset -c "${CPUS:-0,1}" "$BIN" >"$LOG" 2>&1 &
GPID=$!
sleep 4
# The game opens with the open dialog at its jigsaw page: Return takes Next, then Open (the
# dialog's default buttons). After a game, O opens it at its pieces page. The pointer stays
# over the window, which gives the keys their focus without a window manager.
xdotool mousemove 960 540
xdotool key Return
sleep 1.2
xdotool key Return
sleep 3.5
for ((k = 1; k < N; ++k)); do
    xdotool key o
    sleep 1.5
    xdotool key Return
    sleep 3.5
done
grep -o 'start-timing: [0-9.]* ms' "$LOG" || true
{ grep -o 'start-timing: [0-9.]*' "$LOG" || true; } | awk '{print $2}' | sort -n |
    awk '{v[NR] = $1} END {if (NR) print "median", (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2), "ms of", NR}'
rm -f "$LOG"
