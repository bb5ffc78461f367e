#!/usr/bin/env bash
# Builds the web port's libraries (zlib, libzip, SDL2, freetype, SDL2_ttf,
# SDL2_image, libxmp, SDL2_mixer) with Debian's emscripten from Debian's own
# source packages, once, into the ports cache, and prints the folder they
# were installed into (include/, lib/*.a). A second run only prints it.
#
# Configure checks are what makes this slow: each one compiles and links a
# program with emcc (seconds apiece on a busy machine; SDL2's own configure
# ran for most of an hour). So SDL2 builds as emscripten's own port of it
# does, from SDL's fixed configuration for Emscripten (SDL_config_emscripten.h)
# without checks; zlib and libxmp from plain source lists; libzip with the
# check results this compiler gave before (web-checks/, used only when the
# compiler is the same); freetype and the SDL2_* libraries with their own
# CMake builds, which check little.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib.sh
. "$here/lib.sh"
. "$here/web-env.sh"

packages=(zlib libzip libsdl2 freetype libsdl2-ttf libsdl2-image libxmp libsdl2-mixer)
web_flags="-O2"

command -v emcmake >/dev/null || {
  ports_log "emscripten is missing (apt-get install emscripten)"
  exit 1
}
ports_enable_sources
key=$(ports_key "emcc --version" "$web_flags" "$here/web-libs.sh" "${packages[@]}")
prefix="$ports_cache/web-$key"

build_all() {
  [ -f "$prefix/.complete" ] && return 0
  local stage="$prefix.staging"
  local work="$ports_cache/build/web-$key"
  rm -rf "$stage" "$work"
  mkdir -p "$stage/include" "$stage/lib" "$work"
  local times="$stage/build-times.txt"
  local start_all=$SECONDS

  # CMake runs try_run results through this: emscripten's own Node flags
  # make Node 20 exit with 9, which CMake takes for a real answer.
  local emulator="$work/node-run"
  printf '#!/bin/sh\nexec node --no-experimental-fetch "$@"\n' >"$emulator"
  chmod +x "$emulator"

  local generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)

  # cmake_lib NAME SOURCE_DIR [CMAKE ARGS...]
  cmake_lib() {
    local name=$1 src=$2
    shift 2
    local t=$SECONDS
    ports_log "web: $name"
    emcmake cmake -S "$src" -B "$work/$name" "${generator[@]}" \
      -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_C_FLAGS_RELEASE="$web_flags -DNDEBUG" \
      -DCMAKE_CXX_FLAGS_RELEASE="$web_flags -DNDEBUG" \
      -DCMAKE_INSTALL_PREFIX="$stage" \
      -DCMAKE_FIND_ROOT_PATH="$stage" \
      -DCMAKE_PREFIX_PATH="$stage" \
      -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" \
      -DBUILD_SHARED_LIBS=OFF \
      -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
      "$@" >"$work/$name.configure.log" 2>&1 || {
      ports_log "configuring $name failed: $work/$name.configure.log"
      return 1
    }
    cmake --build "$work/$name" -j"${PORTS_JOBS:-2}" >"$work/$name.build.log" 2>&1 &&
      cmake --install "$work/$name" >>"$work/$name.build.log" 2>&1 || {
      ports_log "building $name failed: $work/$name.build.log"
      return 1
    }
    printf '%-14s %4d s\n' "$name" $((SECONDS - t)) >>"$times"
  }

  # zlib's own CMake build renames a header in its source tree and wants a
  # Windows resource file Debian's tree lacks: a plain list of its sources.
  local src
  src=$(ports_fetch zlib)
  mkdir -p "$work/zlib-src"
  cat >"$work/zlib-src/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.16)
project(zlib C)
file(GLOB z_src "$src/*.c")
add_library(z STATIC \${z_src})
target_compile_definitions(z PRIVATE HAVE_UNISTD_H HAVE_STDARG_H)
install(TARGETS z ARCHIVE DESTINATION lib)
install(FILES "$src/zlib.h" "$src/zconf.h" DESTINATION include)
EOF
  cmake_lib zlib "$work/zlib-src"

  local zlib_args=(-DZLIB_LIBRARY="$stage/lib/libz.a" -DZLIB_INCLUDE_DIR="$stage/include")

  # seed LIB: a -C file of check results when they are this compiler's.
  local compiler_line
  compiler_line=$(emcc --version | head -n 1)
  seed() {
    local file="$here/web-checks/$1.cmake"
    [ -f "$file" ] && grep -qxF "# compiler: $compiler_line" "$file" && printf '%s\n' "-C$file"
    return 0
  }

  src=$(ports_fetch libzip)
  local libzip_seed
  libzip_seed=$(seed libzip)
  cmake_lib libzip "$src" ${libzip_seed:+"$libzip_seed"} "${zlib_args[@]}" \
    -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
    -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF

  # SDL2: the sources an Emscripten build of SDL uses, with SDL_config.h
  # picking SDL_config_emscripten.h (no threads, WebGL renderer, the
  # browser's audio, gamepads, files and URLs), and a CMake package for the
  # libraries built on it.
  src=$(ports_fetch libsdl2)
  local sdl_version
  sdl_version=$(sed -n 's/^#define SDL_\(MAJOR_VERSION\|MINOR_VERSION\|PATCHLEVEL\) *\([0-9]*\).*/\2/p' \
    "$src/include/SDL_version.h" | paste -sd.)
  mkdir -p "$work/sdl2-src"
  cat >"$work/sdl2-src/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.16)
project(SDL2 C)
set(s "$src/src")
file(GLOB sdl_src
  \${s}/*.c \${s}/atomic/*.c \${s}/cpuinfo/*.c \${s}/dynapi/*.c \${s}/events/*.c \${s}/file/*.c
  \${s}/libm/*.c \${s}/stdlib/*.c \${s}/hidapi/SDL_hidapi.c
  \${s}/audio/*.c \${s}/audio/emscripten/*.c \${s}/audio/dummy/*.c \${s}/audio/disk/*.c
  \${s}/filesystem/emscripten/*.c \${s}/haptic/*.c \${s}/haptic/dummy/*.c
  \${s}/joystick/*.c \${s}/joystick/emscripten/*.c \${s}/joystick/virtual/*.c
  \${s}/loadso/dlopen/*.c \${s}/locale/*.c \${s}/locale/emscripten/*.c
  \${s}/misc/*.c \${s}/misc/emscripten/*.c \${s}/power/*.c \${s}/power/emscripten/*.c
  \${s}/render/*.c \${s}/render/software/*.c \${s}/render/opengles2/*.c
  \${s}/sensor/*.c \${s}/sensor/dummy/*.c \${s}/thread/*.c \${s}/thread/generic/*.c
  \${s}/timer/*.c \${s}/timer/unix/*.c
  \${s}/video/*.c \${s}/video/emscripten/*.c \${s}/video/dummy/*.c \${s}/video/yuv2rgb/*.c)
add_library(SDL2 STATIC \${sdl_src})
target_include_directories(SDL2 PRIVATE "$src/include" "$src/src")
target_compile_options(SDL2 PRIVATE -w)
install(TARGETS SDL2 ARCHIVE DESTINATION lib)
file(GLOB sdl_headers "$src/include/*.h")
install(FILES \${sdl_headers} DESTINATION include/SDL2)
EOF
  cmake_lib sdl2 "$work/sdl2-src"
  mkdir -p "$stage/lib/cmake/SDL2"
  cat >"$stage/lib/cmake/SDL2/SDL2Config.cmake" <<'EOF'
# SDL2_mixer's find modules use this without including it (SDL's own
# package file happens to).
include(FindPackageHandleStandardArgs)
get_filename_component(_sdl2_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
foreach(_t SDL2::SDL2 SDL2::SDL2-static)
  if(NOT TARGET ${_t})
    add_library(${_t} STATIC IMPORTED)
    set_target_properties(${_t} PROPERTIES IMPORTED_LOCATION "${_sdl2_prefix}/lib/libSDL2.a"
      INTERFACE_INCLUDE_DIRECTORIES "${_sdl2_prefix}/include/SDL2;${_sdl2_prefix}/include")
  endif()
endforeach()
set(SDL2_FOUND TRUE)
EOF
  cat >"$stage/lib/cmake/SDL2/SDL2ConfigVersion.cmake" <<EOF
set(PACKAGE_VERSION "$sdl_version")
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()
EOF

  local sdl_args=(-DSDL2_DIR="$stage/lib/cmake/SDL2")

  # With our zlib: freetype's own copy would clash with it at link time.
  src=$(ports_fetch freetype)
  cmake_lib freetype "$src" "${zlib_args[@]}" \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON -DFT_REQUIRE_ZLIB=ON

  src=$(ports_fetch libsdl2-ttf)
  cmake_lib sdl2-ttf "$src" "${sdl_args[@]}" \
    -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DFREETYPE_LIBRARY="$stage/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIRS="$stage/include/freetype2"

  src=$(ports_fetch libsdl2-image)
  cmake_lib sdl2-image "$src" "${sdl_args[@]}" \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF \
    -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_TGA=OFF

  # libxmp: the module player SDL2_mixer plays .xm music through.
  src=$(ports_fetch libxmp)
  mkdir -p "$work/libxmp-src"
  cat >"$work/libxmp-src/CMakeLists.txt" <<EOF
cmake_minimum_required(VERSION 3.16)
project(libxmp C)
file(GLOB xmp_src "$src/src/*.c" "$src/src/loaders/*.c")
add_library(xmp STATIC \${xmp_src})
target_include_directories(xmp PRIVATE "$src/include" "$src/src")
target_compile_definitions(xmp PRIVATE BUILDING_STATIC LIBXMP_NO_PROWIZARD LIBXMP_NO_DEPACKERS
  HAVE_ROUND HAVE_POWF HAVE_MKSTEMP HAVE_UMASK HAVE_FNMATCH HAVE_ALLOCA_H)
target_compile_options(xmp PRIVATE -Wno-everything)
install(TARGETS xmp ARCHIVE DESTINATION lib)
install(FILES "$src/include/xmp.h" DESTINATION include)
EOF
  cmake_lib libxmp "$work/libxmp-src"

  src=$(ports_fetch libsdl2-mixer)
  cmake_lib sdl2-mixer "$src" "${sdl_args[@]}" \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_MOD=ON -DSDL2MIXER_MOD_MODPLUG=OFF -DSDL2MIXER_MOD_XMP=ON \
    -DSDL2MIXER_MOD_XMP_SHARED=OFF \
    -Dlibxmp_LIBRARY="$stage/lib/libxmp.a" -Dlibxmp_INCLUDE_PATH="$stage/include"

  printf '%-14s %4d s\n' total $((SECONDS - start_all)) >>"$times"
  # The staging path is written into the installed CMake and pkg-config
  # files; they name the final folder once it is moved there.
  grep -rlF "$stage" "$stage" 2>/dev/null | while read -r f; do
    sed -i "s|$stage|$prefix|g" "$f"
  done
  touch "$stage/.complete"
  rm -rf "$prefix"
  mv "$stage" "$prefix"
  rm -rf "$work"
  ports_log "web libraries ready in $prefix ($((SECONDS - start_all)) s)"
}

ports_locked "$ports_cache/web.lock" build_all
[ -f "$prefix/.complete" ] || exit 1
printf '%s\n' "$prefix"
