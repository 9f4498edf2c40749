# Installs Keldro as a desktop game and packages it for Debian (cpack -G DEB).
#
# bin/keldro is the launcher: it runs libexec/keldro/keldro in the player's own directory,
# seeded once with share/keldro/hi.txt.
include(GNUInstallDirs)

set(KELDRO_APP_ID io.github.keldro.Keldro)
set(KELDRO_ICON_SIZES 16 32 48 64 128 256)

# The launcher finds the game and its table relative to itself.
if(NOT CMAKE_INSTALL_BINDIR STREQUAL "bin" OR NOT CMAKE_INSTALL_LIBEXECDIR STREQUAL "libexec"
   OR NOT CMAKE_INSTALL_DATADIR STREQUAL "share")
  message(WARNING "bin/keldro looks for ../libexec/keldro/keldro and ../share/keldro/hi.txt; "
                  "with other install directories set KELDRO_EXE and KELDRO_DEFAULT_TABLE.")
endif()

install(TARGETS keldro RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/keldro)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/keldro-launcher
        DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME keldro)
install(FILES ${PROJECT_SOURCE_DIR}/resources/hi.txt DESTINATION ${CMAKE_INSTALL_DATADIR}/keldro)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/keldro.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${KELDRO_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size ${KELDRO_ICON_SIZES})
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/keldro-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME keldro.png)
endforeach()

set(CPACK_PACKAGE_NAME keldro)
set(CPACK_PACKAGE_VENDOR "Keldro developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "Keldro developers")
set(CPACK_PACKAGE_INSTALL_DIRECTORY keldro)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Keldro developers")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack puts the summary first and indents these lines below it.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Numbered blibs drop one by one into four columns; steer each into the column\n"
  "where it makes a total of exactly 20 before its turn runs out.")
# Depends is computed from the libraries the executable links (dpkg-shlibdeps, in dpkg-dev).
# Qt loads its platform plugin at run time, so no library names it: without the plugins the
# window cannot open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
