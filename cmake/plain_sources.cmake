# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
#
# The plain C++ parts: score file, run-time helpers, the arithmetic of a drop, the game's model.
# They build without Qt, for the game, its store-only and Windows builds and the fuzz target; the
# widget layer's files are listed in the top CMakeLists.txt. platform/posix/ and
# platform/windows/ hold the system halves of the text files, of which the target's is taken.
# Paths are relative to the source root.
set(KELDRO_PLAIN_SOURCES
  platform/rtl.cpp
  platform/textfile.cpp
  platform/random.cpp
  highscores/store.cpp
  highscores/table_merge.cpp
  highscores/table_edits.cpp
  game/drop_rules.cpp
  game/game.cpp
  game/strategy.cpp)
set(KELDRO_PLAIN_HEADERS
  platform/colors.h
  platform/random.h
  platform/rtl.h
  platform/text_key.h
  platform/textfile.h
  platform/textfile_impl.h
  platform/win32.h
  highscores/store.h
  highscores/table_edits.h
  highscores/table_merge.h
  game/drop_rules.h
  game/game.h
  game/game_listener.h
  game/strategy.h)

# A source that only one platform compiles goes in its list here; the check of the lists
# (tests/setup) counts the other platform's as listed.
set(KELDRO_PLAIN_POSIX_SOURCES
  platform/posix/link_walk.cpp
  platform/posix/link_walk.h
  platform/posix/textfile.cpp)
set(KELDRO_PLAIN_WINDOWS_SOURCES
  platform/windows/textfile.cpp)
if(WIN32)
  list(APPEND KELDRO_PLAIN_SOURCES ${KELDRO_PLAIN_WINDOWS_SOURCES})
else()
  list(APPEND KELDRO_PLAIN_SOURCES ${KELDRO_PLAIN_POSIX_SOURCES})
endif()
