# Sourced by the window scripts: an Xvfb display of their own per run, with software GL, and
# a work folder ($work) that goes with the display when the script exits.
#   start_own_display WORK_DIR   starts one (Xvfb picks a free number) and exports DISPLAY
#   stop_own_display             stops it; harmless when none runs
command -v Xvfb >/dev/null || { echo "$(basename "$0"): Xvfb is not installed" >&2; exit 2; }
own_display_pid=""
work="$(mktemp -d)"
own_display_cleanup() {
    stop_own_display
    rm -rf "$work"
}
trap own_display_cleanup EXIT

start_own_display() {
    local work="$1"
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    own_display_pid=$!
    for _ in $(seq 100); do
        [[ -s "$work/display" ]] && break
        sleep 0.1
    done
    [[ -s "$work/display" ]] || { echo "$(basename "$0"): Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(head -n1 "$work/display")"
    export LIBGL_ALWAYS_SOFTWARE=1
}

stop_own_display() {
    if [[ -n "$own_display_pid" ]]; then
        kill "$own_display_pid" 2>/dev/null || true
        wait "$own_display_pid" 2>/dev/null || true
        own_display_pid=""
    fi
}
