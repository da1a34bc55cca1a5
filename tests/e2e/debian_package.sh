#!/usr/bin/env bash
# The Debian package of this build: its control fields (the program's version, Section games, a
# maintainer, Depends found by dpkg-shlibdeps, Recommends what is loaded or started at run time),
# the files it installs (executables in /usr/games, as Debian keeps games, with their manual pages
# in section 6), a copyright file that carries the licence of every font in the container, a
# changelog of the same version, and no error from lintian.
set -euo pipefail
source "$TMS_E2E_LIB"
source "$(dirname "$0")/copyright_fields.sh"

unset DISPLAY
readonly out="$workdir/package"
# The test build's executables carry the sanitizers (45 MB each): xz would spend half a minute on
# them, and the compression is not what this test checks.
cpack -G DEB -B "$out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip --config "$PWD/CPackConfig.cmake" \
    >"$artifacts/cpack.txt" 2>&1 ||
    fail "cpack: $(tail -5 "$artifacts/cpack.txt")"
packages=("$out"/tarvolin_*.deb)
[ ${#packages[@]} -eq 1 ] && [ -f "${packages[0]}" ] || fail "not one package: ${packages[*]}"
readonly package=${packages[0]}
version=$("$TMS_EXECUTABLE" --version | awk '{print $NF}')

dpkg-deb --info "$package" >"$artifacts/control.txt"
field() { dpkg-deb --field "$package" "$1"; }
expect_field() {  # expect_field NAME VALUE
    [ "$(field "$1")" = "$2" ] || fail "$1: '$(field "$1")', expected '$2'"
}
expect_field Package tarvolin
expect_field Version "$version"
expect_field Architecture "$(dpkg --print-architecture)"
expect_field Section games
expect_field Priority optional
field Maintainer | grep -qE '^[^<]+ <[^@>]+@[^>]+>$' || fail "Maintainer: '$(field Maintainer)'"
# Libraries the executables link, at the versions dpkg-shlibdeps derives; libgl1, which SDL opens
# itself, named by hand.
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//')
for library in 'libsdl1.2debian (>= ' 'libglew2.2 (>= ' 'libgtk-3-0 (>= ' 'libftgl2 (>= ' \
    'libavcodec59 (>= ' 'libc6 (>= ' 'libgl1'; do
    grep -qF -- "$library" <<<"$depends" || fail "Depends lacks $library: $(field Depends)"
done
# The GL driver libGL loads, and the X server tarvolin-render starts to draw without a display.
for recommended in libgl1-mesa-dri xvfb; do
    field Recommends | tr ',' '\n' | sed 's/^ *//' | grep -qx "$recommended" ||
        fail "Recommends lacks $recommended: $(field Recommends)"
done

dpkg-deb --contents "$package" >"$artifacts/contents.txt"
awk '$1 !~ /^d/ {print $1, $2, $6}' "$artifacts/contents.txt" | sort >"$artifacts/files.txt"
sort >"$artifacts/expected_files.txt" <<'LIST'
-rwxr-xr-x root/root ./usr/games/tarvolin
-rwxr-xr-x root/root ./usr/games/tarvolin-render
-rw-r--r-- root/root ./usr/share/applications/tarvolin.desktop
-rw-r--r-- root/root ./usr/share/doc/tarvolin/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/tarvolin/copyright
-rw-r--r-- root/root ./usr/share/icons/hicolor/128x128/apps/tarvolin.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/256x256/apps/tarvolin.png
-rw-r--r-- root/root ./usr/share/icons/hicolor/48x48/apps/tarvolin.png
-rw-r--r-- root/root ./usr/share/man/man6/tarvolin-render.6.gz
-rw-r--r-- root/root ./usr/share/man/man6/tarvolin.6.gz
-rw-r--r-- root/root ./usr/share/metainfo/org.tarvolin.MothSystem.metainfo.xml
-rw-r--r-- root/root ./usr/share/tarvolin/data.trv
LIST
diff "$artifacts/expected_files.txt" "$artifacts/files.txt" >"$artifacts/files.diff" ||
    fail "files differ: $(cat "$artifacts/files.diff")"
grep -q ' \./usr/bin/$' "$artifacts/contents.txt" && fail "an empty /usr/bin in the package"

unpacked="$workdir/unpacked"
dpkg-deb --extract "$package" "$unpacked"
copyright="$unpacked/usr/share/doc/tarvolin/copyright"
fonts=$("$TMS_INSPECT" "$unpacked/usr/share/tarvolin/data.trv" | grep -o '[^ ]*\.ttf' || true)
[ -n "$fonts" ] || fail "no font found in the packed container"
for font in $fonts; do
    # Each font's paragraph, named by its path in the build folder and the container, names a
    # licence whose text the file carries in a stand-alone paragraph.
    licence=$(files_field "$font" License "$copyright")
    [ -n "$licence" ] || fail "the copyright file does not cover $font"
    [ "$(licence_text "$licence" "$copyright" | wc -l)" -gt 10 ] || fail "no text of licence $licence for $font"
done
changelog_version=$(zcat "$unpacked/usr/share/doc/tarvolin/changelog.gz" | dpkg-parsechangelog -l- -S Version)
[ "$changelog_version" = "$version" ] || fail "changelog version $changelog_version, program $version"

lintian --fail-on error "$package" >"$artifacts/lintian.txt" 2>&1 ||
    fail "lintian: $(grep '^E:' "$artifacts/lintian.txt" | head -5)"
