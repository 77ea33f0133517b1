#!/usr/bin/env bash
# Installs the package as a player would, on a clean Debian 12: makes a minimal bookworm root
# with debootstrap, installs the package there with apt-get (which pulls the Qt runtime), starts
# the game on a virtual screen and takes a screenshot of the open dialog, solves a shipped
# jigsaw with quorl-tool autoplay, then purges the package and shows what is left of it.
#
#   scripts/try-deb.sh dist/quorl_0.1.0_amd64.deb [OUT_FOLDER]     (as root)
#
# NO_RECOMMENDS=1 installs without the recommended packages.
# OUT_FOLDER (default dist/try-deb) gets the log, the screenshot and the file lists. The root
# is made in OUT_FOLDER/root and removed at the end (KEEP_ROOT=1 keeps it). MIRROR overrides
# the Debian mirror (default: the first one apt is configured with). Needs debootstrap, xvfb
# and imagemagick on this machine; takes a few minutes and the mirror's bandwidth.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 QUORL.deb [OUT_FOLDER]" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "try-deb: run as root (debootstrap and chroot)" >&2; exit 1; }
deb=$(realpath "$1")
src=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${2:-$src/dist/try-deb}" && cd "${2:-$src/dist/try-deb}" && pwd)
root=$out/root
for tool in debootstrap Xvfb import; do
  command -v $tool >/dev/null || { echo "try-deb: needs $tool (apt-get install debootstrap xvfb imagemagick)" >&2; exit 1; }
done
# The first main archive apt uses (a "URIs:" line of a .sources file or a "deb" line of a .list).
configured_mirror() {
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '$1 == "URIs:" || $1 == "deb" { for (i = 2; i <= NF; i++) if ($i ~ /^(https?|file):/) print $i }' "$f"
  done | grep -v -- '-security' | head -n 1
}
mirror=${MIRROR:-$(configured_mirror)}
mirror=${mirror:-http://deb.debian.org/debian}

log=$out/try-deb.log
exec > >(tee "$log") 2>&1
step() { echo; echo "== $*"; }
in_root() { chroot "$root" env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin:/usr/games \
                   LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
# exec: started in the background, the job's pid is the program's own (chroot and env exec too).
as_player() { exec chroot --userspec=player:player "$root" env -i \
                   PATH=/usr/local/bin:/usr/bin:/bin:/usr/games HOME=/home/player LANG=C.UTF-8 \
                   XDG_RUNTIME_DIR=/tmp/player-runtime "$@"; }
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  for m in tmp/.X11-unix dev/pts dev proc sys; do
    mountpoint -q "$root/$m" 2>/dev/null && umount -l "$root/$m"
  done
  if [ -z "${KEEP_ROOT:-}" ] && [ -d "$root" ]; then rm -rf --one-file-system "$root"; fi
}
trap cleanup EXIT

# Every file of the root, without the folders that change on their own or hold the player's
# files, so two lists show what a step left behind.
snapshot() {
  (cd "$root" && find . -xdev \( -path ./proc -o -path ./sys -o -path ./dev -o -path ./tmp \
      -o -path ./run -o -path ./var/cache/apt -o -path ./var/lib/apt -o -path ./var/log \
      -o -path ./var/cache/debconf -o -path ./var/lib/dpkg -o -path ./home/player \) -prune \
      -o -print | LC_ALL=C sort) >"$1"
}

step "a clean Debian 12 root (debootstrap --variant=minbase bookworm, $mirror)"
rm -rf --one-file-system "$root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$out/debootstrap.log" 2>&1 ||
  { tail -n 20 "$out/debootstrap.log"; exit 1; }
echo "deb $mirror bookworm main" >"$root/etc/apt/sources.list"
mount -t proc proc "$root/proc"
mount --bind /sys "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
in_root apt-get update -qq
in_root useradd --create-home --shell /bin/bash player
echo "packages before: $(in_root dpkg-query -W -f '${Package}\n' | wc -l), \
disk used: $(du -sxm "$root" | cut -f1) MB"
in_root dpkg-query -W -f '${Package}\n' | LC_ALL=C sort >"$out/packages-before.txt"
snapshot "$out/files-before.txt"

step "apt-get install ./$(basename "$deb")"
cp "$deb" "$root/tmp/"
# As a player installs it, with the recommended packages; NO_RECOMMENDS=1 leaves them out.
in_root apt-get install -y ${NO_RECOMMENDS:+--no-install-recommends} "./tmp/$(basename "$deb")" \
  >"$out/install.log" 2>&1 || { tail -n 30 "$out/install.log"; exit 1; }
grep -E "^(The following NEW|Need to get|After this operation)" "$out/install.log" || true
in_root dpkg-query -W -f '${Package}\n' | LC_ALL=C sort >"$out/packages-installed.txt"
comm -13 "$out/packages-before.txt" "$out/packages-installed.txt" >"$out/packages-pulled.txt"
echo "packages pulled: $(wc -l <"$out/packages-pulled.txt") (list in packages-pulled.txt)"
echo "quorl itself: Installed-Size $(in_root dpkg-query -W -f '${Installed-Size}' quorl) kB, \
$(in_root dpkg-query -L quorl | wc -l) paths"
echo "Qt packages: $(grep -c '^libqt6\|^qt6' "$out/packages-pulled.txt" || true):" \
     $(grep '^libqt6\|^qt6' "$out/packages-pulled.txt" | tr '\n' ' ')
in_root dpkg-query -L quorl | LC_ALL=C sort >"$out/quorl-files.txt"

step "the game on a virtual screen: the open dialog"
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$out/xvfb.log" 2>&1 &
xvfb_pid=$!
sleep 2
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
install -d -m 700 -o "$(in_root id -u player)" "$root/tmp/player-runtime"
(as_player DISPLAY="$display" /usr/games/quorl) >"$out/game.log" 2>&1 &
game_pid=$!
sleep 12
kill -0 "$game_pid" 2>/dev/null || { echo "the game ended early:"; cat "$out/game.log"; exit 1; }
DISPLAY=$display import -window root "$out/open-dialog.png"
echo "screenshot: $out/open-dialog.png"
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=""
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
umount -l "$root/tmp/.X11-unix"

step "quorl-tool autoplay on a shipped jigsaw"
(as_player /usr/games/quorl-tool autoplay /usr/share/games/quorl/jigsaws/dandelions.qrl \
  --shape 0 --level 13 --seed 5 --field 1024x768) | tee "$out/autoplay.txt"
grep -q ' solved=1 ' "$out/autoplay.txt" || { echo "autoplay did not solve it"; exit 1; }

step "apt-get purge quorl && apt-get autoremove --purge"
in_root apt-get purge -y quorl >"$out/purge.log" 2>&1
in_root apt-get autoremove --purge -y >>"$out/purge.log" 2>&1
grep -E "^(Removing|Purging) quorl|^The following packages will be REMOVED|freed" \
  "$out/purge.log" || true
in_root dpkg-query -W -f '${Package}\n' | LC_ALL=C sort >"$out/packages-after.txt"
echo "packages after removal: $(wc -l <"$out/packages-after.txt") \
(before: $(wc -l <"$out/packages-before.txt"))"
diff "$out/packages-before.txt" "$out/packages-after.txt" || true
left=0
while read -r path; do
  if [ -f "$root$path" ] || [ -L "$root$path" ]; then echo "left: $path"; left=1; fi
done <"$out/quorl-files.txt"
[ $left -eq 0 ] && echo "no file of the package is left"
snapshot "$out/files-after.txt"
echo "files in the root that were not there before the install (none of them the package's;"
echo "what the purged dependencies' own scripts made, such as systemd's /etc/machine-id, stays):"
comm -13 "$out/files-before.txt" "$out/files-after.txt" | sed 's/^/  /'
echo "the player's own files (/home/player):"
(cd "$root/home/player" && find . -mindepth 1 | LC_ALL=C sort | sed 's/^/  /')
if [ -e "$root/home/player/.local/share/Quorl Jigsaw Zubrina/~ajtemp.bmp" ]; then
  echo "(~ajtemp.bmp stays because the script ends the game with a signal; a closed game deletes it)"
fi
echo
echo "try-deb: done in $SECONDS s; log, screenshot and lists in $out"
