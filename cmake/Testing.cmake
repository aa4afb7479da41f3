find_package(GTest REQUIRED)
include(GoogleTest)

# The screen reader of the window tests, compiled once for all of them.
if(BRENNIC_GUI)
  find_package(X11 REQUIRED)
  add_library(brennic_screen_pixels STATIC ${PROJECT_SOURCE_DIR}/tests/support/ScreenPixels.cpp)
  target_include_directories(brennic_screen_pixels PUBLIC ${PROJECT_SOURCE_DIR}/tests/support)
  target_link_libraries(brennic_screen_pixels PUBLIC X11::X11 PRIVATE brennic_warnings)
endif()

# brennic_test(<name> SOURCES <files...> LIBS <targets...> [GUI])
# One GoogleTest executable per test area; GUI tests carry the label "gui". Each of them runs on a
# virtual X server of its own (tests/support/own-display), so they run side by side like the others
# and need no display around ctest. CMake up to 3.27 runs a test through the target's
# CROSSCOMPILING_EMULATOR, from 3.29 through its TEST_LAUNCHER.
function(brennic_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main brennic_warnings)
  # Helpers every test area shares, such as TestFolder.h.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  set(_properties TIMEOUT 300)
  if(ARG_GUI)
    # Window tests' screenshots read what the X server shows.
    target_link_libraries(${name} PRIVATE brennic_screen_pixels)
    set_target_properties(${name} PROPERTIES
      CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/support/own-display
      TEST_LAUNCHER ${PROJECT_SOURCE_DIR}/tests/support/own-display)
    # GTK and fontconfig keep caches alive until exit; those are not our leaks.
    list(APPEND _properties LABELS gui ENVIRONMENT ASAN_OPTIONS=detect_leaks=0)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${_properties})
endfunction()

# brennic_test_suites(<target> [PROPERTIES <name> <value>...])
# One CTest test for each GoogleTest suite of a test program, named after the suite, rather than one
# for each case. For programs whose suites set up something costly once for all their cases (the
# engine over the built data folder takes seconds to start): run case by case, every case would pay
# for it again. A failing case fails its suite's test; the output names the case. Listed, like
# gtest_discover_tests in PRE_TEST mode, when ctest runs after the program changed. For programs
# that open no window (no own-display in front). As with gtest_discover_tests, a test runs in the
# program's build folder.
function(brennic_test_suites target)
  cmake_parse_arguments(ARG "" "" "PROPERTIES" ${ARGN})
  set(_base ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites)
  string(CONCAT _include
    "if(EXISTS [==[$<TARGET_FILE:${target}>]==])\n"
    "  if(NOT EXISTS [==[${_base}.cmake]==] OR\n"
    "     NOT [==[${_base}.cmake]==] IS_NEWER_THAN [==[$<TARGET_FILE:${target}>]==] OR\n"
    "     NOT [==[${_base}.cmake]==] IS_NEWER_THAN \"\${CMAKE_CURRENT_LIST_FILE}\")\n"
    "    set(TEST_EXECUTABLE [==[$<TARGET_FILE:${target}>]==])\n"
    "    set(TEST_PROPERTIES [==[WORKING_DIRECTORY;${CMAKE_CURRENT_BINARY_DIR};${ARG_PROPERTIES}]==])\n"
    "    set(CTEST_FILE [==[${_base}.cmake]==])\n"
    "    include([==[${PROJECT_SOURCE_DIR}/cmake/DiscoverTestSuites.cmake]==])\n"
    "  endif()\n"
    "  include([==[${_base}.cmake]==])\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT ${_base}_include.cmake CONTENT "${_include}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_base}_include.cmake)
endfunction()
