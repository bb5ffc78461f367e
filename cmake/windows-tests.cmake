# Tests of the Windows pieces of the platform layer, cross-built and run
# under Wine by scripts/ports/windows-test.sh (which also runs the Linux
# end-to-end tests on this build's game folder). GoogleTest from Debian's
# own sources (libgtest-dev ships them).
set(DRAINFALL_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built for Windows here")
if(NOT EXISTS ${DRAINFALL_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "no GoogleTest sources in ${DRAINFALL_GTEST_SOURCE} (apt-get install libgtest-dev)")
endif()
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${DRAINFALL_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

file(GLOB WINDOWS_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/windows/*_test.cpp)
add_executable(windows_platform_test ${WINDOWS_TEST_SOURCES})
target_link_libraries(windows_platform_test PRIVATE game gtest_main)
if(TARGET SDL2::SDL2main)
  # SDL.h renames main; the tests bring gtest's own.
  target_compile_definitions(windows_platform_test PRIVATE SDL_MAIN_HANDLED)
endif()
target_link_options(windows_platform_test PRIVATE -static-libgcc -static-libstdc++)
# It finds the game's DLLs through WINEPATH.
set_target_properties(windows_platform_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
add_dependencies(windows_platform_test drainfall)
