# The web build (Emscripten): the libraries come from the ports cache that
# scripts/ports/web-libs.sh fills, linked by path (a -lSDL2_mixer would make
# emcc fetch its own port), under the same target names the desktop build
# finds, so the rest of the build does not tell the two apart.
#   DRAINFALL_WEB_PREFIX     the cache folder (include/, lib/*.a)
#   DRAINFALL_HOST_GAME_DIR  a desktop build's game folder: the data the page
#                            preloads (the data builder runs on the build machine)

set(DRAINFALL_WEB_PREFIX "" CACHE PATH "The web port's libraries (scripts/ports/web-libs.sh prints it)")
set(DRAINFALL_HOST_GAME_DIR "" CACHE PATH "A desktop build's game folder, whose data the page carries")
set(DRAINFALL_WEB_PAGE_DIR "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page and its files are written")
if(NOT EXISTS "${DRAINFALL_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "DRAINFALL_WEB_PREFIX must name the web libraries (run scripts/web)")
endif()
if(NOT EXISTS "${DRAINFALL_HOST_GAME_DIR}/Data/data.fgg")
  message(FATAL_ERROR "DRAINFALL_HOST_GAME_DIR must name a built game folder (run scripts/web)")
endif()

# C++ exceptions are caught (a broken map, a failed allocation): emscripten
# leaves them uncaught unless told.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(drainfall_web_lib target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(lib ${ARGN})
    list(APPEND files "${DRAINFALL_WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${files}")
endfunction()

drainfall_web_lib(SDL2::SDL2 SDL2)
set_property(TARGET SDL2::SDL2 PROPERTY INTERFACE_INCLUDE_DIRECTORIES
             "${DRAINFALL_WEB_PREFIX}/include/SDL2;${DRAINFALL_WEB_PREFIX}/include")
drainfall_web_lib(PkgConfig::SDL2_IMAGE SDL2_image)
drainfall_web_lib(PkgConfig::SDL2_TTF SDL2_ttf freetype)
drainfall_web_lib(PkgConfig::SDL2_MIXER SDL2_mixer xmp)
drainfall_web_lib(PkgConfig::LIBZIP zip z)
drainfall_web_lib(ZLIB::ZLIB z)
set_property(TARGET ZLIB::ZLIB PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${DRAINFALL_WEB_PREFIX}/include")
foreach(t PkgConfig::SDL2_IMAGE PkgConfig::SDL2_TTF PkgConfig::SDL2_MIXER PkgConfig::LIBZIP)
  set_property(TARGET ${t} PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${DRAINFALL_WEB_PREFIX}/include/SDL2;${DRAINFALL_WEB_PREFIX}/include")
endforeach()
# The browser's fetch stands in for libcurl (platform/core/http_web.cpp).
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)

# nlohmann-json is headers only: the build machine's copy, seen on its own
# (the rest of /usr/include is not for this target).
find_path(DRAINFALL_JSON_HEADERS nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(_json_dir ${CMAKE_BINARY_DIR}/web-json/include)
file(MAKE_DIRECTORY ${_json_dir})
file(CREATE_LINK ${DRAINFALL_JSON_HEADERS}/nlohmann ${_json_dir}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_property(TARGET nlohmann_json::nlohmann_json PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${_json_dir})

# The page: the program (drainfall.js + .wasm), the data it preloads
# (drainfall.data) and our own page around them.
function(drainfall_web_page target)
  set(page_dir ${DRAINFALL_WEB_PAGE_DIR})
  set(_web_js_funcs ${CMAKE_BINARY_DIR}/web-js-funcs.json)
  file(WRITE ${_web_js_funcs} "[\"$autoResumeAudioContext\", \"$dynCall\", \"$ENV\"]\n")
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page_dir} SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sFETCH=1
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    # SDL's audio resumes at the first key or click through the first; pre.js
    # uses ENV. (From a file: the '$' would not pass the shell whole.)
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${_web_js_funcs}"
    "-sEXPORTED_RUNTIME_METHODS=['FS']"
    "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    # The game folder, as the desktop game finds it beside its program, minus
    # the program itself and whatever a player of that build left in it.
    # It lands where an installed game's data lies, so the game treats it as
    # one: read-only data, saves in $XDG_DATA_HOME/drainfall (see pre.js).
    # (SHELL: keeps CMake from merging the repeated --exclude-file.)
    "SHELL:--preload-file ${DRAINFALL_HOST_GAME_DIR}@${CMAKE_INSTALL_FULL_DATADIR}/drainfall"
    "SHELL:--exclude-file ${DRAINFALL_HOST_GAME_DIR}/drainfall"
    "SHELL:--exclude-file ${DRAINFALL_HOST_GAME_DIR}/.data-stamp"
    "SHELL:--exclude-file '${DRAINFALL_HOST_GAME_DIR}/Config.cfg*'"
    "SHELL:--exclude-file ${DRAINFALL_HOST_GAME_DIR}/Window.cfg")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
               ${CMAKE_SOURCE_DIR}/web/pre.js ${DRAINFALL_HOST_GAME_DIR}/.data-stamp)
  # The page itself, under both names a visitor may ask for.
  add_custom_command(OUTPUT ${page_dir}/drainfall.html ${page_dir}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/drainfall.html ${page_dir}/drainfall.html
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/drainfall.html ${page_dir}/index.html
    DEPENDS ${CMAKE_SOURCE_DIR}/web/drainfall.html
    VERBATIM)
  add_custom_target(${target}_page ALL DEPENDS ${page_dir}/drainfall.html ${page_dir}/index.html)
  add_dependencies(${target} ${target}_page)
endfunction()
