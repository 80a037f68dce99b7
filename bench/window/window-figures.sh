#!/usr/bin/env bash
# The window's figures, each run under its own Xvfb with software GL:
#   1. a plain SDL2 program (plain_sdl) and the game on a full stage of six, for the same
#      seconds: peak resident set (/usr/bin/time -v), mean fps and CPU % over the run; and the
#      plain program drawing one picture a frame (plain_sdl --picture), the least a program
#      that shows any picture pays the GL driver;
#   2. the game visiting three chapters (chapter 1, home, chapter 2, home, chapter 3): its
#      resident set after each, read from /proc.
#
#   bench/window/window-figures.sh [BUILD_DIR]
#
# SECONDS_OF_STAGE (default 130) is how long the plain program and the full stage run; the
# stage is full from about 110 s. DEVICE (default phone) is the device profile. PLAIN_SDL
# names another plain_sdl (to measure a build that has none); a game without --frame-stats
# gets no fps.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$repo/build/default}" && pwd)"
stage_seconds="${SECONDS_OF_STAGE:-130}"
device="${DEVICE:-phone}"
game="$build/app/glimmo"
plain="${PLAIN_SDL:-$build/bench/window/plain_sdl}"
for program in "$game" "$plain"; do
    [[ -x "$program" ]] || { echo "window-figures: no $program; build it first" >&2; exit 2; }
done

# A display of its own, and a work folder that goes with it when the script exits.
# shellcheck source=bench/window/own-display.sh
source "$here/own-display.sh"
start_own_display "$work"

# Field NAME of /usr/bin/time -v's report.
time_field() { sed -n "s/^[[:space:]]*$2: //p" "$1" | head -n1; }
mib() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }

stats_option=()
"$game" --help | grep -q -- --frame-stats && stats_option=(--frame-stats "$work/game.json")

run_game() {  # SCRIPT TIME_FILE
    /usr/bin/time -v -o "$2" "$game" --device "$device" --data-dir "$(mktemp -d -p "$work")" \
        --generated "$build/content" --script "$1" "${stats_option[@]}" --quiet \
        >/dev/null 2>"$work/game-stderr.log" ||
        { echo "window-figures: the game failed:" >&2; tail -n5 "$work/game-stderr.log" >&2; }
}

# 1. The plain program and the full stage --------------------------------------------------

/usr/bin/time -v -o "$work/plain.time" "$plain" "$stage_seconds" >"$work/plain.out" 2>"$work/plain-stderr.log"
plain_fps="$(sed -n 's/^fps //p' "$work/plain.out")"
/usr/bin/time -v -o "$work/picture.time" "$plain" "$stage_seconds" --picture >"$work/picture.out" \
    2>"$work/picture-stderr.log"
picture_fps="$(sed -n 's/^fps //p' "$work/picture.out")"

# The full stage: six characters in Neon Drive, cut at the same length. Fill stays on, as a
# player has it.
# (the steps before it; a script's times never go back).
awk -v end="$stage_seconds" '$1 == "at" && $2 < end' >"$work/full.script" <<'SCRIPT'
at 17 click Canvas/PlayButton
at 27 click Canvas/Chapter2
at 36 drag Canvas/Tray/Icon0 to Stage/Slot0 over 0.6
at 38 drag Canvas/Tray/Icon1 to Stage/Slot1 over 0.6
at 40 drag Canvas/Tray/Icon2 to Stage/Slot2 over 0.6
at 42 tap Canvas/Tray/Icon3
at 62 drag Canvas/Tray/Icon3 to Stage/Slot3 over 0.6
at 64 tap Canvas/Tray/Icon4
at 84 drag Canvas/Tray/Icon4 to Stage/Slot4 over 0.6
at 86 tap Canvas/Tray/Icon5
at 106 drag Canvas/Tray/Icon5 to Stage/Slot5 over 0.6
SCRIPT
echo "at $stage_seconds quit" >>"$work/full.script"
run_game "$work/full.script" "$work/game.time"
json_field() {  # FILE FIELD
    [[ -s "$1" ]] || { echo "n/a"; return; }
    python3 -c 'import json,sys; print(round(json.load(open(sys.argv[1]))[sys.argv[2]], 2))' "$@"
}

printf '%-14s %14s %10s %8s\n' "program" "peak RSS MiB" "mean fps" "CPU %"
printf '%-14s %14s %10s %8s\n' "plain_sdl" "$(mib "$(time_field "$work/plain.time" 'Maximum resident set size (kbytes)')")" \
    "$plain_fps" "$(time_field "$work/plain.time" 'Percent of CPU this job got')"
printf '%-14s %14s %10s %8s\n' "plain+picture" "$(mib "$(time_field "$work/picture.time" 'Maximum resident set size (kbytes)')")" \
    "$picture_fps" "$(time_field "$work/picture.time" 'Percent of CPU this job got')"
printf '%-14s %14s %10s %8s\n' "game" "$(mib "$(time_field "$work/game.time" 'Maximum resident set size (kbytes)')")" \
    "$(json_field "$work/game.json" mean_fps)" "$(time_field "$work/game.time" 'Percent of CPU this job got')"
echo "game longest frame: $(json_field "$work/game.json" longest_frame_ms) ms;" \
    "frames over 33 ms: $(json_field "$work/game.json" long_frames_count)"

# 2. Three chapters ------------------------------------------------------------------------

# Each chapter gets a stage of three, then home through the settings panel and back through
# the start screen. Interstitials
# are off so each step lands when the script says.
cat >"$work/chapters.script" <<'SCRIPT'
at 1 sandbox admob appOpen fill 0
at 1 sandbox admob interstitial fill 0
at 1 sandbox max interstitial fill 0
at 1 sandbox levelplay interstitial fill 0
at 17 click Canvas/PlayButton
at 27 click Canvas/Chapter1
at 36 drag Canvas/Tray/Icon0 to Stage/Slot0 over 0.6
at 38 drag Canvas/Tray/Icon1 to Stage/Slot1 over 0.6
at 40 drag Canvas/Tray/Icon2 to Stage/Slot2 over 0.6
at 48 click Canvas/TopBar/SettingsButton
at 50 click Canvas/SettingsPanel/Home
at 57 click Canvas/PlayButton
at 64 click Canvas/Chapter2
at 73 drag Canvas/Tray/Icon0 to Stage/Slot0 over 0.6
at 75 drag Canvas/Tray/Icon1 to Stage/Slot1 over 0.6
at 77 drag Canvas/Tray/Icon2 to Stage/Slot2 over 0.6
at 85 click Canvas/TopBar/SettingsButton
at 87 click Canvas/SettingsPanel/Home
at 94 click Canvas/PlayButton
at 101 click Canvas/Chapter3
at 110 drag Canvas/Tray/Icon0 to Stage/Slot0 over 0.6
at 112 drag Canvas/Tray/Icon1 to Stage/Slot1 over 0.6
at 114 drag Canvas/Tray/Icon2 to Stage/Slot2 over 0.6
at 125 quit
SCRIPT
"$game" --device "$device" --data-dir "$(mktemp -d -p "$work")" --generated "$build/content" \
    --script "$work/chapters.script" --quiet >/dev/null 2>"$work/chapters-stderr.log" &
game_pid=$!
start_ns=$(date +%s%N)
rss_at() {  # SECONDS: the game's VmRSS in MiB once that many seconds have passed
    local due=$((start_ns + $1 * 1000000000))
    while (($(date +%s%N) < due)); do sleep 0.2; done
    local kb
    kb="$(sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$game_pid/status" 2>/dev/null)"
    mib "${kb:-0}"
}
after1="$(rss_at 46)"
after2="$(rss_at 83)"
after3="$(rss_at 120)"
wait "$game_pid" || true
printf 'resident MiB after chapter 1: %s, chapter 2: %s, chapter 3: %s\n' "$after1" "$after2" "$after3"
