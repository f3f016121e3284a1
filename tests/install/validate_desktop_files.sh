#!/usr/bin/env bash
# validate_desktop_files.sh <source folder> <build folder>
# The launcher entry and the AppStream metadata pass their validators; the icon is there
# in every bitmap size, at that size, under the one id the entry and metadata use.
set -euo pipefail
src=$(realpath "$1")
build=$(realpath "$2")
id=com.veltrane.HtmlEditor
fail() { echo "FAIL: $*" >&2; failed=1; }
failed=0

desktop=$src/packaging/$id.desktop
metainfo=$src/packaging/$id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate rejects $metainfo"

key() { sed -n "s/^$1=//p" "$desktop"; }
[[ $(key Name) == "HTML Editor" ]] || fail "the entry's Name is '$(key Name)'"
# One file at a time, as the program opens one (a second one is named, not opened).
[[ $(key Exec) == "html-editor %f" ]] || fail "the entry's Exec is '$(key Exec)'"
[[ $(key Icon) == "$id" ]] || fail "the entry's Icon is '$(key Icon)', not $id"
for type in text/html application/xhtml+xml; do
    [[ ";$(key MimeType)" == *";$type;"* ]] || fail "the entry does not offer $type"
    grep -qF "<mediatype>$type</mediatype>" "$metainfo" || fail "the metadata does not provide $type"
done
# The program's windows carry the class (and on Wayland the app id) "html-editor"; this ties
# them to the entry, whose file name is the reverse-DNS id.
[[ $(key StartupWMClass) == html-editor ]] || fail "the entry's StartupWMClass is '$(key StartupWMClass)'"
grep -qF "<id>$id</id>" "$metainfo" || fail "the metadata's id is not $id"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metadata does not launch $id.desktop"

# The screenshot the metadata names is the one in the repository (published under that name).
shot=$(sed -n 's|.*<image type="source"[^>]*>\(.*\)</image>.*|\1|p' "$metainfo")
[[ $shot == https://* ]] || fail "the metadata's screenshot is not an https address: '$shot'"
png=$src/packaging/screenshots/$(basename "$shot")
if [[ ! -f $png ]]; then
    fail "no screenshot $png in the repository"
else
    dims=$(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)".*|\1 x \2|p' "$metainfo")
    file -b "$png" | grep -q "PNG image data, $dims," || fail "$png is not a $dims PNG: $(file -b "$png")"
fi

for size in 16 24 32 48 64 128 256; do
    png=$build/icons/hicolor/${size}x${size}/apps/$id.png
    if [[ ! -f $png ]]; then
        fail "no rendered icon $png"
    elif ! file -b "$png" | grep -q "PNG image data, $size x $size,"; then
        fail "$png is not a ${size}x${size} PNG: $(file -b "$png")"
    fi
done

((failed == 0)) || exit 1
echo "PASS: desktop entry, metadata and icons"
