# Read by CTest as it starts (kv_test_discover in Kalvend.cmake): one test
# for each test suite of the program KV_SUITES_PROGRAM, named after the suite
# and run in a process of its own with the suite's filter. Every test of a
# suite starts from a fresh program state (tests/support/TestIsolation.h), so
# it runs there as it runs alone.
if(NOT EXISTS "${KV_SUITES_PROGRAM}")
  get_filename_component(_kv_name "${KV_SUITES_PROGRAM}" NAME)
  add_test("${_kv_name}_NOT_BUILT" "${KV_SUITES_PROGRAM}")
  return()
endif()
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${KV_SUITES_PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE _kv_list ERROR_VARIABLE _kv_errors RESULT_VARIABLE _kv_result)
if(NOT _kv_result EQUAL 0)
  message(FATAL_ERROR "${KV_SUITES_PROGRAM} did not list its tests (${_kv_result}): ${_kv_errors}")
endif()
string(REPLACE "\n" ";" _kv_lines "${_kv_list}")
foreach(_kv_line IN LISTS _kv_lines)
  # A suite's line: "Suite." or "Values/Suite.", maybe with "  # TypeParam".
  if(_kv_line MATCHES "^([^ #][^ ]*)\\.")
    add_test("${CMAKE_MATCH_1}" "${KV_SUITES_PROGRAM}" "--gtest_filter=${CMAKE_MATCH_1}.*")
    # A suite whose tests passed but some of which were skipped ends with
    # 77 (tests/support/TestIsolation.h): CTest shows it as skipped.
    set_tests_properties("${CMAKE_MATCH_1}" PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KV_SKIPPED_EXIT_CODE=77" SKIP_RETURN_CODE 77)
  endif()
endforeach()
