# layer_headers(TARGET FOLDER [DIRECTORY]): TARGET's headers are included as
# "FOLDER/name.h". Each layer gets an include folder of its own in the build
# tree holding a single link, named FOLDER, to its sources, so that a target
# sees the headers of the layers it links and no others: an include that goes
# around a layer stays a build error, and two headers of one name cannot be
# mixed up.
function(layer_headers target folder)
  set(source ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARGC GREATER 2)
    set(source ${ARGV2})
  endif()
  set(root ${CMAKE_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${source} ${root}/${folder} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE $<BUILD_INTERFACE:${root}>)
  else()
    target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${root}>)
  endif()
endfunction()
