# grlibpcx_targets(VAR): every target the folders of this tree define, for
# what is done to all of them once they are (cmake_language(DEFER) calls).
function(grlibpcx_targets var)
  set(found "")
  set(folders ${CMAKE_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders folder)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(below DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    list(APPEND found ${targets})
    list(APPEND folders ${below})
  endwhile()
  set(${var} ${found} PARENT_SCOPE)
endfunction()
