# Folders join the build by holding a CMakeLists.txt: a parent adds every child folder that has one,
# so a new module or test area needs no edit of its parent.
function(brennic_add_subdirectories)
  file(GLOB _children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(_child IN LISTS _children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endfunction()

# With the tests, about ninety test programs link the program's libraries: as shared libraries they
# are linked once rather than into every test program, which keeps the build tree and its links
# small. The program as built for release, and the fuzz targets, hold them themselves. A shared
# library of the program exports all it has, inline functions included, so that a test program and
# the library share one copy of every static; the platform layers it takes in export theirs for the
# same reason.
if(BRENNIC_TESTS AND NOT BRENNIC_FUZZ)
  set(BRENNIC_CLIENT_LIBRARY SHARED)
else()
  set(BRENNIC_CLIENT_LIBRARY STATIC)
endif()
# A loadable module that takes in a platform layer keeps that copy to itself, as it did when the
# layers exported nothing: the program's library and the module must not offer one global twice.
if(BRENNIC_CLIENT_LIBRARY STREQUAL "SHARED")
  string(APPEND CMAKE_MODULE_LINKER_FLAGS " -Wl,--exclude-libs,ALL")
endif()
function(brennic_client_visibility target)
  if(BRENNIC_CLIENT_LIBRARY STREQUAL "SHARED")
    set_target_properties(${target} PROPERTIES C_VISIBILITY_PRESET default CXX_VISIBILITY_PRESET default
                                               VISIBILITY_INLINES_HIDDEN OFF)
    get_target_property(_type ${target} TYPE)
    if(_type STREQUAL "SHARED_LIBRARY")
      target_link_options(${target} PRIVATE -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/client-library.ver)
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/client-library.ver)
    endif()
  endif()
endfunction()

# A static library for one stand-in of a platform service or outside library (src/platform/<name>).
# The target is platform_<name>; its headers are reached as "<name>/Header.h".
function(brennic_platform_library name)
  add_library(platform_${name} STATIC ${ARGN})
  brennic_client_visibility(platform_${name})
  target_include_directories(platform_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src/platform)
  target_link_libraries(platform_${name} PRIVATE brennic_warnings)
endfunction()
