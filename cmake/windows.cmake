# The Windows port, cross-built with cmake/mingw-w64.cmake (scripts/windows
# does it all): the program as a GUI program with its icon and version, the
# DLLs it needs beside it, the data of a native build, the packages, and the
# Windows-only tests that run under Wine. Included by the top CMakeLists.txt
# in place of the tools, the Linux install rules and the Linux tests.
#
#   build-windows/game/                 the portable game folder (runs under Wine)
#   installer: bin/drainfall.exe + DLLs, share/drainfall/ (the data), share/doc/drainfall/
#   zip:       drainfall.exe, DLLs and the data side by side (a portable copy)

set(DRAINFALL_DATA_DIR "" CACHE PATH "The game folder of a native build (build/game): the data is built natively, once")
if(NOT EXISTS "${DRAINFALL_DATA_DIR}/Data/data.fgg")
  message(FATAL_ERROR "DRAINFALL_DATA_DIR must name a native build's game folder holding Data/data.fgg "
                      "(got \"${DRAINFALL_DATA_DIR}\")")
endif()
if(NOT DRAINFALL_WINDOWS_LIBS)
  message(FATAL_ERROR "DRAINFALL_WINDOWS_LIBS must name the cross-built libraries (scripts/ports/windows-libs.sh)")
endif()

# ---- the program: no console window of its own (main.cpp attaches to the
# one it was started from for --help); the C++ runtime inside it.
set_target_properties(drainfall PROPERTIES WIN32_EXECUTABLE ON)
target_link_options(drainfall PRIVATE -static-libgcc -static-libstdc++)

# Icon and version as resources, the icon from the data builder's own art.
enable_language(RC)
find_program(DRAINFALL_ICOTOOL icotool REQUIRED)
set(DRAINFALL_ICO ${CMAKE_BINARY_DIR}/drainfall.ico)
set(_icon_pngs)
foreach(size 48 64 128)
  list(APPEND _icon_pngs ${DRAINFALL_DATA_DIR}/icons/drainfall-${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${DRAINFALL_ICO}
  # 256 px as PNG inside the icon (-r), the small sizes as bitmaps.
  COMMAND ${DRAINFALL_ICOTOOL} -c -o ${DRAINFALL_ICO} ${_icon_pngs} -r ${DRAINFALL_DATA_DIR}/icons/drainfall-256.png
  DEPENDS ${_icon_pngs} ${DRAINFALL_DATA_DIR}/icons/drainfall-256.png
  COMMENT "Making the program's icon"
  VERBATIM)
configure_file(${CMAKE_SOURCE_DIR}/dist/windows/drainfall.rc.in ${CMAKE_BINARY_DIR}/drainfall.rc @ONLY)
target_sources(drainfall PRIVATE ${CMAKE_BINARY_DIR}/drainfall.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/drainfall.rc PROPERTIES OBJECT_DEPENDS ${DRAINFALL_ICO})

# The DLLs beside the program, so the game folder runs as it is.
set(DRAINFALL_DLL_LIST ${CMAKE_BINARY_DIR}/dlls.txt)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll OUTPUT_VARIABLE _libstdcxx
                OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(_gcc_dir "${_libstdcxx}" DIRECTORY)
set(DRAINFALL_DLL_SEARCH ${DRAINFALL_WINDOWS_LIBS}/bin ${_gcc_dir} /usr/${DRAINFALL_MINGW_TRIPLE}/lib
                         /usr/${DRAINFALL_MINGW_TRIPLE}/bin)
add_custom_command(
  TARGET drainfall
  POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:drainfall> "-DSEARCH=${DRAINFALL_DLL_SEARCH}"
          -DOBJDUMP=${CMAKE_OBJDUMP} -DLIST=${DRAINFALL_DLL_LIST} -P ${CMAKE_SOURCE_DIR}/cmake/windows-dlls.cmake
  COMMENT "Copying the DLLs the game needs"
  VERBATIM)

# ---- the data: a native build made it; the same files on every system.
set(_data_folders Data data Sounds wdata licenses icons)
set(_copy_data)
foreach(folder IN LISTS _data_folders)
  list(APPEND _copy_data COMMAND ${CMAKE_COMMAND} -E copy_directory ${DRAINFALL_DATA_DIR}/${folder} ${GAME_DIR}/${folder})
endforeach()
if(EXISTS ${DRAINFALL_DATA_DIR}/play.url)
  list(APPEND _copy_data COMMAND ${CMAKE_COMMAND} -E copy_if_different ${DRAINFALL_DATA_DIR}/play.url ${GAME_DIR})
endif()
add_custom_target(gamedata ALL ${_copy_data} COMMENT "Copying the game data of the native build")

# ---- installing: the layout of an installed game (bin/ beside share/), so
# the installed game saves in %APPDATA%\Drainfall; the zip moves it all into
# one folder, a portable copy that saves beside itself.
install(TARGETS drainfall RUNTIME DESTINATION bin)
install(CODE "
  file(STRINGS \"${DRAINFALL_DLL_LIST}\" dlls)
  foreach(dll IN LISTS dlls)
    file(INSTALL \"${GAME_DIR}/\${dll}\" DESTINATION \"\${CMAKE_INSTALL_PREFIX}/bin\")
  endforeach()")
foreach(folder IN LISTS _data_folders)
  install(DIRECTORY ${GAME_DIR}/${folder} DESTINATION share/drainfall PATTERN "*.new" EXCLUDE)
endforeach()
install(FILES ${GAME_DIR}/play.url DESTINATION share/drainfall OPTIONAL)
# The licences: ours, the fonts' (in the data), and every library's.
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION share/doc/drainfall RENAME LICENSE.txt)
install(DIRECTORY ${DRAINFALL_WINDOWS_LIBS}/share/licenses/ DESTINATION share/doc/drainfall/libraries)
foreach(runtime mingw-w64-common gcc-mingw-w64-base)
  if(EXISTS /usr/share/doc/${runtime}/copyright)
    install(FILES /usr/share/doc/${runtime}/copyright DESTINATION share/doc/drainfall/libraries
            RENAME ${runtime}.txt)
  endif()
endforeach()
install(CODE "
  if(DRAINFALL_PORTABLE)
    set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    foreach(dir bin share/drainfall share/doc/drainfall)
      file(GLOB entries \"\${root}/\${dir}/*\")
      foreach(entry IN LISTS entries)
        get_filename_component(name \"\${entry}\" NAME)
        file(RENAME \"\${entry}\" \"\${root}/\${name}\")
      endforeach()
    endforeach()
    file(REMOVE_RECURSE \"\${root}/bin\" \"\${root}/share\")
  endif()")

# ---- the packages: `cpack` makes the installer and the portable zip
set(CPACK_PACKAGE_NAME drainfall)
set(CPACK_PACKAGE_VENDOR "The Drainfall authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Drainfall: repair leaking pipes, wash monsters away")
set(CPACK_SYSTEM_NAME win64)
set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Drainfall)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Drainfall)
set(CPACK_PACKAGE_EXECUTABLES drainfall Drainfall)
set(CPACK_NSIS_PACKAGE_NAME Drainfall)
set(CPACK_NSIS_DISPLAY_NAME Drainfall)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_MUI_ICON ${DRAINFALL_ICO})
set(CPACK_NSIS_MUI_UNIICON ${DRAINFALL_ICO})
set(CPACK_NSIS_INSTALLED_ICON_NAME bin\\\\drainfall.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The default 32-bit stub does not start on a 64-bit-only Windows (nor Wine).
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# The uninstaller removes what it installed; the player's saves live in
# %APPDATA%\Drainfall and stay.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/cpack-per-generator.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE} "
if(CPACK_GENERATOR STREQUAL \"ZIP\")
  set(CPACK_CUSTOM_INSTALL_VARIABLES \"DRAINFALL_PORTABLE=ON\")
  set(CPACK_PACKAGE_FILE_NAME \"drainfall-${PROJECT_VERSION}-win64-portable\")
endif()
")
set(CPACK_STRIP_FILES ON)
include(CPack)

# ---- tests run under Wine: the Windows pieces of the platform layer
if(DRAINFALL_TESTS)
  include(cmake/windows-tests.cmake)
endif()
