# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# What Explorer and the installer read from keldro.exe, read back from the built program by
# windres: the icon group MAINICON with six images, the process manifest asking for per-monitor
# v2 DPI awareness, and a version resource that names the project's version.
#   cmake -DWINDRES=... -DEXE=keldro.exe -DVERSION=1.0 -P exe_resources.cmake
execute_process(COMMAND ${WINDRES} -i ${EXE} -O rc OUTPUT_VARIABLE rc RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "windres cannot read ${EXE}")
endif()
string(REGEX MATCHALL "\n[0-9]+ 3 /\\* RT_ICON \\*/" icons "${rc}")
list(LENGTH icons count)
if(NOT count EQUAL 6)
  message(FATAL_ERROR "${EXE} has ${count} icon images, not 6")
endif()
foreach(pattern "\n\"MAINICON\" 14 /\\* RT_GROUP_ICON \\*/" "\n1 24 /\\* RT_MANIFEST \\*/"
        "\n1 VERSIONINFO\n")
  if(NOT rc MATCHES "${pattern}")
    message(FATAL_ERROR "${EXE} lacks the resource ${pattern}")
  endif()
endforeach()
# The process manifest as built in: aware of each screen's scale (per monitor, version 2), with
# per-monitor awareness for a Windows that knows no version 2. windres doubles the quotes.
string(REGEX MATCH "\n1 24 /\\* RT_MANIFEST \\*/\nBEGIN\n[^\n]*(\n  \"[^\n]*)*" manifest "${rc}")
foreach(line
        "<dpiAwareness xmlns=\"\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\"\">PerMonitorV2</dpiAwareness>"
        "<dpiAware xmlns=\"\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\"\">true/pm</dpiAware>")
  string(FIND "${manifest}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the manifest built into ${EXE} lacks: ${line}")
  endif()
endforeach()
string(REPLACE "." ";" parts "${VERSION}.0.0")
list(GET parts 0 major)
list(GET parts 1 minor)
list(GET parts 2 patch)
foreach(line "FILEVERSION ${major}, ${minor}, ${patch}, 0"
        "PRODUCTVERSION ${major}, ${minor}, ${patch}, 0"
        "VALUE \"ProductVersion\", \"${VERSION}\"" "VALUE \"FileVersion\", \"${VERSION}\""
        "VALUE \"OriginalFilename\", \"keldro.exe\"")
  string(FIND "${rc}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the version resource of ${EXE} lacks: ${line}")
  endif()
endforeach()
message(STATUS "${EXE}: icon, manifest and version ${VERSION}")
