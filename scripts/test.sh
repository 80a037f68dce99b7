#!/usr/bin/env bash
# Set-up, configure, build and test in one command: scripts/test.sh [preset]
# With no preset: the default preset's tests, then the fuzz targets' smoke runs.
set -euo pipefail
cd "$(dirname "$0")/.."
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
