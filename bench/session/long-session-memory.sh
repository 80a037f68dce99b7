#!/usr/bin/env bash
# Whether a long session of active play stays flat in memory: the real glimmo, headless at
# --speed max, plays the same scripted loop (a chapter, drags, taps, mutes and solos, a rewarded
# unlock, a trip to the background, an offline spell, a reset, back to chapter selection) for
# HOURS simulated hours (96 by default) in a fresh data folder, and prints its resident memory
# over the first and over the last simulated hour. A session that keeps nothing per event ends
# within a couple of megabytes of where its first hour did.
#
#   bench/session/long-session-memory.sh [BUILD_DIR] [HOURS] [FPS] [GLIMMO OPTIONS...]
#
# BUILD_DIR defaults to build/default; FPS (frames per simulated second, default 10) trades the
# run's wall time for the gestures' smoothness: the loop's timing does not depend on it. Further
# arguments go to glimmo (--generated DIR, --device NAME, --sandbox FILE). About five minutes
# of wall time for 96 hours at 10 fps.
set -euo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build/default}"
hours="${2:-96}"
fps="${3:-10}"
shift $(($# < 3 ? $# : 3))
extra=("$@")
glimmo="$build/app/glimmo"
if [[ ! -x "$glimmo" ]]; then
    echo "No $glimmo: build the glimmo target first" >&2
    exit 1
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One pass of the loop, starting and ending in chapter selection, CYCLE seconds long. Commands
# that cannot act (no ad up to close, no dialog to answer) are noted and the run goes on.
readonly cycle=300
write_cycle() {
    local t="$1" chapter="$2"
    cat <<EOF
at $((t + 0)) click Canvas/Chapter$chapter
at $((t + 3)) ad close
at $((t + 12)) drag Canvas/Tray/Icon0 to Stage/Slot0 over 0.6
at $((t + 14)) drag Canvas/Tray/Icon1 to Stage/Slot1 over 0.6
at $((t + 16)) drag Canvas/Tray/Icon2 to Stage/Slot2 over 0.6
at $((t + 20)) tap Stage/Slot0
at $((t + 21)) click Canvas/Panels/Panel0/MuteCurrent
at $((t + 24)) ad close
at $((t + 30)) tap Stage/Slot1
at $((t + 31)) click Canvas/Panels/Panel1/MuteOthers
at $((t + 35)) click Canvas/Panels/Panel1/MuteOthers
at $((t + 36)) click Canvas/Panels/Panel1/Cancel
at $((t + 40)) tap Canvas/Tray/Icon3
at $((t + 62)) drag Canvas/Tray/Icon3 to Stage/Slot3 over 0.6
at $((t + 70)) focus lost
at $((t + 80)) focus gained
at $((t + 84)) ad close
at $((t + 100)) offline
at $((t + 130)) online
at $((t + 132)) dialog 0
at $((t + 200)) click Canvas/TopBar/SettingsButton
at $((t + 203)) click Canvas/SettingsPanel/Reset
at $((t + 206)) ad close
at $((t + 210)) click Canvas/TopBar/SettingsButton
at $((t + 212)) click Canvas/SettingsPanel/ModeSelection
at $((t + 216)) ad close
EOF
}

write_script() {
    local seconds="$1" file="$2"
    {
        echo "at 3 dialog 0"
        echo "at 17 click Canvas/PlayButton"
        local t=30 pass=0
        while ((t + cycle <= seconds)); do
            write_cycle "$t" $((pass % 5 + 1))
            t=$((t + cycle))
            pass=$((pass + 1))
        done
        echo "at $seconds quit"
    } >"$file"
}

# The session plays the same loop from start to end, so its simulated time runs at an even pace
# against the wall clock: the readings of the second half of the first and of the last 1/HOURS
# of its wall time are where its first and its last simulated hour end (the first half of the
# first hour holds the start). Resident memory swings within a pass of the loop (a chapter's
# sounds and pictures come and go), so each is told by its lowest, middle and highest readings.
seconds=$((hours * 3600))
write_script "$seconds" "$work/session.script"
mkdir -p "$work/data"
"$glimmo" --headless --speed max --fps "$fps" --quiet --data-dir "$work/data" \
    --script "$work/session.script" "${extra[@]}" >"$work/session.out" 2>&1 &
pid=$!
started=$(date +%s.%N)
while status="$(cat /proc/$pid/status 2>/dev/null)" && [[ -n "$status" ]]; do
    rss="$(awk '/^VmRSS:/ {print $2}' <<<"$status")"
    [[ -n "$rss" ]] && echo "$(date +%s.%N) $rss"
    sleep 0.02
done >"$work/readings"
if ! wait "$pid"; then
    echo "glimmo failed on the $hours-hour session:" >&2
    tail -20 "$work/session.out" >&2
    exit 1
fi
# The last readings may fall in the shutdown, which gives memory back: the end is the last
# reading before the frames stop, taken as 0.3 s before the process ended.
awk -v started="$started" -v hours="$hours" '
    { t[NR] = $1 - started; kb[NR] = $2 }
    END {
        wall = t[NR] - 0.3
        hour = wall / hours
        tell("end of the first simulated hour", hour / 2, hour)
        tell("end of the last simulated hour ", wall - hour / 2, wall)
        printf "wall time %.0f s for %d simulated hours\n", wall, hours
    }
    function tell(name, from, to,    n, i, j, v, w) {
        n = 0
        for (i = 1; i <= NR; ++i) if (t[i] >= from && t[i] <= to) v[++n] = kb[i]
        for (i = 2; i <= n; ++i) for (j = i; j > 1 && v[j - 1] > v[j]; --j) { w = v[j]; v[j] = v[j - 1]; v[j - 1] = w }
        if (n == 0) { print name ": no readings"; return }
        printf "%s: resident %.1f MB lowest, %.1f MB middle, %.1f MB highest (%d readings)\n",
               name, v[1] / 1024, v[int((n + 1) / 2)] / 1024, v[n] / 1024, n
    }' "$work/readings"
