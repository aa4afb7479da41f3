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

# A static library for one stand-in of a platform service or outside library (src/platform/<name>).
# The target is platform_<name>; its headers are reached as "<name>/Header.h".
function(brennic_platform_library name)
  add_library(platform_${name} STATIC ${ARGN})
  target_include_directories(platform_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src/platform)
  target_link_libraries(platform_${name} PRIVATE brennic_warnings)
endfunction()
