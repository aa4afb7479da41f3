# Compiler launcher, warnings and sanitizers shared by every target of the project.

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  set(CMAKE_C_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CCACHE_PROGRAM})
endif()

# Our own code gets the warnings; outside headers are included as system headers.
add_library(brennic_warnings INTERFACE)
target_compile_options(brennic_warnings INTERFACE -Wall -Wextra)
if(BRENNIC_WERROR)
  target_compile_options(brennic_warnings INTERFACE -Werror)
endif()

if(BRENNIC_SANITIZE)
  # The engine and the file readers parse bytes: a memory fault must stop the test run.
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${_san})
  add_link_options(${_san})
endif()

# A test program links the libraries in statically, and the tree has about two hundred of them:
# LLVM's linker does each link in about half the time of the default one.
include(CheckLinkerFlag)
check_linker_flag(CXX "-fuse-ld=lld" BRENNIC_LINKER_LLD)
if(BRENNIC_LINKER_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# Every test program links the libraries in statically, so full debug information in each one
# makes a sanitized tree pass 25 GB and a full disk stops the build. Compressed sections keep all
# of it for the debugger and the sanitizers' reports at about half the room.
check_linker_flag(CXX "-Wl,--compress-debug-sections=zlib" BRENNIC_LINK_COMPRESSES_DEBUG)
if(BRENNIC_LINK_COMPRESSES_DEBUG)
  add_link_options(-Wl,--compress-debug-sections=zlib)
endif()
