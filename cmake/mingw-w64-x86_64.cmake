# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# Cross-build for 64-bit Windows with Debian's mingw-w64 (package g++-mingw-w64-x86-64-posix).
# Tests run under Wine through CMake's emulator hook, so CTest works as it does natively.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DKELDRO_STORE_ONLY=ON
# With Qt for Windows (scripts/windows-qt.sh builds it), name its prefix as a root to find it in:
#   cmake ... -DCMAKE_FIND_ROOT_PATH=<qt prefix> -DQT_HOST_PATH=/usr
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KELDRO_MINGW_PREFIX x86_64-w64-mingw32)
# The posix flavour: its libstdc++ has std::thread and the rest of <thread>, which win32 lacks.
set(CMAKE_C_COMPILER ${KELDRO_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KELDRO_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${KELDRO_MINGW_PREFIX}-windres)

# Appended, so that roots given on the command line (Qt's prefix) are searched too.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KELDRO_MINGW_PREFIX})
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ run-time is linked as a DLL, the one Qt's DLLs load: a second, static copy in the
# program would have its own exception tables and heap, and an exception crossing from Qt into
# the program would not be caught. The DLLs' folders are on Wine's search path when tests run.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE _keldro_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(KELDRO_MINGW_DLL_DIR "${_keldro_libstdcxx}" DIRECTORY)
set(KELDRO_WINE_DLL_DIRS ${KELDRO_MINGW_DLL_DIR} /usr/${KELDRO_MINGW_PREFIX}/lib)
foreach(_keldro_root ${CMAKE_FIND_ROOT_PATH})
  if(EXISTS ${_keldro_root}/bin/Qt6Core.dll)
    list(APPEND KELDRO_WINE_DLL_DIRS ${_keldro_root}/bin)
  endif()
endforeach()
list(REMOVE_DUPLICATES KELDRO_WINE_DLL_DIRS)

# wine64 itself, when found, spares the wrapper's warning about a missing 32-bit Wine.
find_program(KELDRO_WINE NAMES wine64 wine PATHS /usr/lib/wine /usr/lib64/wine NO_CMAKE_FIND_ROOT_PATH)
if(KELDRO_WINE)
  list(JOIN KELDRO_WINE_DLL_DIRS ":" _keldro_dll_path)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh ${KELDRO_WINE}
      ${_keldro_dll_path})
endif()
