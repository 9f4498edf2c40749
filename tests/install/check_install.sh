#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# Checks of the installed game: check_install.sh <case>
#
# Environment: KELDRO_BUILD_DIR (a built tree), KELDRO_SOURCE_DIR, CMAKE, KELDRO_VERSION,
# KELDRO_ICON_SIZES (the icon's sizes, blank-separated), and
# the tree's install folders KELDRO_INSTALL_BINDIR, KELDRO_INSTALL_PROGRAMDIR,
# KELDRO_INSTALL_DATADIR (relative to the prefix) and the menu entry's KELDRO_DESKTOP_EXEC.
# Exit status 77 means a tool the case needs is missing (CTest shows the case as skipped).
set -eu

case_name=${1:?usage: check_install.sh <case>}
build=${KELDRO_BUILD_DIR:?}
src=${KELDRO_SOURCE_DIR:?}
cmake=${CMAKE:-cmake}
version=${KELDRO_VERSION:?}
bindir=${KELDRO_INSTALL_BINDIR:?}
programdir=${KELDRO_INSTALL_PROGRAMDIR:?}
datadir=${KELDRO_INSTALL_DATADIR:?}
desktop_exec=${KELDRO_DESKTOP_EXEC:?}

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

icon_sizes=${KELDRO_ICON_SIZES:?}
app_id=io.github.keldro.Keldro

# Every file the install puts in place, relative to the prefix.
installed_files() {
    echo "$bindir/keldro"
    echo "$programdir/keldro"
    echo "$programdir/keldro-sound.so"
    echo "$datadir/hi.txt"
    echo share/applications/keldro.desktop
    echo share/metainfo/$app_id.metainfo.xml
    echo share/man/man6/keldro.6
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
    [ -x "$prefix/$bindir/keldro" ] || fail "$bindir/keldro is not executable"
    [ -x "$prefix/$programdir/keldro" ] || fail "$programdir/keldro is not executable"
    cmp -s "$prefix/$bindir/keldro" "$build/keldro-launcher" ||
        fail "$bindir/keldro is not the launcher"
    cmp -s "$prefix/$datadir/hi.txt" "$src/resources/hi.txt" ||
        fail "$datadir/hi.txt differs from resources/hi.txt"
    for n in $icon_sizes; do
        cmp -s "$prefix/share/icons/hicolor/${n}x$n/apps/keldro.png" \
            "$src/resources/icons/keldro-$n.png" || fail "the ${n}px icon is not keldro-$n.png"
    done
    desktop=$prefix/share/applications/keldro.desktop
    grep -qxF "Exec=$desktop_exec" "$desktop" ||
        fail "the desktop entry does not run $desktop_exec: $(grep '^Exec' "$desktop")"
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
    # The menus show it in the game's languages, as the game itself speaks them.
    for key in 'Name[de]' 'Name[fr]' 'Comment[de]' 'Comment[fr]' 'GenericName[de]' \
        'GenericName[fr]'; do
        awk -v k="$key=" 'index($0, k) == 1 && length($0) > length(k) { found = 1 }
            END { exit !found }' "$prefix/share/applications/keldro.desktop" ||
            fail "the desktop entry has no $key"
    done
    ;;

metainfo)
    need appstreamcli appstream
    prefix=$tmp/prefix
    install_into "$prefix"
    appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" ||
        fail "appstreamcli validate failed"
    # A software centre in German or French shows the summary and description in it.
    for lang in de fr; do
        for tag in summary p; do
            grep -q "<$tag xml:lang=\"$lang\">" "$prefix/share/metainfo/$app_id.metainfo.xml" ||
                fail "the AppStream file has no $tag in $lang"
        done
    done
    ;;

launcher-seeds-table)
    # A fresh data directory gets the installed default table, byte for byte.
    prefix=$tmp/prefix
    install_into "$prefix"
    make_standin "$tmp/game"
    # Under Debian's umask for user-private groups, too, the folder is the player's alone: the
    # game follows a link to the table only in a folder nobody else may write.
    saved_umask=$(umask)
    umask 002
    run_launcher "$prefix/$bindir/keldro" KELDRO_EXE="$tmp/game" XDG_DATA_HOME="$tmp/data" \
        DISPLAY=:99
    umask "$saved_umask"
    expect_ran_in "$tmp/data/keldro"
    cmp -s "$tmp/data/keldro/hi.txt" "$src/resources/hi.txt" ||
        fail "hi.txt was not seeded from the default table"
    mode=$(stat -c %a "$tmp/data/keldro")
    [ "$mode" = 700 ] || fail "the launcher made its folder $mode under umask 002, not 700"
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
        run_launcher "$prefix/$bindir/keldro" KELDRO_EXE="$tmp/game" XDG_DATA_HOME="$tmp/$kind" \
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
        run_launcher "$prefix/$bindir/keldro" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
            KELDRO_EXE="$tmp/game" XDG_DATA_HOME="$tmp/data" "$display"
        expect_ran_in "$tmp/data/keldro"
    done
    run_launcher "$prefix/$bindir/keldro" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        KELDRO_EXE="$tmp/game" XDG_DATA_HOME="$tmp/none"
    [ "$status" -eq 1 ] || fail "without a display the launcher exited $status, not 1"
    [ ! -s "$tmp/out" ] || fail "the game was started without a display: $(cat "$tmp/out")"
    grep -q 'no display' "$tmp/err" || fail "no plain 'no display' message: $(cat "$tmp/err")"
    grep -q 'xvfb-run -a' "$tmp/err" || fail "the message does not show xvfb-run"
    grep -q 'xvfb' "$tmp/err" || fail "the message does not name the package xvfb"
    # The install command as this user can type it: sudo only where one is not root.
    if [ "$(id -u)" -eq 0 ]; then
        hint='(xvfb-run comes with the package xvfb: apt-get install xvfb)'
    else
        hint='(xvfb-run comes with the package xvfb: sudo apt-get install xvfb)'
    fi
    grep -qxF "$hint" "$tmp/err" || fail "not '$hint': $(cat "$tmp/err")"
    # Installed on the PATH, the message shows the plain name; a build tree names its command.
    run_launcher "$prefix/$bindir/keldro" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
        PATH="$prefix/$bindir:$PATH" KELDRO_EXE="$tmp/game" XDG_DATA_HOME="$tmp/none"
    grep -qx '    xvfb-run -a keldro' "$tmp/err" ||
        fail "not 'xvfb-run -a keldro': $(cat "$tmp/err")"
    run_launcher "$prefix/$bindir/keldro" -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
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
        run_launcher "$prefix/$bindir/keldro" "$@" HOME="$tmp/home" KELDRO_EXE="$tmp/game" DISPLAY=:99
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
    mkdir -p "$tree/$bindir" "$tree/$programdir" "$tree/$datadir" "$tmp/links"
    cp "$prefix/$bindir/keldro" "$tree/$bindir/keldro"
    make_standin "$tree/$programdir/keldro"
    printf 'last,Tree\r\nTree,5\r\n' >"$tree/$datadir/hi.txt"
    ln -s "$tree/$bindir/keldro" "$tmp/links/keldro"
    run_launcher "$tmp/links/keldro" XDG_DATA_HOME="$tmp/data" DISPLAY=:99
    expect_ran_in "$tmp/data/keldro"
    cmp -s "$tmp/data/keldro/hi.txt" "$tree/$datadir/hi.txt" ||
        fail "hi.txt was not seeded from the table beside the launcher"
    ;;

launcher-overrides)
    # The build tree's way in: KELDRO_EXE and KELDRO_DEFAULT_TABLE name the files to use.
    make_standin "$tmp/game"
    printf 'last,Env\r\nEnv,1\r\n' >"$tmp/table.txt"
    run_launcher "$build/keldro-launcher" KELDRO_EXE="$tmp/game" \
        KELDRO_DEFAULT_TABLE="$tmp/table.txt" XDG_DATA_HOME="$tmp/data" DISPLAY=:99
    expect_ran_in "$tmp/data/keldro"
    cmp -s "$tmp/data/keldro/hi.txt" "$tmp/table.txt" ||
        fail "hi.txt was not seeded from KELDRO_DEFAULT_TABLE"
    run_launcher "$build/keldro-launcher" KELDRO_EXE="$tmp/missing" \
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
        QT_QPA_PLATFORM=offscreen timeout 5 "$prefix/$bindir/keldro" >"$tmp/out" 2>&1 || status=$?
    [ "$status" -eq 124 ] || fail "the installed game ended with $status: $(cat "$tmp/out")"
    cmp -s "$tmp/data/keldro/hi.txt" "$src/resources/hi.txt" ||
        fail "hi.txt was not seeded for the installed game"
    ;;

launcher-options)
    # The two options answer without a display and start nothing; anything else is refused
    # with one line and status 2, and the game never sees an argument.
    make_standin "$tmp/game"
    while IFS='#' read -r args code out err; do
        eval "set -- $args"
        status=0
        env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM KELDRO_EXE="$tmp/game" \
            XDG_DATA_HOME="$tmp/data" "$build/keldro-launcher" "$@" >"$tmp/out" 2>"$tmp/err" ||
            status=$?
        what="keldro $args"
        [ "$status" -eq "$code" ] || fail "$what exited $status, not $code: $(cat "$tmp/err")"
        [ ! -e "$tmp/data" ] || fail "$what made the data directory"
        grep -q 'cwd=' "$tmp/out" && fail "$what started the game"
        if [ -n "$out" ]; then
            head -n 1 "$tmp/out" | grep -qx -- "$out" ||
                fail "$what: first line '$(head -n 1 "$tmp/out")', expected '$out'"
        else
            [ ! -s "$tmp/out" ] || fail "$what wrote to standard output: $(cat "$tmp/out")"
        fi
        if [ -n "$err" ]; then
            [ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "$what: not one line of error: $(cat "$tmp/err")"
            grep -qx -- "$err" "$tmp/err" || fail "$what: error '$(cat "$tmp/err")', expected '$err'"
        else
            [ ! -s "$tmp/err" ] || fail "$what wrote an error: $(cat "$tmp/err")"
        fi
    done <<EOF
--help#0#Usage: keldro \[--help | --version\]#
--version#0#keldro $version#
--version --help#0#keldro $version#
--help --version#0#Usage: keldro .*#
--help --bogus#2##keldro: unknown option '--bogus'; try 'keldro --help'
--bogus#2##keldro: unknown option '--bogus'; try 'keldro --help'
-h#2##keldro: unknown option '-h'; try 'keldro --help'
--help=yes#2##keldro: unknown option '--help=yes'; try 'keldro --help'
--#2##keldro: unknown option '--'; try 'keldro --help'
hi.txt#2##keldro: unexpected argument 'hi.txt'; try 'keldro --help'
''#2##keldro: unexpected argument ''; try 'keldro --help'
EOF
    # With a display too, an argument is refused rather than handed to the game.
    status=0
    env DISPLAY=:99 KELDRO_EXE="$tmp/game" XDG_DATA_HOME="$tmp/data" \
        "$build/keldro-launcher" extra >"$tmp/out" 2>"$tmp/err" || status=$?
    [ "$status" -eq 2 ] || fail "an argument with a display exited $status, not 2"
    [ ! -s "$tmp/out" ] || fail "the game was started with an argument: $(cat "$tmp/out")"
    # The help lists each option the manual page describes, and no other.
    help_options=$(KELDRO_EXE="$tmp/game" "$build/keldro-launcher" --help |
        sed -n 's/^  \(--[a-z-]*\).*/\1/p' | sort | tr '\n' ' ')
    page_options=$(sed -n '/^\.SH OPTIONS/,/^\.SH /s/^\.B \\-\\-\([a-z-]*\)$/--\1/p' \
        "$src/packaging/keldro.6.in" | sort | tr '\n' ' ')
    [ "$help_options" = "$page_options" ] ||
        fail "--help lists '$help_options', the manual page '$page_options'"
    ;;

manual-page)
    # The page formats without a warning and says what it must: the keys, hi.txt, the options.
    need man man-db
    prefix=$tmp/prefix
    install_into "$prefix"
    page=$prefix/share/man/man6/keldro.6
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man --warnings: $warnings"
    LC_ALL=C.UTF-8 MANWIDTH=200 man -E UTF-8 -l "$page" 2>/dev/null | col -b >"$tmp/page.txt"
    for text in 'keldro - puzzle game' 'HOW TO PLAY' 'Keys' '1, 2, 3, 4' 'Ctrl+N' 'Ctrl+Q' 'F2' \
        'F5' 'With a screen reader' 'OPTIONS' '--help' \
        '--version' '$XDG_DATA_HOME/keldro/hi.txt' '~/.local/share/keldro' \
        "$(cd "$prefix" && pwd)/$datadir/hi.txt" "Keldro $version"; do
        grep -qF -- "$text" "$tmp/page.txt" || fail "the manual page does not show '$text'"
    done
    ;;

*)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
