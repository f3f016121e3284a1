#!/usr/bin/env bash
# Installs whatever this machine lacks to build, run and test HTML Editor, then the pinned CKEditor.
# Safe to run again: it only acts on what is missing, so a second run takes a second or two.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    g++ cmake make pkg-config git
    libwxgtk3.2-dev libwxgtk-webview3.2-dev libwebkit2gtk-4.0-dev libglib2.0-dev
    libgtest-dev libgmock-dev libx11-dev util-linux mount
    xvfb xauth dbus dbus-x11 python3 python3-dbus python3-gi openbox x11-utils
    desktop-file-utils appstream librsvg2-bin dpkg-dev fakeroot file
    clang-format ccache
    libenchant-2-2 hunspell-en-us
    at-spi2-core python3-pyatspi gir1.2-atspi-2.0 gir1.2-gtk-3.0
)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Node may come from elsewhere than Debian; only ask Debian for it when there is none.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    missing+=(nodejs npm)
fi
if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

want=$(node -p "require('./package-lock.json').packages['node_modules/ckeditor4'].version")
have=$(node -p "try { require('./node_modules/ckeditor4/package.json').version } catch (e) { '' }")
if [[ "$have" != "$want" ]]; then
    echo "setup: installing CKEditor $want from the lockfile"
    npm ci --no-audit --no-fund --ignore-scripts
fi
