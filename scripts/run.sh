#!/usr/bin/env bash
# Sets up, builds and starts HTML Editor from the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset dev
cmake --build --preset dev -j"$(nproc)"
exec ./build/html-editor "$@"
