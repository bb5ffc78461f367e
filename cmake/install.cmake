# What `cmake --install` puts where, and the Debian package `cpack -G DEB` makes of it.
#   bin/drainfall                          the program (games/drainfall in the Debian package)
#   share/drainfall/                       the game data (the game folder without the program)
#   share/applications/<app-id>.desktop    desktop entry
#   share/metainfo/<app-id>.metainfo.xml   AppStream metainfo
#   share/icons/hicolor/NxN/apps/<app-id>.png
#   share/man/man6/drainfall.6
#   share/doc/drainfall/                   the licences (copyright), the changelog
#   share/lintian/overrides/drainfall      tags the package carries on purpose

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

# The package's maintainer: DEBFULLNAME and DEBEMAIL as Debian's own tools
# take them, else a name with an address that can never be mistaken for a
# real one (".invalid"); a packager sets DRAINFALL_PACKAGER.
set(_packager "Drainfall developers <packager@drainfall.invalid>")
if(DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(_packager "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
# Build folders made before the maintainer had an address cache the bare name.
if(DRAINFALL_PACKAGER STREQUAL "Drainfall developers")
  unset(DRAINFALL_PACKAGER CACHE)
endif()
set(DRAINFALL_PACKAGER "${_packager}" CACHE STRING "The Maintainer of the Debian package: Name <address>")
# Debian's copyright file in its machine-readable form, our licence in it as
# the format wants it (each line indented, blank lines as " .").
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE _licence_lines)
set(DRAINFALL_LICENSE_TEXT "")
foreach(line IN LISTS _licence_lines)
  if(line STREQUAL "")
    set(line ".")
  endif()
  string(APPEND DRAINFALL_LICENSE_TEXT " ${line}\n")
endforeach()
string(REGEX REPLACE "\n$" "" DRAINFALL_LICENSE_TEXT "${DRAINFALL_LICENSE_TEXT}")
configure_file(${CMAKE_SOURCE_DIR}/dist/copyright.in ${DIST_DIR}/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/changelog.in ${DIST_DIR}/changelog @ONLY)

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
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${DIST_DIR}/copyright ${DIST_DIR}/changelog
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/drainfall)
# What a lint of the package reports on purpose (see the file).
install(FILES ${CMAKE_SOURCE_DIR}/dist/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME drainfall)
# In the Debian package the manual page and the changelog are compressed and
# the program, a game, lives in /usr/games, as Debian's policy asks (the
# program finds its data beside any folder of programs); a plain install keeps
# them as they are.
install(CODE "
  if(DRAINFALL_DEB_PACKAGE)
    set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    file(MAKE_DIRECTORY \"\${root}/games\")
    file(RENAME \"\${root}/${CMAKE_INSTALL_BINDIR}/drainfall\" \"\${root}/games/drainfall\")
    file(REMOVE \"\${root}/${CMAKE_INSTALL_DATADIR}/doc/drainfall/LICENSE\")  # the copyright file holds it
    if(EXISTS \"${CMAKE_STRIP}\")  # what Debian's own packaging strips besides the symbols
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note \"\${root}/games/drainfall\")
    endif()
    file(GLOB left \"\${root}/${CMAKE_INSTALL_BINDIR}/*\")
    if(NOT left)
      file(REMOVE_RECURSE \"\${root}/${CMAKE_INSTALL_BINDIR}\")
    endif()
    foreach(file \"${CMAKE_INSTALL_MANDIR}/man6/drainfall.6\" \"${CMAKE_INSTALL_DATADIR}/doc/drainfall/changelog\")
      execute_process(COMMAND gzip -9nf \"\${root}/\${file}\" RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR \"cannot compress \${file} with gzip\")
      endif()
    endforeach()
  endif()")
# The fonts' own licences; the page of all licences stays with the game data.
install(DIRECTORY ${GAME_DIR}/licenses/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/drainfall/fonts
        PATTERN "all-licenses.txt" EXCLUDE)

# ---- the Debian package
set(CPACK_PACKAGE_NAME drainfall)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${DRAINFALL_PACKAGER}")
set(CPACK_CUSTOM_INSTALL_VARIABLES "DRAINFALL_DEB_PACKAGE=ON")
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
