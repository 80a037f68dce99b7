#!/usr/bin/env bash
# Set-up, build what the game needs, and play: scripts/play.sh [glimmo options]
#
# With no options and a display ($DISPLAY or $WAYLAND_DISPLAY), it opens the game in its window,
# with sound, to be played with the mouse or a touch screen; the game keeps its data where the
# XDG convention puts it (~/.local/share/glimmo-encore). Without a display it plays the demo
# tour headless (content/scripts/tour.script: the screens, a chapter, characters dragged on,
# muting and soloing, an interstitial and a rewarded unlock, reset and home), writes its trace
# and mix under build/default/tour/ and prints a summary.
# Options are handed to glimmo instead (scripts/play.sh --help lists them), run where the caller
# stands, so relative paths (--screenshot, --trace, --record-mix, --script) mean the caller's.
#
# scripts/play.sh --web [--listen ADDRESS] [--port N] builds the web version instead and serves
# it (build/web/site) on 127.0.0.1, or on ADDRESS (0.0.0.0 lets a phone on the same network in),
# at port N or a free one, and prints the address to open; Ctrl+C stops it.
set -euo pipefail
caller="$PWD"
cd "$(dirname "$0")/.."

web=""
for option in "$@"; do
    [[ "$option" == "--web" ]] && web=1
done
if [[ -n "$web" ]]; then
    serve=()
    while [[ $# -gt 0 ]]; do
        case "$1" in
        --web) ;;
        --listen | --port)
            if [[ $# -lt 2 ]]; then
                echo "play: $1 needs a value" >&2
                exit 2
            fi
            serve+=("$1" "$2")
            shift
            ;;
        *)
            echo "play: with --web only --listen ADDRESS and --port N are understood, not $1" >&2
            exit 2
            ;;
        esac
        shift
    done
    scripts/setup.sh web
    scripts/web/build.sh
    exec node scripts/web/serve.mjs --root build/web/site "${serve[@]}"
fi

scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target glimmo
glimmo="$PWD/build/default/app/glimmo"

if [[ $# -gt 0 ]]; then
    cd "$caller"
    exec "$glimmo" "$@"
fi

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
    exec "$glimmo"
fi

# The tour starts as a first launch: a fresh data folder, and a region that asks for consent.
tour=build/default/tour
rm -rf "$tour"
mkdir -p "$tour"
exec "$glimmo" --headless \
    --data-dir "$tour/data" \
    --sandbox content/sandbox/consent-eea.json \
    --script content/scripts/tour.script \
    --trace "$tour/tour.trace.jsonl" \
    --record-mix "$tour/tour.wav"
