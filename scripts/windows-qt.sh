# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# Qt for Windows, cross-built once from Debian's own source package of qtbase with Debian's
# mingw-w64 against the host's Qt tools (moc, uic, rcc), and kept in a cache folder named by its
# version. Sourced by the Windows packaging and test scripts.
#   windows_qt || exit 1    sets WINDOWS_QT to the installed prefix; builds it when missing.
# Only what the game, its tests and its benchmark load is built: Core, Gui, Widgets, Test, the
# windows and offscreen platforms (the latter needs the bundled FreeType), the Vista style and
# the .ico reader.

windows_qt_version() {
    # The host's tools must be the same version as the libraries they generate code for.
    dpkg-query -W -f '${source:Upstream-Version}' qt6-base-dev 2>/dev/null | sed 's/+.*//'
}

windows_qt() {
    local version deb_version cache work jobs start log status recipe
    version=$(windows_qt_version)
    [ -n "$version" ] || { echo "qt6-base-dev is not installed" >&2; return 1; }
    deb_version=$(dpkg-query -W -f '${source:Version}' qt6-base-dev)
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/keldro
    WINDOWS_QT=$cache/qt-$version-mingw-w64-x86_64
    # The stamp is written last, and names the recipe: a folder without it is an interrupted
    # build, and one with another recipe was configured otherwise; either is made again.
    recipe=$(declare -f _windows_qt_source _windows_qt_build | sha256sum | cut -c1-16)
    [ "$(cat "$WINDOWS_QT/.keldro-complete" 2>/dev/null)" = "$recipe" ] && return 0

    mkdir -p "$cache" || return 1
    # Two scripts started at once must not build into the same folder.
    exec 8>"$cache/.qt-$version-mingw-w64-x86_64.lock"
    flock 8
    if [ "$(cat "$WINDOWS_QT/.keldro-complete" 2>/dev/null)" = "$recipe" ]; then
        exec 8>&-
        return 0
    fi
    rm -rf "$WINDOWS_QT"
    jobs=${KELDRO_QT_JOBS:-$(nproc)}
    start=$(date +%s)
    work=$(mktemp -d "$cache/qt-build.XXXXXX") || return 1
    log=$work/build.log
    echo "Building Qt $version for Windows in $WINDOWS_QT (once; log in $log)"
    (
        set -e
        _windows_qt_source "$work" "$deb_version"
        _windows_qt_build "$work" "$jobs"
    ) >"$log" 2>&1
    status=$?
    if [ "$status" -ne 0 ]; then
        tail -n 40 "$log" >&2
        echo "Qt for Windows failed to build; the log is $log" >&2
        exec 8>&-
        return 1
    fi
    echo "$recipe" >"$WINDOWS_QT/.keldro-complete"
    rm -rf "$work"
    echo "Qt $version for Windows built in $(($(date +%s) - start)) s"
    exec 8>&-
}

# Fetches and unpacks Debian's source package into $1/src, through a source list of its own so
# that the machine's apt set-up is left as it is.
_windows_qt_source() {
    local work=$1 deb_version=$2 apt=$1/apt
    mkdir -p "$apt/lists/partial" "$apt/parts" "$work/src"
    # The machine's own lists name the same archive with the same key; this line must match it.
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
        "http://deb.debian.org/debian bookworm main" >"$apt/sources.list"
    local opts=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/parts"
                -o Dir::State::Lists="$apt/lists" -o APT::Sandbox::User=root)
    apt-get "${opts[@]}" update -q
    cd "$work/src"
    apt-get "${opts[@]}" source -q "qt6-base=$deb_version" || apt-get "${opts[@]}" source -q qt6-base
}

_windows_qt_build() {
    local work=$1 jobs=$2 src
    src=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1)
    [ -n "$src" ]
    local toolchain=$work/toolchain.cmake
    cat >"$toolchain" <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
list(APPEND CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
    # Debian's tarball has no wintab headers: no tablets. The dynamic OpenGL features go only with
    # the input. No system libraries of the build machine may leak into the Windows build.
    cmake -S "$src" -B "$work/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_HOST_PATH=/usr \
        -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$WINDOWS_QT" \
        -DBUILD_SHARED_LIBS=ON \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DQT_GENERATE_SBOM=OFF \
        -DINPUT_opengl=no -DFEATURE_opengl=OFF \
        -DFEATURE_tabletevent=OFF -DFEATURE_wintab=OFF \
        -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF \
        -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_xml=OFF -DFEATURE_dbus=OFF \
        -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF \
        -DFEATURE_fontconfig=OFF \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
        -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_freetype=OFF \
        -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_textmarkdownreader=OFF \
        -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF \
        -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_zstd=OFF \
        -DFEATURE_sql_sqlite=OFF -DFEATURE_vulkan=OFF -DFEATURE_imageformatplugin=ON
    cmake --build "$work/build" --parallel "$jobs"
    cmake --install "$work/build"
}
