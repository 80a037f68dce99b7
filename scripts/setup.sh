#!/usr/bin/env bash
# Installs the system packages the project builds and tests with. Quick when all are present.
#   scripts/setup.sh        the desktop build, its tests and the fuzz targets
#   scripts/setup.sh web    those, and the web build's: emscripten, Chromium, Node.js and npm
#                           (about 1.3 GB more on a fresh system)
# Needs Debian 12 or a derivative (apt-get), root or sudo (a password is asked for once when
# there is a terminal), the network to the package archive, and disk: about 1 GB for the
# packages on a fresh system, then about 1 GB for the default build preset (1.6 GB for a
# sanitizer preset, 0.2 GB for the fuzz preset).
# apt's own output goes to build/setup.log, shown whole if a step fails.
# GLIMMO_SETUP_DRY_RUN=1 prints what it would run instead of running it.
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
"") web="" ;;
web) web=1 ;;
*)
    echo "usage: scripts/setup.sh [web]" >&2
    exit 2
    ;;
esac

PACKAGES=(
    g++
    cmake
    ninja-build
    pkg-config
    nlohmann-json3-dev
    libgtest-dev
    libgmock-dev
    libbenchmark-dev
    libcurl4-openssl-dev
    libcpp-httplib-dev
    libcairo2-dev
    libsdl2-dev
    libpng-dev
    libsdl2-ttf-dev
    # stb_dxt, which compresses large pictures to the blocks GL drivers sample.
    libstb-dev
    # DejaVu for body text, and the rounded display face for titles and buttons.
    fonts-dejavu-core
    fonts-comfortaa
    # A window for the tests with no display, and OpenGL drawn in software inside it.
    xvfb
    # xvfb-run needs it, and Xvfb only recommends it.
    xauth
    libgl1-mesa-dri
    # Real mouse clicks and key presses sent to the window in the tests.
    xdotool
    # The fuzz targets: clang, and its runtimes with libFuzzer and the sanitizers.
    clang
    libclang-rt-14-dev
)

# The web build's, each with the command that shows it is there: Node.js may come from another
# archive than Debian's, with npm inside its own nodejs package, and Debian's npm would conflict.
WEB_PACKAGES=(
    # The compiler, and the Node.js its optimiser runs on.
    emscripten:emcc
    # The browser the web build is tested in, and what installs its driver.
    chromium:chromium
    nodejs:node
    npm:npm
)

installed() {
    local status
    status=$(dpkg-query -W -f='${Status}' "$1" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]]
}

missing=()
for package in "${PACKAGES[@]}"; do
    installed "$package" || missing+=("$package")
done
if [[ -n "$web" ]]; then
    for entry in "${WEB_PACKAGES[@]}"; do
        package="${entry%%:*}"
        installed "$package" || command -v "${entry#*:}" >/dev/null 2>&1 || missing+=("$package")
    done
fi
[[ ${#missing[@]} -eq 0 ]] && exit 0

dry_run="${GLIMMO_SETUP_DRY_RUN:-}"
log=build/setup.log

echo "setup: missing: ${missing[*]}"
if ! command -v apt-get >/dev/null 2>&1; then
    echo "setup: installing them needs Debian or a derivative (apt-get); install them by hand and run again." >&2
    exit 1
fi
echo "setup: installing them needs root or sudo and the network to the package archive; on a fresh" \
    "system it takes 4 to 11 minutes and about 1 GB of disk"

# Who installs: root itself, sudo without a password, or sudo asking once on this terminal.
if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
elif command -v sudo >/dev/null 2>&1 && [[ -t 0 ]]; then
    echo "setup: sudo asks for your password once, to run apt-get"
    as_root=(sudo)
else
    echo "setup: installing needs root or sudo, and sudo here needs a password but there is no" \
        "terminal to ask on; install the packages by hand, or run this from a terminal." >&2
    exit 1
fi
# sudo drops the environment, so the setting travels as part of the command.
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q)

# Runs a step with its output in the log, or says what it would run.
run() {
    if [[ -n "$dry_run" ]]; then
        echo "setup: would run: $*"
        return 0
    fi
    "$@" >>"$log" 2>&1
}

fail() {
    echo "setup: $1 failed; its output ($log):" >&2
    cat "$log" >&2
    exit 1
}

if [[ -z "$dry_run" ]]; then
    mkdir -p build
    : >"$log"
fi
if [[ "${as_root[*]}" == "sudo" ]]; then
    run sudo -v || fail "asking sudo for the password"
fi
install=("${apt[@]}" install -y --no-install-recommends "${missing[@]}")
echo "setup: installing them (4 to 11 minutes)..."
if ! run "${install[@]}"; then
    # A fresh machine may have stale or empty package lists.
    echo "setup: updating the package lists first (about a minute)..."
    run "${apt[@]}" update || fail "updating the package lists"
    echo "setup: installing them again..."
    run "${install[@]}" || fail "installing the packages"
fi
echo "setup: done"
