#!/usr/bin/env bash
# Installs the system packages the project builds and tests with. Quick when all are present.
set -euo pipefail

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
    libsdl2-image-dev
    libsdl2-ttf-dev
    fonts-dejavu-core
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

missing=()
for package in "${PACKAGES[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
    as_root=(sudo -n)
else
    echo "setup: these packages are missing: ${missing[*]}" >&2
    echo "setup: installing them needs root or password-less sudo; install them by hand and run again." >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if ! "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; then
    # A fresh machine may have stale or empty package lists.
    "${as_root[@]}" apt-get update -q
    "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
