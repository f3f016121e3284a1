#!/usr/bin/env bash
# check_package.sh <build folder>
# Builds the Debian package with CPack into a temporary folder and checks what it holds
# (dpkg-deb -c) and what it declares (dpkg-deb -f).
set -euo pipefail
build=$(realpath "$1")
fail() { echo "FAIL: $*" >&2; failed=1; }
failed=0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if ! cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    find "$work" -name PreinstallOutput.log -exec tail -n 30 {} + >&2
    echo "FAIL: cpack could not build the package" >&2
    exit 1
fi
shopt -s nullglob
debs=("$work"/html-editor_*.deb)
((${#debs[@]} == 1)) || { echo "FAIL: expected one html-editor_*.deb, found ${#debs[@]}" >&2; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb")"

# Contents: the paths every installed copy needs.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
id=com.veltrane.HtmlEditor
must_hold=(
    /usr/bin/html-editor
    /usr/share/html-editor/ckeditor/ckeditor.js
    /usr/share/html-editor/ckeditor/config.js
    /usr/share/html-editor/ckeditor/LICENSE.md
    /usr/share/html-editor/ckeditor/plugins/docprops/plugin.js
    /usr/share/html-editor/ckeditor/skins/moono-lisa/editor.css
    /usr/share/html-editor/ckeditor/skins/moono-dark/editor.css
    /usr/share/html-editor/help/index.html
    /usr/share/applications/$id.desktop
    /usr/share/metainfo/$id.metainfo.xml
    /usr/share/icons/hicolor/scalable/apps/$id.svg
    /usr/share/icons/hicolor/16x16/apps/$id.png
    /usr/share/icons/hicolor/48x48/apps/$id.png
    /usr/share/icons/hicolor/256x256/apps/$id.png
    /usr/share/doc/html-editor/copyright
    /usr/share/doc/html-editor/screenshots/main-window.png
    /usr/share/doc/html-editor/ckeditor/LICENSE.md
)
for path in "${must_hold[@]}"; do
    grep -qxF "$path" "$work/contents" || fail "the package lacks $path"
done
grep -q '^/usr/share/html-editor/toolbar/[^/]*\.svg$' "$work/contents" ||
    fail "the package holds no toolbar pictures under /usr/share/html-editor/toolbar/"
if grep -q '^/usr/share/html-editor/ckeditor/samples/' "$work/contents"; then
    fail "the package carries CKEditor's samples"
fi
if grep -v -e '^/usr/$' -e '^/usr/bin/' -e '^/usr/share/' "$work/contents" | grep -q .; then
    fail "the package installs outside /usr/bin and /usr/share: $(grep -v -e '^/usr/' "$work/contents" | head -3)"
fi

# The package's CKEditor files are the build's staged copy (our config.js, the dark skin).
dpkg-deb -x "$deb" "$work/root"
for rel in config.js ckeditor.js skins/moono-dark/editor.css; do
    cmp -s "$build/ckeditor/$rel" "$work/root/usr/share/html-editor/ckeditor/$rel" ||
        fail "the package's ckeditor/$rel differs from the build's"
done

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == html-editor ]] || fail "Package is '$(field Package)'"
[[ $(field Section) == editors ]] || fail "Section is '$(field Section)'"
[[ $(field Maintainer) == Veltrane* ]] || fail "Maintainer is '$(field Maintainer)'"
[[ -n $(field Description) ]] || fail "no Description"
depends=$(field Depends)
echo "Depends: $depends"
# Each runtime package of the toolkit and the HTML view, and libc6 and libstdc++6 as
# dpkg-shlibdeps finds them from the program's linking.
tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' >"$work/depends"
# Enchant, through which the web engine checks spelling.
for pkg in libwxgtk3.2-1 libwxgtk-webview3.2-1 libwebkit2gtk-4.0-37 libenchant-2-2 libc6 libstdc++6; do
    grep -qxF "$pkg" "$work/depends" || fail "Depends lacks $pkg"
done
recommends=$(field Recommends)
[[ $recommends == *hunspell-en-us* ]] || fail "Recommends names no English dictionary: '$recommends'"
[[ -z $(sort "$work/depends" | uniq -d) ]] || fail "Depends names $(sort "$work/depends" | uniq -d | head -1) twice"

((failed == 0)) || exit 1
echo "PASS: $(basename "$deb") holds the program, its resources and its desktop files"
