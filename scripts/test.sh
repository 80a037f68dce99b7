#!/usr/bin/env bash
# Set-up, configure, build and test in one command: scripts/test.sh [preset]
# With no preset: the default preset's tests, then the fuzz targets' smoke runs.
# scripts/test.sh web: the web build, played in headless Chromium (tests/web); screenshots of
# each step, its traces and console in build/web/test-shots/.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ "${1:-}" == "web" ]]; then
    scripts/setup.sh web
    if ! node -e 'process.exit(Number(process.versions.node.split(".")[0]) >= 20 ? 0 : 1)'; then
        echo "test: the browser test needs Node.js 20 or newer, not $(node --version)" >&2
        exit 1
    fi
    scripts/web/build.sh
    # The HTTP transport's own page, which the browser tests run beside the game's.
    NODE_PATH=/usr/share/nodejs cmake --build --preset web -j "$(nproc)" --target glimmo_fetch_check
    cd tests/web
    npm ci --no-audit --no-fund --loglevel=error >/dev/null
    exec npm test --silent
fi

scripts/setup.sh

run_preset() {
    cmake --preset "$1"
    cmake --build --preset "$1" -j "$(nproc)"
    ctest --preset "$1" -j "$(nproc)"
}

if [[ $# -eq 0 ]]; then
    run_preset default
    run_preset fuzz
else
    run_preset "$1"
fi
