# The fuzz build: clang's libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer on every library, so a finding anywhere below a
# reader stops the run. Configure with CC=clang CXX=clang++ (scripts/fuzz does).
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "DRAINFALL_FUZZ needs clang (CC=clang CXX=clang++)")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                    -fno-sanitize-recover=undefined)
add_link_options(-fsanitize=address,undefined)
