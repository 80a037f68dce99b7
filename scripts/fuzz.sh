#!/usr/bin/env bash
# Runs the fuzz targets longer than the test command's smoke runs, on a corpus kept between runs:
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]      (default 600 s, every target)
# The corpus is in build/fuzz/corpus/TARGET, findings (crash-*, leak-*, timeout-*, oom-*) in
# build/fuzz/findings/TARGET; each target's log is build/fuzz/logs/TARGET.log.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
[[ $# -gt 0 ]] && shift
targets=("$@")

scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

selection=()
if [[ ${#targets[@]} -gt 0 ]]; then
    selection=(-R "^($(IFS='|'; echo "${targets[*]}"))\$")
fi
rm -f build/fuzz/summary/*.txt
status=0
GLIMMO_FUZZ_SECONDS="$seconds" GLIMMO_FUZZ_KEEP="$PWD/build/fuzz" \
    ctest --preset fuzz -j "$(nproc)" --timeout "$((seconds + 600))" "${selection[@]}" || status=$?
echo
cat build/fuzz/summary/*.txt 2>/dev/null || true
exit "$status"
