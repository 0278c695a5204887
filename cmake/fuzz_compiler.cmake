# The fuzz targets need libFuzzer, which comes with clang (Debian: clang and
# libclang-rt-dev): on any other compiler, configuring stops with one line.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer)
set(CMAKE_REQUIRED_QUIET ON)
check_cxx_source_compiles([[
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }
]] GRLIBPCX_HAS_LIBFUZZER)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_QUIET)
if(NOT GRLIBPCX_HAS_LIBFUZZER)
  message(FATAL_ERROR "GRLIBPCX_FUZZ needs clang's libFuzzer, not ${CMAKE_CXX_COMPILER_ID} "
          "${CMAKE_CXX_COMPILER_VERSION}: cmake --preset fuzz")
endif()
