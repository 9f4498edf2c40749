#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# Makes the installer of a staged Windows folder with Debian's NSIS: the uninstaller's list of
# exactly what is installed, the launcher that waits for the uninstaller, then keldro.nsi. Used by scripts/package-windows, and by the
# installer's test for an older version to upgrade from.
#   make-installer.sh STAGE VERSION OUTFILE ICON [makensis option...]
set -euo pipefail
stage=$1 version=$2 outfile=$3 icon=$4
shift 4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# The uninstaller removes exactly what was installed, deepest first.
list=$(dirname "$stage")/uninstall-$(basename "$stage").nsh
{
    (cd "$stage" && find . -type f | sort) | sed 's|^\./||; s|/|\\|g; s|.*|  Delete "$INSTDIR\\&"|'
    (cd "$stage" && find . -mindepth 1 -type d | sort -r) |
        sed 's|^\./||; s|/|\\|g; s|.*|  RMDir "$INSTDIR\\&"|'
} >"$list"
# uninstall.exe, which waits for the uninstaller and ends with its exit code.
launcher=$(dirname "$stage")/uninstall-$(basename "$stage").exe
makensis -V2 -NOCD -INPUTCHARSET UTF8 "$@" -DVERSION="$version" -DOUTFILE="$launcher" -DICON="$icon" \
    "$here/uninstall-launcher.nsi"
makensis -V2 -NOCD -INPUTCHARSET UTF8 "$@" -DVERSION="$version" -DSTAGE="$stage" -DSTAGE_LIST="$list" \
    -DLAUNCHER="$launcher" -DOUTFILE="$outfile" -DICON="$icon" "$here/keldro.nsi"
