# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
#
# The plain C++ parts: score file, run-time helpers, the arithmetic of a drop. They build without
# Qt, for the game, its store-only and Windows builds and the fuzz target; every other source
# under their folders belongs to the widget layer, and platform/posix/ and platform/windows/ hold
# the system halves of the text files, of which the target's is taken. Paths are relative to the
# source root.
set(KELDRO_PLAIN_SOURCES
  platform/rtl.cpp
  platform/textfile.cpp
  platform/random.cpp
  highscores/store.cpp
  highscores/table_merge.cpp
  highscores/table_edits.cpp
  game/drop_rules.cpp
  game/game.cpp)
if(WIN32)
  list(APPEND KELDRO_PLAIN_SOURCES platform/windows/textfile.cpp)
else()
  list(APPEND KELDRO_PLAIN_SOURCES platform/posix/textfile.cpp platform/posix/link_walk.cpp)
endif()
