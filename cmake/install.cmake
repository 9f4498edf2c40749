# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 The Keldro developers
# Installs Keldro as a desktop game.
#
# The launcher (KELDRO_INSTALL_BINDIR/keldro) runs the game's program in the player's own
# directory, seeded once with the default hi.txt. By default the program goes to
# libexec/keldro and the table to share/keldro; Debian's layout for games sets the three
# directories to games, lib/games/keldro and share/games/keldro (see debian/rules).
include(GNUInstallDirs)

set(KELDRO_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR} CACHE STRING
    "Directory of the keldro command (relative to the prefix)")
set(KELDRO_INSTALL_PROGRAMDIR ${CMAKE_INSTALL_LIBEXECDIR}/keldro CACHE STRING
    "Directory of the game's program, which the keldro command starts")
set(KELDRO_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/keldro CACHE STRING
    "Directory of the default high-score table")

set(KELDRO_APP_ID io.github.keldro.Keldro)

# The launcher finds the program and the table relative to itself, so an installed tree can be
# moved; a directory given as an absolute path is used as it is.
function(keldro_path_from_launcher out dir)
  if(IS_ABSOLUTE "${dir}")
    set(${out} "${dir}" PARENT_SCOPE)
  elseif(IS_ABSOLUTE "${KELDRO_INSTALL_BINDIR}")
    set(${out} "${CMAKE_INSTALL_PREFIX}/${dir}" PARENT_SCOPE)
  else()
    file(RELATIVE_PATH rel "/prefix/${KELDRO_INSTALL_BINDIR}" "/prefix/${dir}")
    set(${out} "${rel}" PARENT_SCOPE)
  endif()
endfunction()
keldro_path_from_launcher(KELDRO_LAUNCHER_TO_PROGRAM "${KELDRO_INSTALL_PROGRAMDIR}")
keldro_path_from_launcher(KELDRO_LAUNCHER_TO_DATA "${KELDRO_INSTALL_DATADIR}")
# In the usual bin directory the command is on the PATH; elsewhere the menu names it in full.
if(KELDRO_INSTALL_BINDIR STREQUAL "bin")
  set(KELDRO_DESKTOP_EXEC keldro)
elseif(IS_ABSOLUTE "${KELDRO_INSTALL_BINDIR}")
  set(KELDRO_DESKTOP_EXEC "${KELDRO_INSTALL_BINDIR}/keldro")
else()
  set(KELDRO_DESKTOP_EXEC "${CMAKE_INSTALL_PREFIX}/${KELDRO_INSTALL_BINDIR}/keldro")
endif()

configure_file(${PROJECT_SOURCE_DIR}/packaging/keldro-launcher.in
               ${PROJECT_BINARY_DIR}/keldro-launcher @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/keldro.desktop.in
               ${PROJECT_BINARY_DIR}/keldro.desktop @ONLY)

install(TARGETS keldro RUNTIME DESTINATION ${KELDRO_INSTALL_PROGRAMDIR})
# The sounds' module, found beside the program.
if(TARGET keldro_sound)
  install(TARGETS keldro_sound LIBRARY DESTINATION ${KELDRO_INSTALL_PROGRAMDIR})
endif()
install(PROGRAMS ${PROJECT_BINARY_DIR}/keldro-launcher
        DESTINATION ${KELDRO_INSTALL_BINDIR} RENAME keldro)
install(FILES ${PROJECT_SOURCE_DIR}/resources/hi.txt DESTINATION ${KELDRO_INSTALL_DATADIR})
install(FILES ${PROJECT_BINARY_DIR}/keldro.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${KELDRO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page names the default table where this install puts it, so it is made at install
# time (with the prefix given to cmake --install) straight into its place.
foreach(dir KELDRO_INSTALL_DATADIR CMAKE_INSTALL_MANDIR)
  if(IS_ABSOLUTE "${${dir}}")
    set(${dir}_AT_INSTALL "${${dir}}")
  else()
    set(${dir}_AT_INSTALL "\${CMAKE_INSTALL_PREFIX}/${${dir}}")
  endif()
endforeach()
install(CODE "
  set(PROJECT_VERSION \"${PROJECT_VERSION}\")
  set(KELDRO_DEFAULT_TABLE \"${KELDRO_INSTALL_DATADIR_AT_INSTALL}/hi.txt\")
  set(page \"\$ENV{DESTDIR}${CMAKE_INSTALL_MANDIR_AT_INSTALL}/man6/keldro.6\")
  message(STATUS \"Installing: \${page}\")
  configure_file(\"${PROJECT_SOURCE_DIR}/packaging/keldro.6.in\" \"\${page}\" @ONLY)
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${page}\")")
foreach(size ${KELDRO_ICON_SIZES})
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/keldro-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME keldro.png)
endforeach()
