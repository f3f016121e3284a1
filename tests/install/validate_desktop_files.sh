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
[[ $(key Exec) == html-editor ]] || fail "the entry's Exec is '$(key Exec)'"
[[ $(key Icon) == "$id" ]] || fail "the entry's Icon is '$(key Icon)', not $id"
[[ $(key MimeType) == *text/html* ]] || fail "the entry does not offer text/html"
# The program's windows carry the class (and on Wayland the app id) "html-editor"; this ties
# them to the entry, whose file name is the reverse-DNS id.
[[ $(key StartupWMClass) == html-editor ]] || fail "the entry's StartupWMClass is '$(key StartupWMClass)'"
grep -qF "<id>$id</id>" "$metainfo" || fail "the metadata's id is not $id"
grep -qF "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the metadata does not launch $id.desktop"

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
