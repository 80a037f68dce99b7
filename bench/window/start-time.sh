#!/usr/bin/env bash
# Process start to the first presented frame, in a window under Xvfb with software GL: the
# plain SDL2 program (plain_sdl: a window, a renderer and a sound device) and the game, RUNS
# times each, taking turns, every run under an Xvfb of its own. The time runs from
# `date +%s%N` just before the program is executed to the CLOCK_REALTIME of its first present
# (plain_sdl's "first-frame-realtime-ns", the game's --frame-stats "first_frame_realtime_ns").
# Prints each program's median in milliseconds and the game's over the plain program's.
#
#   bench/window/start-time.sh [BUILD_DIR]
#
# RUNS (default 9) is the number of runs of each. DEVICE (default phone) is the device profile.
# PLAIN_SDL names another plain_sdl (to measure a build that has none). A game without
# --frame-stats is timed by its own "First frame after N ms" line, counted from the process's
# start as the kernel saw it.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$repo/build/default}" && pwd)"
runs="${RUNS:-9}"
device="${DEVICE:-phone}"
game="$build/app/glimmo"
plain="${PLAIN_SDL:-$build/bench/window/plain_sdl}"
for program in "$game" "$plain"; do
    [[ -x "$program" ]] || { echo "start-time: no $program; build it first" >&2; exit 2; }
done

# shellcheck source=bench/window/own-display.sh
source "$here/own-display.sh"

stats_option=false
"$game" --help | grep -q -- --frame-stats && stats_option=true
printf 'at 1 quit\n' >"$work/quit.script"

# Runs the command after writing the wall clock's nanoseconds to FILE, as close to the exec as
# the shell gets.
launch() {  # FILE COMMAND...
    local file="$1"
    shift
    bash -c 'date +%s%N >"$0"; exec "$@"' "$file" "$@"
}

plain_once() {  # prints milliseconds
    launch "$work/launch" "$plain" 1 >"$work/plain.out" 2>"$work/plain-stderr.log"
    local shown
    shown="$(sed -n 's/^first-frame-realtime-ns //p' "$work/plain.out" | head -n1)"
    [[ -n "$shown" ]] || { echo "start-time: plain_sdl showed no frame" >&2; exit 1; }
    echo $(((shown - $(cat "$work/launch")) / 1000))
}

game_once() {  # prints milliseconds
    local data
    data="$(mktemp -d -p "$work")"
    local args=(--device "$device" --data-dir "$data" --generated "$build/content"
        --script "$work/quit.script" --quiet --verbose)
    if $stats_option; then
        rm -f "$work/game.json"
        launch "$work/launch" "$game" "${args[@]}" --frame-stats "$work/game.json" \
            >/dev/null 2>"$work/game-stderr.log"
        local shown
        shown="$(sed -n 's/.*"first_frame_realtime_ns":[[:space:]]*\([0-9]*\).*/\1/p' \
            "$work/game.json" | head -n1)"
        [[ -n "$shown" && "$shown" != 0 ]] || { echo "start-time: the game showed no frame" >&2; exit 1; }
        echo $(((shown - $(cat "$work/launch")) / 1000))
    else
        "$game" "${args[@]}" >/dev/null 2>"$work/game-stderr.log"
        local ms
        ms="$(sed -n 's/.*First frame after \([0-9]*\) ms.*/\1/p' "$work/game-stderr.log" | head -n1)"
        [[ -n "$ms" ]] || { echo "start-time: the game showed no frame" >&2; exit 1; }
        echo $((ms * 1000))
    fi
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/plain.us"
: >"$work/game.us"
for _ in $(seq "$runs"); do
    start_own_display "$work"
    plain_once >>"$work/plain.us"
    stop_own_display
    start_own_display "$work"
    game_once >>"$work/game.us"
    stop_own_display
done

plain_us="$(median <"$work/plain.us")"
game_us="$(median <"$work/game.us")"
awk -v p="$plain_us" -v g="$game_us" -v n="$runs" 'BEGIN {
    printf "plain-first-frame-ms %.1f\n", p / 1000
    printf "game-first-frame-ms %.1f\n", g / 1000
    printf "game-over-plain %.2f\n", g / p
    printf "runs %d\n", n
}'
echo "plain runs (ms): $(awk '{ printf "%.0f ", $1 / 1000 }' "$work/plain.us")"
echo "game runs (ms): $(awk '{ printf "%.0f ", $1 / 1000 }' "$work/game.us")"
