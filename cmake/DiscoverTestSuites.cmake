# Run by ctest before the tests (cmake -P): lists the GoogleTest suites of a test program and writes
# one CTest test for each, which runs that suite's cases in one process. Set by the caller:
# TEST_EXECUTABLE, TEST_PROPERTIES (a list of property names and values), CTEST_FILE.
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  TIMEOUT 60
  OUTPUT_VARIABLE _listing
  ERROR_VARIABLE _errors
  RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${TEST_EXECUTABLE} failed (${_result}):\n${_listing}${_errors}")
endif()

# A suite's line starts in the first column and its name ends with a dot ("Suite." or, for a
# parameterised or typed suite, "Prefix/Suite." and maybe "  # TypeParam = ..."); its cases'
# lines are indented.
string(REGEX MATCHALL "(^|\n)[^ \n#][^ \n]*\\." _lines "${_listing}")
set(_content "")
foreach(_line IN LISTS _lines)
  string(STRIP "${_line}" _suite)
  string(REGEX REPLACE "\\.$" "" _suite "${_suite}")
  string(APPEND _content
    "add_test([==[${_suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${_suite}.*]==])\n"
    "set_tests_properties([==[${_suite}]==] PROPERTIES")
  # As with single cases, a disabled suite shows as disabled rather than as passed.
  if(_suite MATCHES "(^|/)DISABLED_")
    string(APPEND _content " DISABLED TRUE")
  endif()
  foreach(_word IN LISTS TEST_PROPERTIES)
    string(APPEND _content " [==[${_word}]==]")
  endforeach()
  string(APPEND _content ")\n")
endforeach()
if(_content STREQUAL "")
  message(FATAL_ERROR "${TEST_EXECUTABLE} lists no test suite")
endif()
file(WRITE "${CTEST_FILE}" "${_content}")
