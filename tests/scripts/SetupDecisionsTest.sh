#!/usr/bin/env bash
# What scripts/setup.sh decides to run for each kind of user, without root and without
# installing anything: its dry run, with id, sudo, dpkg-query and apt-get stood in for on a
# PATH of their own.
#   tests/scripts/SetupDecisionsTest.sh SETUP_SCRIPT
set -euo pipefail
setup="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/repo/scripts" "$work/bin"
cp "$setup" "$work/repo/scripts/setup.sh"
for tool in dirname mkdir cat env; do
    ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
# Every package is missing unless ALL_INSTALLED is set, and then those in NOT_INSTALLED are.
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
eval "package=\${$#}"
case " $NOT_INSTALLED " in *" $package "*) exit 0 ;; esac
[ -n "$ALL_INSTALLED" ] && printf 'install ok installed'
exit 0
STUB
cat >"$work/bin/id" <<'STUB'
#!/bin/sh
echo "$FAKE_UID"
STUB
# FAKE_SUDO: "nopasswd" lets `sudo -n` through, "passwd" does not; "none" leaves sudo out.
cat >"$work/bin/sudo" <<'STUB'
#!/bin/sh
if [ "$1" = "-n" ]; then [ "$FAKE_SUDO" = "nopasswd" ]; exit $?; fi
exit 0
STUB
printf '#!/bin/sh\nexit 0\n' >"$work/bin/apt-get"
# The stubs only: a chmod through the links would reach the system's own tools.
chmod +x "$work/bin/dpkg-query" "$work/bin/id" "$work/bin/sudo" "$work/bin/apt-get"

failures=0
# check NAME EXPECTED_EXIT PATTERN... -- runs the dry run as the environment says and expects
# each pattern (a fixed string) in its output, or not in it when it starts with "!".
check() {
    local name="$1" expected="$2"
    shift 2
    local output status=0
    output="$(run_setup 2>&1)" || status=$?
    if [[ "$status" != "$expected" ]]; then
        echo "FAIL $name: exit $status, not $expected"$'\n'"$output"
        failures=$((failures + 1))
        return
    fi
    for pattern in "$@"; do
        if [[ "$pattern" == !* ]]; then
            if [[ "$output" == *"${pattern#!}"* ]]; then
                echo "FAIL $name: \"${pattern#!}\" in"$'\n'"$output"
                failures=$((failures + 1))
            fi
        elif [[ "$output" != *"$pattern"* ]]; then
            echo "FAIL $name: no \"$pattern\" in"$'\n'"$output"
            failures=$((failures + 1))
        fi
    done
    echo "ok   $name"
}

bash_path="$(command -v bash)"
# SETUP_ARGS: the arguments setup.sh is given.
without_terminal() {
    env -i PATH="$work/bin" GLIMMO_SETUP_DRY_RUN=1 FAKE_UID="$FAKE_UID" FAKE_SUDO="$FAKE_SUDO" \
        ALL_INSTALLED="${ALL_INSTALLED:-}" NOT_INSTALLED="${NOT_INSTALLED:-}" \
        "$bash_path" "$work/repo/scripts/setup.sh" ${SETUP_ARGS:-} </dev/null
}
with_terminal() {
    local command
    printf -v command '%q ' env -i PATH="$work/bin" GLIMMO_SETUP_DRY_RUN=1 FAKE_UID="$FAKE_UID" \
        FAKE_SUDO="$FAKE_SUDO" ALL_INSTALLED= "$bash_path" "$work/repo/scripts/setup.sh"
    script -qec "$command" /dev/null
}

run_setup() { without_terminal; }
FAKE_UID=0 FAKE_SUDO=none ALL_INSTALLED=1
check "nothing missing" 0 "!missing"
ALL_INSTALLED=
FAKE_UID=0
check "root" 0 "missing: g++ cmake" \
    "would run: env DEBIAN_FRONTEND=noninteractive apt-get -q install -y --no-install-recommends g++"
FAKE_UID=1000 FAKE_SUDO=nopasswd
check "sudo without a password" 0 \
    "would run: sudo -n env DEBIAN_FRONTEND=noninteractive apt-get -q install -y"
FAKE_SUDO=passwd
check "sudo with a password and no terminal" 1 "no terminal to ask on"
run_setup() { with_terminal; }
check "sudo with a password on a terminal" 0 "sudo asks for your password once" \
    "would run: sudo -v" "would run: sudo env DEBIAN_FRONTEND=noninteractive apt-get -q install -y"
rm "$work/bin/sudo"
run_setup() { without_terminal; }
check "neither root nor sudo" 1 "installing needs root or sudo"

# The web build's needs come only when asked for, and count as there when their command is.
FAKE_UID=0 FAKE_SUDO=none ALL_INSTALLED=1 NOT_INSTALLED="emscripten chromium nodejs npm"
check "web needs not asked for" 0 "!missing"
SETUP_ARGS=web
check "web, nothing of it there" 0 "missing: emscripten chromium nodejs npm"$'\n' \
    "would run: env DEBIAN_FRONTEND=noninteractive apt-get -q install -y --no-install-recommends emscripten chromium nodejs npm"$'\n'
printf '#!/bin/sh\nexit 0\n' >"$work/bin/node"
cp "$work/bin/node" "$work/bin/npm"
chmod +x "$work/bin/node" "$work/bin/npm"
check "web, with Node.js and npm from another archive" 0 "missing: emscripten chromium"$'\n'
NOT_INSTALLED=""
check "web, all there" 0 "!missing"
ALL_INSTALLED="" NOT_INSTALLED=""
check "web on a fresh system" 0 "missing: g++ cmake" "libclang-rt-14-dev emscripten chromium"$'\n'
SETUP_ARGS=desktop
check "an unknown argument" 2 "usage: scripts/setup.sh [web]"

[[ "$failures" -eq 0 ]]
