#!/bin/sh
# Checks of the installed game: check_install.sh <case>
#
# Environment: KELDRO_BUILD_DIR (a built tree), KELDRO_SOURCE_DIR, CMAKE, CPACK.
# Exit status 77 means a tool the case needs is missing (CTest shows the case as skipped).
set -eu

case_name=${1:?usage: check_install.sh <case>}
build=${KELDRO_BUILD_DIR:?}
src=${KELDRO_SOURCE_DIR:?}
cmake=${CMAKE:-cmake}
cpack=${CPACK:-cpack}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/keldro-install.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
tmp=$(cd -P "$tmp" && pwd)

fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}
skip() {
    printf 'SKIP: %s\n' "$*"
    exit 77
}
need() {
    command -v "$1" >/dev/null 2>&1 || skip "$1 not found; install Debian's $2 to run this check"
}

icon_sizes="16 32 48 64 128 256"
app_id=io.github.keldro.Keldro

# Every file the install puts in place, relative to the prefix.
installed_files() {
    echo bin/keldro
    echo libexec/keldro/keldro
    echo share/keldro/hi.txt
    echo share/applications/keldro.desktop
    echo share/metainfo/$app_id.metainfo.xml
    for n in $icon_sizes; do echo "share/icons/hicolor/${n}x$n/apps/keldro.png"; done
}

install_into() {
    if ! "$cmake" --install "$build" --prefix "$1" >"$tmp/install.log" 2>&1; then
        cat "$tmp/install.log" >&2
        fail "cmake --install into $1 failed"
    fi
}

# A stand-in for the game: shows where it was started; its exit status must come back.
make_standin() {
    cat >"$1" <<'EOF'
#!/bin/sh
echo "cwd=$(pwd -P)"
exit 7
EOF
    chmod +x "$1"
}

# Runs the launcher $1 with the environment that follows; output in $tmp/out, $tmp/err, $status.
# Options to env (-u NAME) come before the assignments. The overrides are cleared first, so a
# developer's own settings do not leak into the checks.
run_launcher() {
    launcher=$1
    shift
    status=0
    env -u KELDRO_EXE -u KELDRO_DEFAULT_TABLE -u KELDRO_COMMAND "$@" "$launcher" \
        >"$tmp/out" 2>"$tmp/err" || status=$?
}

expect_ran_in() {
    [ "$status" -eq 7 ] || fail "launcher exited $status, not the stand-in's 7: $(cat "$tmp/err")"
    grep -qx "cwd=$1" "$tmp/out" || fail "game ran in '$(cat "$tmp/out")', expected $1"
}

case $case_name in
layout)
    # The installed tree as the desktop expects it, and its entries pointing at each other.
    prefix=$tmp/prefix
    install_into "$prefix"
    for f in $(installed_files); do
        [ -f "$prefix/$f" ] || fail "$f is not installed"
    done
    [ -x "$prefix/bin/keldro" ] || fail "bin/keldro is not executable"
    [ -x "$prefix/libexec/keldro/keldro" ] || fail "libexec/keldro/keldro is not executable"
    cmp -s "$prefix/bin/keldro" "$src/packaging/keldro-launcher" ||
        fail "bin/keldro is not the launcher"
    cmp -s "$prefix/share/keldro/hi.txt" "$src/resources/hi.txt" ||
        fail "share/keldro/hi.txt differs from resources/hi.txt"
    for n in $icon_sizes; do
        cmp -s "$prefix/share/icons/hicolor/${n}x$n/apps/keldro.png" \
            "$src/resources/icons/keldro-$n.png" || fail "the ${n}px icon is not keldro-$n.png"
    done
    desktop=$prefix/share/applications/keldro.desktop
    grep -qx 'Exec=keldro' "$desktop" || fail "the desktop entry does not run bin/keldro"
    grep -qx 'Icon=keldro' "$desktop" || fail "the desktop entry does not name the keldro icon"
    grep -q '<launchable type="desktop-id">keldro.desktop</launchable>' \
        "$prefix/share/metainfo/$app_id.metainfo.xml" ||
        fail "the metainfo does not launch keldro.desktop"
    actual=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
    expected=$(installed_files | sort)
    [ "$actual" = "$expected" ] ||
        fail "installed files differ from the list: $(printf '%s\n' "$actual" | tr '\n' ' ')"
    ;;

desktop-entry)
    need desktop-file-validate desktop-file-utils
    prefix=$tmp/prefix
    install_into "$prefix"
    out=$(desktop-file-validate "$prefix/share/applications/keldro.desktop" 2>&1) ||
        fail "desktop-file-validate: $out"
    [ -z "$out" ] || fail "desktop-file-validate warns: $out"
    ;;

metainfo)
    need appstreamcli appstream
    prefix=$tmp/prefix
    install_into "$prefix"
    appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" ||
        fail "appstreamcli validate failed"
    ;;

launcher-seeds-table)
    # A fresh data directory gets the installed default table, byte for byte.
    prefix=$tmp/prefix
    install_into "$prefix"
    make_standin "$tmp/game"
    run_launcher "$prefix/bin/keldro" KELDRO_EXE="$tmp/game" XDG_DATA_HOME="$tmp/data" \
        DISPLAY=:99
    expect_ran_in "$tmp/data/keldro"
    cmp -s "$tmp/data/keldro/hi.txt" "$src/resources/hi.txt" ||
        fail "hi.txt was not seeded from the default table"
    ;;

launcher-keeps-table)
    # A player's table is never replaced, also when it is empty or read-only.
    prefix=$tmp/prefix
    install_into "$prefix"
    make_standin "$tmp/game"
    for kind in scores empty readonly; do
        work=$tmp/$kind/keldro
        mkdir -p "$work"
        case $kind in
        scores) printf 'last,Ann\r\nAnn,30\r\n' >"$work/hi.txt" ;;
        empty) : >"$work/hi.txt" ;;
        readonly) printf 'Bob,12\r\n' >"$work/hi.txt" && chmod a-w "$work/hi.txt" ;;
        esac
        cp -p "$work/hi.txt" "$tmp/before"
        run_launcher "$prefix/bin/keldro" KELDRO_EXE="$tmp/game" XDG_DATA_HOME="$tmp/$kind" \
            DISPLAY=:99
        expect_ran_in "$work"
        cmp -s "$work/hi.txt" "$tmp/before" || fail "the $kind hi.txt was overwritten"
        [ ! -s "$tmp/err" ] || fail "launcher complained about the $kind table: $(cat "$tmp/err")"
        chmod u+w "$work/hi.txt"
    done
    ;;

launcher-display)
    # Any one of the three variables is enough; with none it explains and starts nothing.
    prefix=$tmp/prefix
    install_into "$prefix"
    make_standin "$tmp/game"
    for display in DISPLAY=:99 WAYLAND_DISPLAY=wayland-0 QT_QPA_PLATFORM=offscreen; do
        run_launcher "$prefix/bin/keldro" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
            KELDRO_EXE="$tmp/game" XDG_DATA_HOME="$tmp/data" "$display"
        expect_ran_in "$tmp/data/keldro"
    done
    run_launcher "$prefix/bin/keldro" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        KELDRO_EXE="$tmp/game" XDG_DATA_HOME="$tmp/none"
    [ "$status" -eq 1 ] || fail "without a display the launcher exited $status, not 1"
    [ ! -s "$tmp/out" ] || fail "the game was started without a display: $(cat "$tmp/out")"
    grep -q 'no display' "$tmp/err" || fail "no plain 'no display' message: $(cat "$tmp/err")"
    grep -q 'xvfb-run -a' "$tmp/err" || fail "the message does not show xvfb-run"
    grep -q 'xvfb' "$tmp/err" || fail "the message does not name the package xvfb"
    # Installed on the PATH, the message shows the plain name; a build tree names its command.
    run_launcher "$prefix/bin/keldro" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        PATH="$prefix/bin:$PATH" KELDRO_EXE="$tmp/game" XDG_DATA_HOME="$tmp/none"
    grep -qx '    xvfb-run -a keldro' "$tmp/err" ||
        fail "not 'xvfb-run -a keldro': $(cat "$tmp/err")"
    run_launcher "$prefix/bin/keldro" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        KELDRO_COMMAND="bash scripts/play" KELDRO_EXE="$tmp/game" XDG_DATA_HOME="$tmp/none"
    grep -qx '    xvfb-run -a bash scripts/play' "$tmp/err" ||
        fail "KELDRO_COMMAND is not shown: $(cat "$tmp/err")"
    ;;

launcher-data-home)
    # The working directory follows XDG_DATA_HOME, and HOME when it is unset or relative.
    prefix=$tmp/prefix
    install_into "$prefix"
    make_standin "$tmp/game"
    mkdir -p "$tmp/home"
    for how in absolute unset relative; do
        expected=$tmp/home/.local/share/keldro
        case $how in
        absolute) set -- XDG_DATA_HOME="$tmp/xdg" && expected=$tmp/xdg/keldro ;;
        unset) set -- -u XDG_DATA_HOME ;;
        relative) set -- XDG_DATA_HOME=relative/dir ;;
        esac
        run_launcher "$prefix/bin/keldro" "$@" HOME="$tmp/home" KELDRO_EXE="$tmp/game" DISPLAY=:99
        expect_ran_in "$expected"
        [ -f "$expected/hi.txt" ] || fail "no hi.txt seeded in $expected"
        rm -rf "$tmp/xdg" "$tmp/home/.local"
    done
    ;;

launcher-defaults)
    # Without overrides the launcher finds the game and the table beside itself, also when it
    # is reached through a symbolic link.
    prefix=$tmp/prefix
    install_into "$prefix"
    tree=$tmp/tree
    mkdir -p "$tree/bin" "$tree/libexec/keldro" "$tree/share/keldro" "$tmp/links"
    cp "$prefix/bin/keldro" "$tree/bin/keldro"
    make_standin "$tree/libexec/keldro/keldro"
    printf 'last,Tree\r\nTree,5\r\n' >"$tree/share/keldro/hi.txt"
    ln -s "$tree/bin/keldro" "$tmp/links/keldro"
    run_launcher "$tmp/links/keldro" XDG_DATA_HOME="$tmp/data" DISPLAY=:99
    expect_ran_in "$tmp/data/keldro"
    cmp -s "$tmp/data/keldro/hi.txt" "$tree/share/keldro/hi.txt" ||
        fail "hi.txt was not seeded from the table beside the launcher"
    ;;

launcher-overrides)
    # The build tree's way in: KELDRO_EXE and KELDRO_DEFAULT_TABLE name the files to use.
    make_standin "$tmp/game"
    printf 'last,Env\r\nEnv,1\r\n' >"$tmp/table.txt"
    run_launcher "$src/packaging/keldro-launcher" KELDRO_EXE="$tmp/game" \
        KELDRO_DEFAULT_TABLE="$tmp/table.txt" XDG_DATA_HOME="$tmp/data" DISPLAY=:99
    expect_ran_in "$tmp/data/keldro"
    cmp -s "$tmp/data/keldro/hi.txt" "$tmp/table.txt" ||
        fail "hi.txt was not seeded from KELDRO_DEFAULT_TABLE"
    run_launcher "$src/packaging/keldro-launcher" KELDRO_EXE="$tmp/missing" \
        XDG_DATA_HOME="$tmp/data" DISPLAY=:99
    [ "$status" -eq 1 ] || fail "a missing game exited $status, not 1"
    grep -q "$tmp/missing" "$tmp/err" || fail "the message does not name the missing program"
    ;;

installed-game-starts)
    # The installed program links and keeps running (headless) when started by the launcher.
    prefix=$tmp/prefix
    install_into "$prefix"
    status=0
    env -u KELDRO_EXE -u KELDRO_DEFAULT_TABLE XDG_DATA_HOME="$tmp/data" \
        QT_QPA_PLATFORM=offscreen timeout 5 "$prefix/bin/keldro" >"$tmp/out" 2>&1 || status=$?
    [ "$status" -eq 124 ] || fail "the installed game ended with $status: $(cat "$tmp/out")"
    cmp -s "$tmp/data/keldro/hi.txt" "$src/resources/hi.txt" ||
        fail "hi.txt was not seeded for the installed game"
    ;;

package)
    # The Debian package holds the installed files, with Depends computed from the libraries.
    need dpkg-deb dpkg
    need dpkg-shlibdeps dpkg-dev
    [ -f "$build/CPackConfig.cmake" ] || fail "no CPackConfig.cmake in $build"
    if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1
    then
        cat "$tmp/cpack.log" >&2
        fail "cpack -G DEB failed"
    fi
    set -- "$tmp"/pkg/*.deb
    if [ "$#" -ne 1 ] || [ ! -f "$1" ]; then fail "cpack made no single .deb: $*"; fi
    deb=$1
    dpkg-deb -c "$deb" >"$tmp/contents"
    for f in $(installed_files); do
        grep -q " \./usr/$f\$" "$tmp/contents" || fail "the package lacks /usr/$f"
    done
    grep -q '^-rwxr-xr-x .* \./usr/bin/keldro$' "$tmp/contents" ||
        fail "/usr/bin/keldro is not executable in the package"
    [ "$(dpkg-deb -f "$deb" Package)" = keldro ] || fail "package name is not keldro"
    [ "$(dpkg-deb -f "$deb" Version)" = 1.0 ] || fail "version is not 1.0"
    [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
    [ "$(dpkg-deb -f "$deb" Maintainer)" = "Keldro developers" ] || fail "wrong maintainer"
    depends=$(dpkg-deb -f "$deb" Depends)
    printf '%s\n' "$depends" | grep -q 'libqt6widgets6' ||
        fail "Depends was not computed from the executable's libraries: '$depends'"
    printf '%s\n' "$depends" | grep -q 'libc6' || fail "Depends lacks libc6: '$depends'"
    printf '%s\n' "$depends" | grep -q 'qt6-qpa-plugins' ||
        fail "Depends lacks the Qt platform plugins: '$depends'"
    ;;

*)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
