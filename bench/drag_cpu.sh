#!/usr/bin/env bash
# drag_cpu.sh [-n STEPS] [-r RUNS] [-c CPUS] [-d MS] BUILD_DIR [BUILD_DIR ...]
#
# CPU time of the game process per drag step, measured from outside: the real game (BUILD_DIR/bin/
# quorl, a Release build) is started under Xvfb (1920x1080, no window manager) on a saved game of
# 3888 pieces (rotation, Fat Card, shadows) with a 500-piece group and one loose piece on top,
# made by bench/drag_game (from the first BUILD_DIR that has it: configure with
# -DQUORL_BUILD_BENCH=ON and build the target drag_game). xdotool presses on the group, moves the
# pointer STEPS times round a small circle (one step every MS milliseconds, slower than the game
# handles them, so no motion event is merged with another), and releases; the same for the loose
# piece. The game's CPU time is read before and after the moves from /proc/PID/task/*/schedstat
# (nanoseconds on a processor, all threads) and, as a cross-check at 10 ms resolution, from
# /proc/PID/stat (utime + stime). Every run starts each build's game afresh, builds in turn, all
# pinned to CPUS (taskset). Prints each run, then the medians per build: milliseconds of CPU per
# step.
#
# Needs: Xvfb, xdotool, taskset. Example, a base build against this tree's:
#   bench/drag_cpu.sh -r 5 /path/to/base/build build
set -euo pipefail

STEPS=400 RUNS=5 CPUS=0,1 DELAY_MS=8
while getopts "n:r:c:d:" o; do
    case $o in
    n) STEPS=$OPTARG ;;
    r) RUNS=$OPTARG ;;
    c) CPUS=$OPTARG ;;
    d) DELAY_MS=$OPTARG ;;
    *) sed -n '2,3p' "$0" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { sed -n '2,3p' "$0" >&2; exit 2; }
BUILDS=()
for b in "$@"; do
    [ -x "$b/bin/quorl" ] || { echo "drag_cpu.sh: $b/bin/quorl is missing" >&2; exit 2; }
    BUILDS+=("$(realpath "$b")")
done
MAKER=""
for b in "${BUILDS[@]}"; do [ -x "$b/bin/drag_game" ] && { MAKER=$b/bin/drag_game; break; }; done
[ -n "$MAKER" ] || { echo "drag_cpu.sh: no BUILD_DIR has bin/drag_game" >&2; exit 2; }

WORK=$(mktemp -d /tmp/drag_cpu.XXXXXX)
XPID=""
GPID=""
cleanup() {
    [ -n "$GPID" ] && kill -KILL "$GPID" 2>/dev/null || true
    [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

"$MAKER" "$WORK/drag500.sv1" 1920x1045 >"$WORK/points"
read -r _ GX GY < <(grep '^group' "$WORK/points")
read -r _ PX PY < <(grep '^piece' "$WORK/points")

# A display of our own.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
XPID=$!
for _ in $(seq 50); do
    read -r -t 0.2 DNUM <&3 && break || true
done
[ -n "${DNUM:-}" ] || { echo "drag_cpu.sh: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$DNUM

# Nanoseconds the process spent on a processor, all threads.
cpu_ns() {
    local sum=0 t
    for t in /proc/"$1"/task/*/schedstat; do
        read -r ns _ <"$t" 2>/dev/null && sum=$((sum + ns))
    done
    echo "$sum"
}
# utime + stime in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
TICK_MS=$((1000 / $(getconf CLK_TCK)))

# Waits until the process used no CPU for a second (started, drawn, dropped pieces joined).
settle() {
    local last now
    last=$(cpu_ns "$1")
    for _ in $(seq 60); do
        sleep 1
        now=$(cpu_ns "$1")
        [ $((now - last)) -lt 5000000 ] && return 0
        last=$now
    done
}

# The pointer's path: STEPS moves of 6 pixels round an octagon, ending where it started.
moves() {
    local x=$1 y=$2 k args=()
    local dx=(6 4 0 -4 -6 -4 0 4) dy=(0 4 6 4 0 -4 -6 -4)
    for ((k = 0; k < STEPS; k++)); do
        x=$((x + dx[k % 8]))
        y=$((y + dy[k % 8]))
        args+=(mousemove "$x" "$y" sleep "0.$(printf '%03d' "$DELAY_MS")")
    done
    xdotool "${args[@]}"
}

# One drag of STEPS steps pressed at play-area point (x, y): prints ms per step (both clocks).
drag() {
    local x=$(($1 + OX)) y=$(($2 + OY + 35)) n0 n1 t0 t1
    xdotool mousemove "$x" "$y" sleep 0.3 mousedown 1 sleep 0.3
    [ -n "${DRAG_SHOT:-}" ] && import -window root "$DRAG_SHOT.$k.$1.down.png"
    STEPS=16 moves "$x" "$y" # warm-up: the first steps fault in the drag's memory
    sleep 0.3
    n0=$(cpu_ns "$GPID")
    t0=$(cpu_ticks "$GPID")
    moves "$x" "$y"
    [ -n "${DRAG_SHOT:-}" ] && import -window root "$DRAG_SHOT.$k.$1.png"
    n1=$(cpu_ns "$GPID")
    t1=$(cpu_ticks "$GPID")
    xdotool mouseup 1
    settle "$GPID"
    awk -v n=$((n1 - n0)) -v t=$(((t1 - t0) * TICK_MS)) -v s="$STEPS" \
        'BEGIN { printf "%.3f %.3f", n / 1e6 / s, t / s }'
}

declare -A RESULT
echo "steps=$STEPS runs=$RUNS cpus=$CPUS delay=${DELAY_MS}ms; ms of CPU per step (schedstat, stat)"
for ((run = 1; run <= RUNS; run++)); do
    for k in "${!BUILDS[@]}"; do
        b=${BUILDS[$k]}
        H=$WORK/home$k
        rm -rf "$H"
        mkdir -p "$H/.local/share/Quorl Jigsaw Zubrina" "$H/.config" "$H/Documents"
        cat >"$H/.local/share/Quorl Jigsaw Zubrina/quorl.ini" <<'EOF'
[Main]
   <FullScreen> 0
   <ShowConj> 1
   <Embossing>
      WoodColor=4810874
      WoodStyle=2
      Style=3
   <Sound> 0
   <AutoSave>
      Interval=10
      Enabled=0
[Lang]
   <QuickHelp> 0
   <Lang> english
EOF
        HOME=$H XDG_DATA_HOME=$H/.local/share XDG_CONFIG_HOME=$H/.config \
            XDG_DOCUMENTS_DIR=$H/Documents XDG_RUNTIME_DIR=$H \
            taskset -c "$CPUS" "$b/bin/quorl" "$WORK/drag500.sv1" >"$WORK/game$k.log" 2>&1 &
        GPID=$!
        chmod 700 "$H"
        timeout 30 xdotool search --sync --onlyvisible --pid "$GPID" >/dev/null
        # The splash stays up for two seconds, idle, before the game is loaded.
        sleep 3
        settle "$GPID"
        # The main window: the largest of the game's windows (the splash is shown first).
        best=0
        for w in $(xdotool search --onlyvisible --pid "$GPID"); do
            eval "$(xdotool getwindowgeometry --shell "$w")"
            if [ $((WIDTH * HEIGHT)) -gt "$best" ]; then best=$((WIDTH * HEIGHT)) OX=$X OY=$Y; fi
        done
        g=$(drag "$GX" "$GY")
        p=$(drag "$PX" "$PY")
        kill -KILL "$GPID"
        wait "$GPID" 2>/dev/null || true
        GPID=""
        echo "run $run build $k ($b): group500 $g   piece $p"
        RESULT[$k]+="$g $p"$'\n'
    done
done
median() { sort -g | awk '{ a[NR] = $1 } END { print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }
echo "medians (ms of CPU per step, schedstat / stat):"
for k in "${!BUILDS[@]}"; do
    r=${RESULT[$k]}
    printf '  %s: group500 %s / %s   piece %s / %s\n' "${BUILDS[$k]}" \
        "$(awk 'NF { print $1 }' <<<"$r" | median)" "$(awk 'NF { print $2 }' <<<"$r" | median)" \
        "$(awk 'NF { print $3 }' <<<"$r" | median)" "$(awk 'NF { print $4 }' <<<"$r" | median)"
done
