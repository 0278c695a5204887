# The warnings every target of this tree is built with, in one interface
# target, grlibpcx_warnings, that each of them links (the werror preset makes
# them errors): -Wconversion too, so that a local build warns where CI fails.
# Clang's -Wconversion also takes in -Wsign-conversion, which GCC's leaves
# out; both compilers warn alike.
add_library(grlibpcx_warnings INTERFACE)
target_compile_options(grlibpcx_warnings INTERFACE
  -Wall -Wextra -Wshadow -Wconversion $<$<CXX_COMPILER_ID:Clang>:-Wno-sign-conversion>)

# Every library and program of the tree links the warnings, within this tree
# only: they stay out of the installed package's targets.
function(grlibpcx_link_warnings)
  grlibpcx_targets(targets)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$")
      target_link_libraries(${target} PRIVATE $<BUILD_INTERFACE:grlibpcx_warnings>)
    endif()
  endforeach()
endfunction()

# Once every folder has defined its targets.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL grlibpcx_link_warnings)
