# Installing Brassel like any other program, and its Debian package through
# CPack. The files an install adds beside the programs and maps live in
# packaging/; scripts/package makes the package.
include(GNUInstallDirs)

set(BRASSEL_APP_ID org.example.brassel)
set(BRASSEL_DATA_DIR "${CMAKE_INSTALL_FULL_DATADIR}/brassel")
set(BRASSEL_PACKAGE_RELEASE 1)
set(BRASSEL_PACKAGE_VERSION "${PROJECT_VERSION}-${BRASSEL_PACKAGE_RELEASE}")
set(BRASSEL_ICON_SIZES 16 32 48 64 128 256)
set(BRASSEL_PACKAGING_SOURCE "${CMAKE_SOURCE_DIR}/packaging")
set(BRASSEL_PACKAGING_BUILD "${CMAKE_BINARY_DIR}/packaging")
set(BRASSEL_DOC_DIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/brassel")

# Relative map names are looked up in the installed data folder, and in the
# same folder relative to the executable for an install moved elsewhere.
file(RELATIVE_PATH BRASSEL_DATA_DIR_FROM_BIN "${CMAKE_INSTALL_FULL_BINDIR}" "${BRASSEL_DATA_DIR}")
target_compile_definitions(brassel_platform PRIVATE
  BRASSEL_INSTALL_DATA_DIR="${BRASSEL_DATA_DIR}"
  BRASSEL_DATA_DIR_FROM_BIN="${BRASSEL_DATA_DIR_FROM_BIN}")

# The package is the workbench with its tools: a headless-only build has no
# workbench, so it installs nothing.
if(BRASSEL_BACKEND STREQUAL "headless")
  return()
endif()

install(TARGETS brassel brassel-windowed brassel-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES images/hittest0.bmp images/hittest1.bmp images/hittest2.bmp images/hittest3.bmp
        DESTINATION ${CMAKE_INSTALL_DATADIR}/brassel/images)

# The menu entry and its icon, drawn by the program's own icon code at every
# size of the icon theme.
add_executable(brassel-make-icons ${BRASSEL_PACKAGING_SOURCE}/make_icons.cpp)
target_link_libraries(brassel-make-icons PRIVATE brassel_platform)
set(icons)
foreach(size ${BRASSEL_ICON_SIZES})
  list(APPEND icons "${BRASSEL_PACKAGING_BUILD}/icons/${size}x${size}/apps/brassel.png")
  install(FILES "${BRASSEL_PACKAGING_BUILD}/icons/${size}x${size}/apps/brassel.png"
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_command(OUTPUT ${icons}
  COMMAND brassel-make-icons "${BRASSEL_PACKAGING_BUILD}/icons" brassel ${BRASSEL_ICON_SIZES}
  DEPENDS brassel-make-icons
  COMMENT "Drawing the icons")
install(FILES ${BRASSEL_PACKAGING_SOURCE}/${BRASSEL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${BRASSEL_PACKAGING_SOURCE}/${BRASSEL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The grid map type the menu entry opens: the desktop's MIME database learns
# it from this file (shared-mime-info's trigger rebuilds the database).
install(FILES ${BRASSEL_PACKAGING_SOURCE}/${BRASSEL_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${BRASSEL_APP_ID}.xml)

# Manual pages, gzipped: the workbench's written by hand (brassel-windowed's is
# a link to it), brassel-cli's made by help2man from its own help.
configure_file(${BRASSEL_PACKAGING_SOURCE}/brassel.1.in ${BRASSEL_PACKAGING_BUILD}/brassel.1 @ONLY)
set(manuals
  ${BRASSEL_PACKAGING_BUILD}/brassel.1.gz
  ${BRASSEL_PACKAGING_BUILD}/brassel-windowed.1.gz
  ${BRASSEL_PACKAGING_BUILD}/brassel-cli.1.gz)
add_custom_command(OUTPUT ${BRASSEL_PACKAGING_BUILD}/brassel.1.gz
                          ${BRASSEL_PACKAGING_BUILD}/brassel-windowed.1.gz
  COMMAND gzip -9nkf brassel.1
  COMMAND ${CMAKE_COMMAND} -E create_symlink brassel.1.gz brassel-windowed.1.gz
  DEPENDS ${BRASSEL_PACKAGING_BUILD}/brassel.1
  WORKING_DIRECTORY ${BRASSEL_PACKAGING_BUILD}
  VERBATIM)
add_custom_command(OUTPUT ${BRASSEL_PACKAGING_BUILD}/brassel-cli.1.gz
  COMMAND sh ${BRASSEL_PACKAGING_SOURCE}/make_cli_man.sh $<TARGET_FILE:brassel-cli>
          ${PROJECT_VERSION} ${BRASSEL_DATA_DIR} ${BRASSEL_PACKAGING_BUILD}/brassel-cli.1.gz
  DEPENDS brassel-cli ${BRASSEL_PACKAGING_SOURCE}/make_cli_man.sh
  COMMENT "Writing the manual page of brassel-cli"
  VERBATIM)
install(FILES ${manuals} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The Debian changelog and the machine-readable copyright file.
configure_file(${BRASSEL_PACKAGING_SOURCE}/changelog.Debian.in
               ${BRASSEL_PACKAGING_BUILD}/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${BRASSEL_PACKAGING_BUILD}/changelog.Debian.gz
  COMMAND gzip -9nkf changelog.Debian
  DEPENDS ${BRASSEL_PACKAGING_BUILD}/changelog.Debian
  WORKING_DIRECTORY ${BRASSEL_PACKAGING_BUILD}
  VERBATIM)
install(FILES ${BRASSEL_PACKAGING_SOURCE}/copyright ${BRASSEL_PACKAGING_BUILD}/changelog.Debian.gz
        DESTINATION ${BRASSEL_DOC_DIR})
install(FILES ${BRASSEL_PACKAGING_SOURCE}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME brassel)

add_custom_target(brassel-install-files ALL
  DEPENDS ${icons} ${manuals} ${BRASSEL_PACKAGING_BUILD}/changelog.Debian.gz)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brassel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Brassel developers <brassel@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "workbench for watching and timing a path search on a grid")
set(CPACK_PACKAGE_DESCRIPTION
  "Brassel loads a map picture into an occupancy grid whose cell size you
change at run time, and every frame runs a weighted A* search from the point
you last picked with the right mouse button to the mouse. Over the map it
draws the cells the search reached, the path and its points, and a panel with
the search time and the state of every option. It is meant for people who
study and tune path search.

brassel-windowed opens the workbench in a window, brassel covers the display.
brassel-cli runs the same code without a window: searches, grid export, frame
snapshots, expansion traces, animated GIF replays, side-by-side comparisons
and benchmarks, with JSON output for scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${BRASSEL_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The overlay text asks fontconfig for Arial, which Liberation Sans stands in for.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, libjs-chart.js")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
