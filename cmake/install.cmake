# What `cmake --install` puts where, and the Debian package `cpack -G DEB` makes of it.
#   bin/drainfall                          the program
#   share/drainfall/                       the game data (the game folder without the program)
#   share/applications/<app-id>.desktop    desktop entry
#   share/metainfo/<app-id>.metainfo.xml   AppStream metainfo
#   share/icons/hicolor/NxN/apps/<app-id>.png
#   share/man/man6/drainfall.6
#   share/doc/drainfall/                   the licences

set(DRAINFALL_SCREENSHOT_URL "" CACHE STRING
    "Web folder holding the store screenshots (menu.png, level.png, levelmap.png, highscores.png); empty: none listed")

# AppStream wants web addresses for the home page and the screenshots; with none
# configured the metainfo lists neither rather than a made-up one.
set(DRAINFALL_METAINFO_URLS "")
if(NOT DRAINFALL_HOMEPAGE STREQUAL "")
  set(DRAINFALL_METAINFO_URLS "  <url type=\"homepage\">${DRAINFALL_HOMEPAGE}</url>\n")
endif()
function(drainfall_screenshots base out)
  set(text "")
  if(NOT base STREQUAL "")
    string(REGEX REPLACE "/+$" "" base "${base}")
    set(text "  <screenshots>\n")
    set(type " type=\"default\"")
    foreach(shot "menu|The main menu, with the player's profile"
                 "level|Repairing a leaking pipe while monsters walk the platforms"
                 "levelmap|Choosing one of the sixteen levels on the map"
                 "highscores|A high-score table for each difficulty")
      string(REPLACE "|" ";" parts "${shot}")
      list(GET parts 0 file)
      list(GET parts 1 caption)
      string(APPEND text "    <screenshot${type}>\n      <caption>${caption}</caption>\n"
                         "      <image>${base}/${file}.png</image>\n    </screenshot>\n")
      set(type "")
    endforeach()
    string(APPEND text "  </screenshots>\n")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
drainfall_screenshots("${DRAINFALL_SCREENSHOT_URL}" DRAINFALL_METAINFO_SCREENSHOTS)

set(DIST_DIR ${CMAKE_BINARY_DIR}/dist)
configure_file(${CMAKE_SOURCE_DIR}/dist/io.github.drainfall.Drainfall.desktop.in
               ${DIST_DIR}/${DRAINFALL_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/io.github.drainfall.Drainfall.metainfo.xml.in
               ${DIST_DIR}/${DRAINFALL_APP_ID}.metainfo.xml @ONLY)
# The same metainfo with screenshots listed, for the validation test only
# (".invalid" can never be a real address; this file is not installed).
drainfall_screenshots("https://screenshots.invalid" DRAINFALL_METAINFO_SCREENSHOTS)
configure_file(${CMAKE_SOURCE_DIR}/dist/io.github.drainfall.Drainfall.metainfo.xml.in
               ${DIST_DIR}/with-screenshots/${DRAINFALL_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/drainfall.6.in ${DIST_DIR}/drainfall.6 @ONLY)

install(TARGETS drainfall RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The data folders one by one: the game folder also holds the program, the build
# stamp and whatever a run from the build tree saved there (Config.cfg).
foreach(folder Data data Sounds wdata licenses icons)
  install(DIRECTORY ${GAME_DIR}/${folder} DESTINATION ${DRAINFALL_DATA_INSTALL_DIR}
          PATTERN "*.new" EXCLUDE)
endforeach()
install(FILES ${GAME_DIR}/play.url DESTINATION ${DRAINFALL_DATA_INSTALL_DIR} OPTIONAL)
install(FILES ${DIST_DIR}/${DRAINFALL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DIST_DIR}/${DRAINFALL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 48 64 128 256)
  install(FILES ${GAME_DIR}/icons/drainfall-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${DRAINFALL_APP_ID}.png)
endforeach()
install(FILES ${DIST_DIR}/drainfall.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/drainfall)
# The fonts' own licences; the page of all licences stays with the game data.
install(DIRECTORY ${GAME_DIR}/licenses/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/drainfall/fonts
        PATTERN "all-licenses.txt" EXCLUDE)

# ---- the Debian package
set(CPACK_PACKAGE_NAME drainfall)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(DRAINFALL_PACKAGER "Drainfall developers" CACHE STRING "The Maintainer of the Debian package")
set(CPACK_PACKAGE_CONTACT "${DRAINFALL_PACKAGER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: repair leaking pipes, wash monsters away")
set(CPACK_PACKAGE_DESCRIPTION "A plumber walks and jumps over the platforms of one-screen levels,
repairs leaking pipes and washes monsters off with water. Sixteen levels,
three difficulties, player profiles and high-score tables.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
include(CPack)
