#!/usr/bin/env bash
# How fast the headless game runs a whole session: the real glimmo, headless at --speed max,
# plays bench/session/full-stage.script (Neon Drive, a full stage of six, three of them placed
# after rewarded unlocks, then listening until one simulated hour) in a fresh data folder, once
# as it is and once with --record-mix. For each it prints the wall seconds of the whole process
# (start-up included), the ratio of simulated to wall time and the peak resident memory.
#
#   bench/session/session-speed.sh [BUILD_DIR] [RUNS] [GLIMMO OPTIONS...]
#
# BUILD_DIR defaults to build/default; RUNS (default 3) runs of each, of which the median is
# told. Further arguments go to glimmo (--generated DIR, --device NAME, --fps N).
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/default}"
runs="${2:-3}"
shift $(($# < 2 ? $# : 2))
extra=("$@")
glimmo="$build/app/glimmo"
script="bench/session/full-stage.script"
if [[ ! -x "$glimmo" ]]; then
    echo "No $glimmo: build the glimmo target first" >&2
    exit 1
fi
if [[ ! -x /usr/bin/time ]]; then
    echo "No /usr/bin/time (GNU time): install it to read the peak memory" >&2
    exit 1
fi
# The simulated length of the session is where its script quits.
simulated="$(awk '$1 == "at" && $3 == "quit" { s = $2 } END { print s }' "$script")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One run: prints "WALL_SECONDS PEAK_KB".
run_once() {
    local data="$work/data.$RANDOM$RANDOM" start end
    mkdir -p "$data"
    start=$(date +%s%N)
    if ! /usr/bin/time -v -o "$work/time.txt" "$glimmo" --headless --quiet --speed max \
        --data-dir "$data" --script "$script" "${extra[@]}" "$@" >"$work/run.out" 2>&1; then
        echo "glimmo failed:" >&2
        tail -20 "$work/run.out" >&2
        exit 1
    fi
    end=$(date +%s%N)
    rm -rf "$data"
    echo "$(((end - start) / 1000)) $(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time.txt")"
}

# Median of RUNS runs of each way, told as wall seconds, times real time and peak memory (the
# peak's median is taken over its own readings).
measure() {
    local name="$1" i
    shift
    for ((i = 0; i < runs; ++i)); do run_once "$@"; done >"$work/runs.txt"
    local wall peak
    wall="$(cut -d' ' -f1 "$work/runs.txt" | sort -n | tr '\n' ' ')"
    peak="$(cut -d' ' -f2 "$work/runs.txt" | sort -n | tr '\n' ' ')"
    awk -v name="$name" -v simulated="$simulated" -v wall="$wall" -v peak="$peak" 'BEGIN {
        n = split(wall, w, " "); split(peak, p, " ")
        m = int((n + 1) / 2)
        printf "%-13s wall %.3f s (min %.3f, max %.3f)  %.0fx real time  peak %.1f MiB  (%d runs)\n",
               name, w[m] / 1e6, w[1] / 1e6, w[n] / 1e6, simulated / (w[m] / 1e6), p[m] / 1024, n
    }'
}

echo "full stage of six, $simulated simulated seconds, headless --speed max ($glimmo)"
measure "plain"
measure "--record-mix" --record-mix "$work/mix.wav"
