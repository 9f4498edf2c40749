# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# cmake -DEXE=<keldro> -DICONS=<resources/icons> -DSIZES=<16,32,...> -P icons_in_executable.cmake
# PNG data is stored as it is (it does not compress), so each file's bytes appear in the program.
file(READ "${EXE}" exe HEX)
set(missing "")
string(REPLACE "," ";" sizes "${SIZES}")
foreach(size ${sizes})
  file(READ "${ICONS}/keldro-${size}.png" png HEX)
  string(FIND "${exe}" "${png}" at)
  if(at EQUAL -1)
    list(APPEND missing keldro-${size}.png)
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "${EXE} does not carry ${missing}: the window would have no icon")
endif()
