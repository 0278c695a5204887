# What `cmake --install` puts under the prefix, for programs built outside
# this tree: the library and the platform as static libraries, the headers a
# DOS program includes, pcxtool, the package files, so that
#   find_package(grlibpcx CONFIG REQUIRED)
#   target_link_libraries(program PRIVATE grlibpcx::grlibpcx grlibpcx::platform)
# or `pkg-config --cflags --libs grlibpcx` builds one, and the guide's
# programs with their pictures and a CMakeLists.txt that builds them so
# (share/grlibpcx/guide). The machine's own headers are not installed: an
# installed program sees the library and the DOS program interface only.
include(CMakePackageConfigHelpers)
include(GNUInstallDirs)

set(GRLIBPCX_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/grlibpcx)
set(GRLIBPCX_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/grlibpcx)
set(GRLIBPCX_INSTALL_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The static libraries in the order they link; the platform's under names of
# the package's own.
set(grlibpcx_platform_libraries dosruntime frontends hostfiles inspect bios machine trace vga)
set(GRLIBPCX_PC_LIBS -lgrlibpcx)
foreach(target ${grlibpcx_platform_libraries})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME grlibpcx_${target})
  string(APPEND GRLIBPCX_PC_LIBS " -lgrlibpcx_${target}")
endforeach()
# Objects a program outside links whatever its compiler (link_time_optimisation.cmake).
if(GRLIBPCX_FAT_OBJECTS)
  foreach(target grlibpcx ${grlibpcx_platform_libraries})
    target_compile_options(${target} PRIVATE ${GRLIBPCX_FAT_OBJECTS})
  endforeach()
endif()
# What the headers ask of a program's compiler.
target_compile_features(dosapi INTERFACE cxx_std_17)
target_compile_features(grlibpcx INTERFACE cxx_std_17)
# Installing takes what the build made, and a build of one program (make run
# builds TIRLO alone) lacks some: refused in one line before anything is
# installed.
set(grlibpcx_build_check "")
foreach(target grlibpcx ${grlibpcx_platform_libraries} pcxtool)
  string(APPEND grlibpcx_build_check "
    if(NOT EXISTS \"$<TARGET_FILE:${target}>\")
      message(FATAL_ERROR
              \"$<TARGET_FILE_NAME:${target}> is not built yet: run make first, then install\")
    endif()")
endforeach()
install(CODE "${grlibpcx_build_check}")
# The headers are the file sets the library and the DOS program interface
# declare: the library's in include/grlibpcx/, the interface's below them in
# dos/. The machine's own headers are not installed at all.
install(TARGETS grlibpcx EXPORT grlibpcxTargets ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        FILE_SET HEADERS DESTINATION ${GRLIBPCX_INSTALL_INCLUDEDIR})
install(TARGETS dosapi EXPORT grlibpcxTargets FILE_SET HEADERS DESTINATION ${GRLIBPCX_INSTALL_INCLUDEDIR}/dos)
install(TARGETS ${grlibpcx_platform_libraries} platform EXPORT grlibpcxTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS pcxtool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The guide's programs, the pictures they read and the CMakeLists.txt that
# builds them against this package (examples/CMakeLists.txt says which).
install(FILES ${GRLIBPCX_GUIDE_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/grlibpcx/guide)

install(EXPORT grlibpcxTargets NAMESPACE grlibpcx:: DESTINATION ${GRLIBPCX_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/grlibpcxConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/grlibpcxConfig.cmake
                              INSTALL_DESTINATION ${GRLIBPCX_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/grlibpcxConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/grlibpcxConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/grlibpcxConfigVersion.cmake
        DESTINATION ${GRLIBPCX_INSTALL_CMAKEDIR})

# pkg-config: the prefix found from the file's own place, so that the
# installed tree can be moved.
file(RELATIVE_PATH GRLIBPCX_PC_PREFIX /${GRLIBPCX_INSTALL_PKGCONFIGDIR} /)
string(REGEX REPLACE "/$" "" GRLIBPCX_PC_PREFIX "${GRLIBPCX_PC_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/grlibpcx.pc.in ${CMAKE_CURRENT_BINARY_DIR}/grlibpcx.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/grlibpcx.pc DESTINATION ${GRLIBPCX_INSTALL_PKGCONFIGDIR})
