#!/usr/bin/env bash
# What a desktop and a manual reader find once installed: a valid desktop entry whose program and
# icon are installed, the icon at each theme size, AppStream data that validates and whose release
# is the program's version, manual pages in section 6 that render without warnings and tell the
# environment and exit statuses, and the licence: the project's own files under MIT.
set -euo pipefail
source "$TMS_E2E_LIB"
source "$(dirname "$0")/copyright_fields.sh"
readonly source_tree=$(cd "$(dirname "$0")/../.." && pwd)

unset DISPLAY
install_to_prefix
readonly share="$prefix/share"
version=$("$prefix/bin/tarvolin" --version | awk '{print $NF}')

entry="$share/applications/tarvolin.desktop"
desktop-file-validate "$entry" >"$artifacts/desktop-file-validate.txt" 2>&1 ||
    fail "desktop-file-validate: $(grep -v hint: "$artifacts/desktop-file-validate.txt" | head -3)"
value() { sed -n "s/^$1=//p" "$entry"; }
for category in AudioVideo Game; do
    value Categories | tr ';' '\n' | grep -qx "$category" || fail "not in category $category"
done
[ -x "$prefix/bin/$(value Exec | cut -d' ' -f1)" ] || fail "Exec=$(value Exec) is not installed"
for size in 48 128 256; do
    icon="$share/icons/hicolor/${size}x$size/apps/$(value Icon).png"
    [ -f "$icon" ] || fail "no $size px icon named $(value Icon)"
    [ "$(identify -format '%wx%h %[channels]' "$icon")" = "${size}x$size srgba" ] ||
        fail "$icon: $(identify -format '%wx%h %[channels]' "$icon")"
done
montage -background '#6a6a6a' -geometry +8+8 "$share"/icons/hicolor/{256x256,128x128,48x48}/apps/*.png \
    "$artifacts/icons.png"

metainfo=("$share"/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq 1 ] && [ -f "${metainfo[0]}" ] || fail "not one metainfo file: ${metainfo[*]}"
appstreamcli validate --no-net "${metainfo[0]}" >"$artifacts/appstream-validate.txt" 2>&1 ||
    fail "appstreamcli validate: $(head -5 "$artifacts/appstream-validate.txt")"
grep -q "<launchable type=\"desktop-id\">tarvolin.desktop</launchable>" "${metainfo[0]}" ||
    fail "the metainfo does not launch the installed desktop entry"
grep -q '<caption>[^<]' "${metainfo[0]}" || fail "no screenshot caption"
newest=$(grep -o '<release version="[^"]*"' "${metainfo[0]}" | head -1 | cut -d'"' -f2)
[ "$newest" = "$version" ] || fail "newest release $newest, program version $version"

grep -q '<project_license>MIT</project_license>' "${metainfo[0]}" ||
    fail "AppStream $(grep -o '<project_license>.*</project_license>' "${metainfo[0]}"), expected MIT"

# The copyright file stands for LICENSE once installed: the project's files under MIT, with
# LICENSE's holder and text.
copyright="$share/doc/tarvolin/copyright"
[ "$(files_field '*' License "$copyright")" = MIT ] ||
    fail "Files: * under '$(files_field '*' License "$copyright")', expected MIT"
holder=$(sed -n 's/^Copyright (c) //p' "$source_tree/LICENSE")
[ "$(files_field '*' Copyright "$copyright")" = "$holder" ] ||
    fail "Files: * copyright '$(files_field '*' Copyright "$copyright")', LICENSE's '$holder'"
licence_text MIT "$copyright" | diff - <(sed -n '/^Permission/,$p' "$source_tree/LICENSE") \
    >"$artifacts/licence.diff" || fail "the copyright file's MIT text is not LICENSE's: $(head -5 "$artifacts/licence.diff")"
# Every Files pattern names something of the source tree or, for what the build copies in from
# elsewhere (the fonts), of the build folder.
while read -r pattern; do
    found=$(find "$source_tree" -path "$source_tree/build" -prune -o -path "$source_tree/$pattern" -print -quit)
    [ -n "$found" ] || [ -n "$(find "$PWD" -path "$PWD/$pattern" -print -quit)" ] ||
        fail "copyright pattern $pattern matches no file"
done < <(files_patterns "$copyright")

# The manual pages, found as `man 6 NAME` finds them: without warnings, in section 6, with -h in
# the synopsis and the options, and in ENVIRONMENT and EXIT STATUS the variables each program
# reads and the statuses it ends with.
section() { awk -v name="$1" '/^[^ ]/ {inside = ($0 == name); next} inside' "$2"; }
tags() { section "$1" "$2" | sed -n 's/^ \{7\}\([^ ]\+\).*/\1/p' | grep -E "$3" | paste -sd,; }
# name            environment                   exit statuses
while read -r name variables statuses; do
    text="$artifacts/$name.6.txt"
    MANWIDTH=80 man --warnings -M "$share/man" 6 "$name" >"$text" 2>"$artifacts/man_warnings.txt" ||
        fail "man 6 $name: $(head -3 "$artifacts/man_warnings.txt")"
    [ ! -s "$artifacts/man_warnings.txt" ] || fail "$name: $(head -3 "$artifacts/man_warnings.txt")"
    head -1 "$text" | grep -q "^${name^^}(6) " || fail "$name's page is headed: $(head -1 "$text")"
    grep -q "$version" "$text" || fail "$name's page does not name version $version"
    section SYNOPSIS "$text" | grep -q -- ' -h ' || fail "$name's synopsis lacks -h"
    section OPTIONS "$text" | grep -qx -- ' \{7\}-h, --help' || fail "$name's options lack -h, --help"
    [ "$(tags ENVIRONMENT "$text" '^[A-Z_]+$')" = "$variables" ] ||
        fail "$name's ENVIRONMENT: $(tags ENVIRONMENT "$text" '^[A-Z_]+$'), expected $variables"
    [ "$(tags 'EXIT STATUS' "$text" '^[0-9]+$')" = "$statuses" ] ||
        fail "$name's EXIT STATUS: $(tags 'EXIT STATUS' "$text" '^[0-9]+$'), expected $statuses"
done <<'PAGES'
tarvolin          DISPLAY,XDG_CONFIG_HOME,TMPDIR  0,1,2
tarvolin-render   DISPLAY,TMPDIR                  0,1,2,130
PAGES
