#!/usr/bin/env bash
# Builds the web version into build/web/site/ (index.html, glimmo.js, glimmo.wasm and the content
# the page fetches): the content with the native tools of the default preset, then the game with
# emscripten (the web preset). scripts/setup.sh web installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/../.."
# emcc's JavaScript optimiser runs on the system's Node.js and needs Debian's acorn module.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target glimmo_content
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)" --target glimmo_web
if [[ ! -f build/web/site/index.html ]]; then
    echo "web build: it made no build/web/site/index.html" >&2
    exit 1
fi
