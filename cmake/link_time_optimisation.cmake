# Optimised builds optimise across sources at link time where the compiler
# can: every emulated access passes through the bus, the machine record and
# the adapter's units, each in a source of its own, and inlining them into
# one another takes about a third off what an access costs the host. The
# installed libraries' objects keep ordinary code beside the link-time code
# (GCC's fat objects), so their archives link with or without link-time
# optimisation, and with another compiler. Sanitizer and fuzz builds are
# left as they are, and so is a build given
# -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON or OFF, and the web build, which
# takes it for the emulated PC's hot path and the library alone
# (web/CMakeLists.txt).
if(DEFINED CMAKE_INTERPROCEDURAL_OPTIMIZATION OR GRLIBPCX_SANITIZE OR GRLIBPCX_FUZZ OR EMSCRIPTEN
   OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo)$")
  return()
endif()
include(CheckIPOSupported)
check_ipo_supported(RESULT grlibpcx_ipo OUTPUT grlibpcx_ipo_why LANGUAGES CXX)
if(NOT grlibpcx_ipo)
  message(STATUS "Link-time optimisation not available: ${grlibpcx_ipo_why}")
  return()
endif()
set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(GRLIBPCX_FAT_OBJECTS -ffat-lto-objects)  # for the installed libraries (install.cmake)
endif()
