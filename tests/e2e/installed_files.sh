#!/usr/bin/env bash
# What a desktop and a manual reader find once installed: a valid desktop entry whose program and
# icon are installed, the icon at each theme size, AppStream data that validates and whose release
# is the program's version, and manual pages that render without warnings.
set -euo pipefail
source "$TMS_E2E_LIB"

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

for page in man6/tarvolin.6.gz man1/tarvolin-render.1.gz; do
    [ -f "$share/man/$page" ] || fail "no manual page $page"
    MANWIDTH=80 man --warnings -l "$share/man/$page" >"$artifacts/$(basename "$page" .gz).txt" \
        2>"$artifacts/man_warnings.txt"
    [ ! -s "$artifacts/man_warnings.txt" ] || fail "$page: $(head -3 "$artifacts/man_warnings.txt")"
    grep -q "$version" "$artifacts/$(basename "$page" .gz).txt" || fail "$page does not name version $version"
done
