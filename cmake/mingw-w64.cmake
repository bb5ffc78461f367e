# Cross-builds for 64-bit Windows with Debian's mingw-w64. The -posix
# compilers: the game's threads and mutexes need winpthreads underneath.
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DDRAINFALL_WINDOWS_LIBS=<libraries>
# (scripts/windows does all of it.)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DRAINFALL_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DRAINFALL_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DRAINFALL_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${DRAINFALL_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${DRAINFALL_MINGW_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${DRAINFALL_MINGW_TRIPLE}-ranlib CACHE FILEPATH "")
set(CMAKE_STRIP ${DRAINFALL_MINGW_TRIPLE}-strip CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${DRAINFALL_MINGW_TRIPLE}-objdump CACHE FILEPATH "")

# The cross-built libraries' prefix; try_compile projects see it through the
# environment.
if(NOT DRAINFALL_WINDOWS_LIBS AND DEFINED ENV{DRAINFALL_WINDOWS_LIBS})
  set(DRAINFALL_WINDOWS_LIBS "$ENV{DRAINFALL_WINDOWS_LIBS}")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DRAINFALL_WINDOWS_LIBS)

# Headers, libraries and CMake packages only from the mingw sysroot and the
# libraries' prefix; programs (pkg-config, windres) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${DRAINFALL_MINGW_TRIPLE} ${DRAINFALL_WINDOWS_LIBS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
