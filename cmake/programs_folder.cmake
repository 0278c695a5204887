# The programs' folder holds this configuration's programs and no others: a
# program that an earlier configuration built there and this one has no
# target for (one renamed or gone, or moved beside the tests) is removed, so
# that the folder is what a user is given. Files with an extension (the
# guide's pictures) stay.
function(grlibpcx_remove_stale_programs)
  grlibpcx_targets(targets)
  set(programs "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
    if(type STREQUAL "EXECUTABLE" AND folder STREQUAL CMAKE_RUNTIME_OUTPUT_DIRECTORY)
      list(APPEND programs ${target})
    endif()
  endforeach()
  file(GLOB made LIST_DIRECTORIES false RELATIVE ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
       ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/*)
  foreach(name ${made})
    if(NOT name MATCHES "\\." AND NOT name IN_LIST programs)
      file(REMOVE ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL grlibpcx_remove_stale_programs)
