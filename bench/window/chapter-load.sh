#!/usr/bin/env bash
# The longest frames while chapters load, in a window under Xvfb with software GL: the game
# goes from the home screen to chapter selection and opens a chapter, RUNS times, each run under
# an Xvfb of its own, with --frame-stats. For each switch (to chapter selection, to the chapter)
# it prints the longest frame from the click to 3 s after the load ends, from the frames the
# stats list (those over their threshold, 33 ms); "under 33" when none was listed. A run's frame
# stats time frames on the wall clock; the game's own seconds count from about its first frame.
#
#   bench/window/chapter-load.sh [BUILD_DIR]
#
# RUNS (default 3); CHAPTER (default 2) is the chapter opened; DEVICE (default phone).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
build="$(cd "${1:-$repo/build/default}" && pwd)"
runs="${RUNS:-3}"
chapter="${CHAPTER:-2}"
device="${DEVICE:-phone}"
game="$build/app/glimmo"
[[ -x "$game" ]] || { echo "chapter-load: no $game; build it first" >&2; exit 2; }
"$game" --help | grep -q -- --frame-stats ||
    { echo "chapter-load: $game has no --frame-stats" >&2; exit 2; }
command -v python3 >/dev/null || { echo "chapter-load: python3 is needed" >&2; exit 2; }

# shellcheck source=bench/window/own-display.sh
source "$here/own-display.sh"

# Both loaders wait 5 s before they switch. Full-screen ads stay off: they would cover the
# switch.
select_at=17
chapter_at=27
cat >"$work/load.script" <<SCRIPT
at 1 sandbox admob appOpen fill 0
at 1 sandbox admob interstitial fill 0
at 1 sandbox max interstitial fill 0
at 1 sandbox levelplay interstitial fill 0
at $select_at click Canvas/PlayButton
at $chapter_at click Canvas/Chapter$chapter
at $((chapter_at + 9)) quit
SCRIPT

for run in $(seq "$runs"); do
    start_own_display "$work"
    "$game" --device "$device" --data-dir "$(mktemp -d -p "$work")" --generated "$build/content" \
        --script "$work/load.script" --frame-stats "$work/run$run.json" --quiet \
        >/dev/null 2>"$work/game-stderr.log" ||
        { echo "chapter-load: the game failed:" >&2; tail -n5 "$work/game-stderr.log" >&2; exit 1; }
    stop_own_display
done

python3 - "$work" "$runs" "$select_at" "$chapter_at" <<'PY'
import json, statistics, sys
work, runs, select_at, chapter_at = sys.argv[1], int(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
# From the click to 3 s after the load, which comes 5 s after it.
windows = {"chapter-selection": (select_at, select_at + 8), "chapter": (chapter_at, chapter_at + 8)}
longest = {name: [] for name in windows}
threshold = 33.0
for run in range(1, runs + 1):
    stats = json.load(open(f"{work}/run{run}.json"))
    threshold = stats.get("long_frame_threshold_ms", threshold)
    first = stats["first_frame_realtime_ns"]
    for name, (begin, end) in windows.items():
        frames = [f["ms"] for f in stats["long_frames"]
                  if begin - 0.1 <= (f["ended_realtime_ns"] - first) / 1e9 <= end]
        longest[name].append(max(frames) if frames else 0.0)
for name, values in longest.items():
    shown = ["%.1f" % v if v else "under %g" % threshold for v in values]
    median = statistics.median(values)
    print(f"{name}-longest-frame-ms median {'%.1f' % median if median else 'under %g' % threshold}"
          f" (runs: {', '.join(shown)})")
PY
