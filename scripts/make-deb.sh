#!/usr/bin/env bash
# Builds quorl_<version>_amd64.deb from this source tree: the programs in /usr/games, the data in
# /usr/share/games/quorl, the dependencies computed from the binaries by dpkg-shlibdeps. Then
# checks it: lintian (no error allowed; the warnings left are explained in README.md), the menu
# entry, the AppStream file and the file types.
#
#   scripts/make-deb.sh [OUT_FOLDER]     (default: dist/ in the source folder)
#
# Needs the build packages of scripts/deps.sh and dpkg-dev, lintian, desktop-file-utils,
# appstream and shared-mime-info (Debian 12). MAINTAINER="Name <mail>" sets the package's
# maintainer; QUORL_HOMEPAGE its homepage (and the AppStream screenshots' host).
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$src/dist}" && cd "${1:-$src/dist}" && pwd)
work=$src/build-deb
maintainer=${MAINTAINER:-Quorl Jigsaw Zubrina maintainers <maintainers@quorl.invalid>}
homepage=${QUORL_HOMEPAGE:-https://quorl.invalid}

missing=()
for tool in dpkg-shlibdeps:dpkg-dev lintian:lintian desktop-file-validate:desktop-file-utils \
            appstreamcli:appstream update-mime-database:shared-mime-info gio:libglib2.0-bin; do
  command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "make-deb: install first: apt-get install ${missing[*]}" >&2
  exit 1
fi

# A Release build of the game and the tool in the games layout, staged as the package's root.
# Debian's compiler and linker flags with every hardening feature, as a package build uses them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cflags="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORL_BUILD_TESTS=OFF \
      -DQUORL_GAMES_LAYOUT=ON -DCMAKE_INSTALL_PREFIX=/usr "-DQUORL_HOMEPAGE=$homepage" \
      "-DCMAKE_C_FLAGS=$cflags" "-DCMAKE_CXX_FLAGS=$cxxflags" \
      "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)" >/dev/null
cmake --build "$work/build" -j"${JOBS:-2}"
# The package's root where dpkg-shlibdeps and dpkg-gencontrol look for it.
root=$work/pkg/debian/quorl
rm -rf "$work/pkg"
DESTDIR=$root cmake --install "$work/build" >/dev/null

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$work/build/CMakeCache.txt")
metainfo=$root/usr/share/metainfo/org.quorl.zubrina.metainfo.xml
release_date=$(sed -n 's/.*<release version="[^"]*" date="\([0-9-]*\)".*/\1/p' "$metainfo")
[ -n "$version" ] && [ -n "$release_date" ] || { echo "make-deb: no version or date" >&2; exit 1; }

# Debian's rules for what a package holds: stripped programs, compressed manual pages and
# changelog, the copyright file, plain permissions.
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root"/usr/games/*
gzip -9n "$root"/usr/share/man/man6/*.6
doc=$root/usr/share/doc/quorl
install -d "$doc" "$root/usr/share/lintian/overrides"
install -m 644 "$src/packaging/debian/copyright" "$doc/copyright"
install -m 644 "$src/packaging/debian/lintian-overrides" "$root/usr/share/lintian/overrides/quorl"
mkdir -p "$work/pkg/debian"
# A value for a sed replacement, with the characters sed treats specially escaped.
sed_value() { printf '%s' "$1" | sed 's/[\/&|]/\\&/g'; }
sed -e "s/@VERSION@/$version/g" -e "s/@MAINTAINER@/$(sed_value "$maintainer")/" \
    -e "s/@DATE@/$(LC_ALL=C date -u -R -d "$release_date 12:00")/" \
    "$src/packaging/debian/changelog.in" >"$work/pkg/debian/changelog"
gzip -9n -c "$work/pkg/debian/changelog" >"$doc/changelog.gz"
sed -e "s/@MAINTAINER@/$(sed_value "$maintainer")/" -e "s/@HOMEPAGE@/$(sed_value "$homepage")/" \
    "$src/packaging/debian/control" >"$work/pkg/debian/control"
find "$root" -type d -exec chmod 755 {} +
find "$root" -type f -exec chmod 644 {} +
chmod 755 "$root"/usr/games/*

# The dependencies from the libraries the programs link, and the control file with them.
(
  cd "$work/pkg"
  mkdir -p debian/quorl/DEBIAN # marks the package's root for dpkg-shlibdeps
  dpkg-shlibdeps -Tdebian/substvars debian/quorl/usr/games/quorl debian/quorl/usr/games/quorl-tool
  dpkg-gencontrol -pquorl -Pdebian/quorl -Tdebian/substvars -fdebian/files
)
(cd "$root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum >DEBIAN/md5sums)
chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

deb=$out/quorl_${version}_amd64.deb
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "make-deb: $deb ($(du -k "$deb" | cut -f1) kB)"
dpkg-deb --field "$deb" Depends | tr ',' '\n' | sed 's/^ */  depends: /'

# The checks. The layout first: every file in one of the places below, the programs in
# /usr/games, the data in /usr/share/games/quorl.
echo "make-deb: file layout"
dpkg-deb --contents "$deb" | awk '{ print $6 }' | sed 's|^\./|/|' | grep -v '/$' >"$work/files.txt"
stray=$(grep -vE '^/usr/(games/quorl(-tool)?|share/games/quorl/.+|share/applications/org\.quorl\.zubrina\.desktop|share/metainfo/org\.quorl\.zubrina\.metainfo\.xml|share/mime/packages/quorl\.xml|share/icons/hicolor/.+\.(png|svg)|share/man/man6/quorl(-tool)?\.6\.gz|share/bash-completion/completions/quorl-tool|share/doc/quorl/(copyright|changelog\.gz)|share/lintian/overrides/quorl)$' "$work/files.txt" || true)
[ -z "$stray" ] || { echo "make-deb: files outside the layout:"; echo "$stray"; exit 1; } >&2
for f in /usr/games/quorl /usr/games/quorl-tool /usr/share/games/quorl/jigsaws/distjiglist.txt \
         /usr/share/man/man6/quorl.6.gz /usr/share/man/man6/quorl-tool.6.gz; do
  grep -qx "$f" "$work/files.txt" || { echo "make-deb: $f is missing" >&2; exit 1; }
done
echo "  $(wc -l <"$work/files.txt") files: $(grep -c '^/usr/share/games/quorl/' "$work/files.txt") in /usr/share/games/quorl, programs: $(grep '^/usr/games/' "$work/files.txt" | tr '\n' ' ')"

# lintian fails on an error; its warnings are listed and must be explained.
echo "make-deb: lintian"
lintian --fail-on error --display-info --info "$deb"
echo "make-deb: desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/org.quorl.zubrina.desktop"
echo "make-deb: appstreamcli validate --pedantic"
appstreamcli validate --pedantic --no-net "$metainfo"
# The file types: a shared MIME database of only ours and the base types knows a jigsaw and a
# saved game by name and, under another name, by their first bytes.
echo "make-deb: file types"
mime=$work/mime
rm -rf "$mime"
mkdir -p "$mime/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$root/usr/share/mime/packages/quorl.xml" \
   "$mime/mime/packages/"
update-mime-database "$mime/mime"
jigsaw=$(find "$root/usr/share/games/quorl/jigsaws" -name '*.qrl' | head -n 1)
saved=$src/tests/tool/data/tiny.sv1
cp "$jigsaw" "$mime/jigsaw.bin"
cp "$saved" "$mime/saved.bin"
for f in "$jigsaw" "$mime/jigsaw.bin" "$saved" "$mime/saved.bin"; do
  type=$(XDG_DATA_HOME=$mime XDG_DATA_DIRS=$mime gio info -a standard::content-type "$f" |
         sed -n 's/.*standard::content-type: //p')
  echo "  $(basename "$f"): $type"
  case $f in
    *jigsaw*|*.qrl) [ "$type" = application/x-quorl-jigsaw ] ;;
    *) [ "$type" = application/x-quorl-saved-game ] ;;
  esac || { echo "make-deb: wrong file type for $f" >&2; exit 1; }
done
echo "make-deb: done, $deb"
