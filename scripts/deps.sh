# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# The Debian packages each command needs, and the one helper that installs them (with sudo when
# not root). Sourced by the commands; also runs on its own:
#   bash scripts/deps.sh game|test|bench...   installs those lists
# tests/setup checks the lists against debian/control.

# What building and starting the game needs; installed without what these only recommend, so
# Qt's platform plug-ins (a recommendation of Qt's GUI library) are named here. Qt Multimedia
# plays the sounds. lupdate and lrelease (qt6-l10n-tools, with qt6-tools-dev's CMake files) build
# the catalogues into the game; Qt's own catalogues (qt6-translations-l10n) word its buttons in
# the player's language.
GAME_PACKAGES=(g++ make cmake qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libgl-dev
               qt6-qpa-plugins qt6-l10n-tools qt6-tools-dev qt6-translations-l10n
               fonts-dejavu-core)
# The whole suite on top of the game's: GoogleTest, a virtual display and the
# tools that drive it, the accessibility bus, clang for the sanitizers and libFuzzer, mingw,
# Wine and its fonts, NSIS, zip and Ninja for the Windows build, Debian's packaging tools,
# debootstrap for a fresh machine, Orca and a window manager for the screen reader's game,
# espeak-ng, which times what the game says, speech-dispatcher with its espeak-ng module and
# PulseAudio's null sink, through which Orca speaks in the game played by ear, strace and acl
# for the score file's injected faults and access lists, Python, which reads the results, and
# tesseract, which reads the Windows game's texts back from the screen;
# Noto Sans stands in for Windows' Segoe UI in the texts' fit.
TEST_PACKAGES=(googletest libgtest-dev xvfb xauth xdotool x11-utils imagemagick fonts-noto-core
               dbus-x11 at-spi2-core python3-pyatspi
               clang libclang-rt-14-dev desktop-file-utils appstream dpkg-dev file
               g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 wine fonts-wine
               nsis zip unzip ninja-build
               debhelper lintian man-db debootstrap orca openbox espeak-ng python3 strace acl
               speech-dispatcher speech-dispatcher-espeak-ng pulseaudio pulseaudio-utils
               tesseract-ocr tesseract-ocr-eng)
# Building the Debian package, before the build dependencies debian/control lists.
PACKAGING_PACKAGES=(dpkg-dev debhelper)
# The benchmarks on top of the game's.
BENCH_PACKAGES=(xvfb xauth xdotool valgrind libx11-dev libxdamage-dev)
# The name the benchmarks and older callers know the game's list by.
BUILD_PACKAGES=("${GAME_PACKAGES[@]}")

# Runs apt-get as root: itself when root, through sudo otherwise. Other installs may be running
# at the same time, so it waits for dpkg's lock rather than failing at once.
run_apt_get() {
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            echo "Installing Debian packages needs root, and sudo is not available; as root run:" >&2
            echo "    apt-get $*" >&2
            return 1
        fi
        sudo=(sudo)
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=900 "$@"
}

# apt-get update; the package lists' lock is not covered by the timeout above, so it retries.
update_package_lists() {
    local try
    for try in 1 2 3 4 5 6; do
        run_apt_get update && return 0
        [ "$try" -lt 6 ] && sleep 10
    done
    return 1
}

# Installs the Debian packages given as arguments when any of them is missing; with
# --no-recommends first, without the packages they only recommend.
install_packages() {
    local missing=() options=()
    local pkg
    if [ "${1:-}" = --no-recommends ]; then
        options=(--no-install-recommends)
        shift
    fi
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    update_package_lists && run_apt_get install -y "${options[@]}" "${missing[@]}"
}

# Installs the build dependencies debian/control lists, when any is missing.
install_build_dependencies() {  # source folder
    if command -v dpkg-checkbuilddeps >/dev/null &&
        (cd "$1" && dpkg-checkbuilddeps >/dev/null 2>&1); then
        return 0
    fi
    update_package_lists && run_apt_get build-dep -y "$1"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    packages=() options=(--no-recommends)
    for list in "$@"; do
        case $list in
        game) packages+=("${GAME_PACKAGES[@]}") ;;
        test)
            packages+=("${GAME_PACKAGES[@]}" "${TEST_PACKAGES[@]}")
            options=()
            ;;
        bench) packages+=("${GAME_PACKAGES[@]}" "${BENCH_PACKAGES[@]}") ;;
        *)
            echo "usage: bash scripts/deps.sh game|test|bench..." >&2
            exit 2
            ;;
        esac
    done
    [ ${#packages[@]} -gt 0 ] || { echo "usage: bash scripts/deps.sh game|test|bench..." >&2; exit 2; }
    install_packages "${options[@]}" "${packages[@]}"
fi
