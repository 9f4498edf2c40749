# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# cmake -DVERSION=<project version> -DSOURCE=<source tree> -P versions_agree.cmake
# The files that name the version and cannot be made from project(): the AppStream release that
# software centres show and the Debian package's version must both be the project's.
set(problems "")

file(READ "${SOURCE}/packaging/io.github.keldro.Keldro.metainfo.xml" metainfo)
# Releases are listed newest first; the first is the one being built.
string(REGEX MATCH "<release[^>]* version=\"([^\"]*)\"" release "${metainfo}")
if(NOT release)
  list(APPEND problems "the AppStream file lists no release")
elseif(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  list(APPEND problems "the AppStream file's newest release is ${CMAKE_MATCH_1}")
endif()

file(STRINGS "${SOURCE}/debian/changelog" entry LIMIT_COUNT 1)
# keldro ([epoch:]upstream-revision) ...: the upstream version is all before the last hyphen.
string(REGEX MATCH "^keldro \\(([0-9]+:)?(.+)-[^-)]+\\)" package "${entry}")
if(NOT package)
  list(APPEND problems "debian/changelog does not begin with an entry for keldro: ${entry}")
elseif(NOT CMAKE_MATCH_2 STREQUAL VERSION)
  list(APPEND problems "debian/changelog's newest entry is for ${CMAKE_MATCH_2}")
endif()

if(problems)
  list(JOIN problems "; " problems)
  message(FATAL_ERROR "project() says ${VERSION}, but ${problems}")
endif()
