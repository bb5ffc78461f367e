#!/usr/bin/env bash
# Cross-builds the Windows port's libraries from Debian's source packages,
# once, into the ports cache, and prints the folder (a prefix with bin/,
# include/, lib/). A second run with the same packages, compiler, flags and
# script only prints the folder.
#
# The libraries are built in a staging folder and moved into place only when
# all of them are done, so a killed build never leaves a half cache.
#   DRAINFALL_PORTS_JOBS   parallel jobs (default 2)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=lib.sh
source "$here/lib.sh"

triple=x86_64-w64-mingw32
toolchain=$root/cmake/mingw-w64.cmake
jobs=${DRAINFALL_PORTS_JOBS:-2}
# The folders' names carry the key: ccache sees them relative, so a new key
# (a changed script) compiles again only what really changed.
export CCACHE_BASEDIR=$ports_cache
packages=(zlib libzip libsdl2 freetype libsdl2-ttf libsdl2-image libxmp libsdl2-mixer curl nlohmann-json3)
cflags="-O2 -DNDEBUG"

command -v "$triple-gcc-posix" >/dev/null || {
  ports_log "no $triple-gcc-posix: install g++-mingw-w64-x86-64-posix (scripts/windows does)"
  exit 1
}
ports_enable_sources

key=$(ports_key "$triple-gcc-posix --version" "$cflags $(sha256sum "$toolchain" | cut -c1-16)" "$0" "${packages[@]}")
prefix=$ports_cache/windows-$key

build_all() {
  if [ -f "$prefix/.complete" ]; then return 0; fi
  local stage=$ports_cache/windows-$key.staging
  local work=$ports_cache/windows-$key.work
  rm -rf "$stage" "$work"
  mkdir -p "$stage" "$work"
  local started=$SECONDS

  # Every CMake project the same way: cross-compiled against what is already
  # in the staging folder, shared libraries, stripped on install.
  cmake_lib() {
    local name=$1 src=$2
    shift 2
    ports_log "building $name"
    local log=$work/$name.log
    if ! {
      DRAINFALL_WINDOWS_LIBS=$stage PKG_CONFIG_LIBDIR=$stage/lib/pkgconfig \
        cmake -S "$src" -B "$work/$name" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DDRAINFALL_WINDOWS_LIBS="$stage" \
        -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS_RELEASE="$cflags" \
        -DCMAKE_CXX_FLAGS_RELEASE="$cflags" \
        --no-warn-unused-cli \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache \
        -DCMAKE_INSTALL_PREFIX="$stage" \
        -DBUILD_SHARED_LIBS=ON \
        "$@" &&
        DRAINFALL_WINDOWS_LIBS=$stage nice -n 19 cmake --build "$work/$name" -j"$jobs" &&
        cmake --install "$work/$name" --strip
    } >"$log" 2>&1; then
      tail -n 30 "$log" >&2
      ports_log "$name failed (log: $log)"
      return 1
    fi
  }

  # A copy of a source tree, for the packages whose tree needs a mend.
  copy_tree() {
    rm -rf "$work/$2.src"
    cp -a "$1" "$work/$2.src"
    printf '%s\n' "$work/$2.src"
  }

  local src

  # zlib: the dfsg tarball lacks win32/zlib1.rc, which the MinGW build
  # compiles into the DLL; a version block of our own stands in. Its .pc
  # file goes where pkg-config looks.
  src=$(copy_tree "$(ports_fetch zlib)" zlib)
  if [ ! -f "$src/win32/zlib1.rc" ]; then
    local zver
    zver=$(sed -n 's/^#define ZLIB_VERSION "\([0-9.]*\).*/\1/p' "$src/zlib.h")
    mkdir -p "$src/win32"
    cat >"$src/win32/zlib1.rc" <<RC
1 VERSIONINFO
FILEVERSION ${zver//./,},0
PRODUCTVERSION ${zver//./,},0
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904E4"
    BEGIN
      VALUE "FileDescription", "zlib data compression library"
      VALUE "FileVersion", "$zver"
      VALUE "ProductName", "zlib"
    END
  END
END
RC
  fi
  cmake_lib zlib "$src" -DINSTALL_PKGCONFIG_DIR="$stage/lib/pkgconfig"

  cmake_lib libzip "$(ports_fetch libzip)" \
    -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF \
    -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF

  cmake_lib sdl2 "$(ports_fetch libsdl2)" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF

  # Plain TrueType fonts only: no compressed or colour-bitmap fonts.
  cmake_lib freetype "$(ports_fetch freetype)" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

  cmake_lib sdl2_ttf "$(ports_fetch libsdl2-ttf)" \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

  # PNG and JPEG through the built-in stb_image: no libpng, no libjpeg.
  cmake_lib sdl2_image "$(ports_fetch libsdl2-image)" \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BACKEND_WIC=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF

  # libxmp builds with autotools.
  ports_log "building libxmp"
  src=$(copy_tree "$(ports_fetch libxmp)" libxmp)
  if ! (
    cd "$src" &&
      CC="ccache $triple-gcc-posix" CFLAGS="$cflags" ./configure --host="$triple" \
        --prefix="$stage" --enable-shared --disable-static &&
      nice -n 19 make -j"$jobs" && make install
  ) >"$work/libxmp.log" 2>&1; then
    tail -n 30 "$work/libxmp.log" >&2
    ports_log "libxmp failed (log: $work/libxmp.log)"
    return 1
  fi
  "$triple-strip" --strip-unneeded "$stage"/bin/libxmp*.dll

  # SDL2_mixer: its Findlibxmp.cmake calls find_package_handle_standard_args
  # without including the module that defines it. Music is .xm through
  # libxmp, effects are .wav; every other codec stays out.
  src=$(copy_tree "$(ports_fetch libsdl2-mixer)" sdl2_mixer)
  sed -i '1i include(FindPackageHandleStandardArgs)' "$src/cmake/Findlibxmp.cmake"
  cmake_lib sdl2_mixer "$src" \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON \
    -DSDL2MIXER_MOD=ON -DSDL2MIXER_MOD_MODPLUG=OFF -DSDL2MIXER_MOD_XMP=ON -DSDL2MIXER_MOD_XMP_SHARED=OFF

  # libcurl: HTTP and HTTPS only, TLS and certificates from Windows itself.
  cmake_lib curl "$(ports_fetch curl)" \
    -DHTTP_ONLY=ON -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_USE_LIBSSH2=OFF \
    -DCURL_ZLIB=OFF -DCURL_BROTLI=OFF -DCURL_ZSTD=OFF -DUSE_LIBIDN2=OFF -DUSE_NGHTTP2=OFF \
    -DCURL_DISABLE_LDAP=ON -DCURL_DISABLE_COOKIES=ON -DCURL_DISABLE_ALTSVC=ON \
    -DENABLE_UNIX_SOCKETS=OFF -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DENABLE_MANUAL=OFF \
    -DPICKY_COMPILER=OFF -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none

  # nlohmann-json: headers and its CMake package only.
  cmake_lib nlohmann_json "$(ports_fetch nlohmann-json3)" -DJSON_BuildTests=OFF -DJSON_Install=ON

  # What the packages must carry beside the DLLs: each source package's
  # copyright file, which names every licence in it.
  mkdir -p "$stage/share/licenses"
  local pkg
  for pkg in "${packages[@]}"; do
    cp "$(ports_fetch "$pkg")/debian/copyright" "$stage/share/licenses/$pkg.txt"
  done

  # The staging path is written into .pc and CMake files: point them at
  # the final folder before moving there.
  grep -rlF "$stage" "$stage/lib" "$stage/bin" "$stage/share" 2>/dev/null |
    while read -r f; do
      case $f in *.pc | *.cmake | *-config | *.la) sed -i "s|$stage|$prefix|g" "$f" ;; esac
    done
  printf 'built in %d s\n' $((SECONDS - started)) >"$stage/.complete"
  rm -rf "$prefix"
  mv "$stage" "$prefix"
  rm -rf "$work"
  ports_log "libraries built in $((SECONDS - started)) s: $prefix"
}

ports_locked "$ports_cache/windows.lock" build_all
[ -f "$prefix/.complete" ] || {
  ports_log "the library build did not complete"
  exit 1
}
printf '%s\n' "$prefix"
