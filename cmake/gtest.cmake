# The library headers every test program reads (GoogleTest, gmock, nlohmann/json and the standard headers they
# pull in) take most of a test unit's compile time; they are compiled once, into one precompiled header that
# every test program reuses. Project headers stay out of it: they change too often.
# Off for now: measured on 2 cores, the test units built in 457 s with it against 486 s without (the sanitized
# code generation, not the parsing, takes their time). Measure again with -DKESTRUNE_PCH=ON as the tests grow.
option(KESTRUNE_PCH "Precompile the heavy library headers of the test programs and the fake server" OFF)
if(KESTRUNE_PCH)
  set(pch_stub ${PROJECT_BINARY_DIR}/kestrune_test_pch.cpp)
  if(NOT EXISTS ${pch_stub})
    file(WRITE ${pch_stub} "// Carries the test programs' precompiled header.\n")
  endif()
  add_library(kestrune_test_pch STATIC ${pch_stub})
  # Every test unit is compiled with -pthread (some get it from their libraries anyway), so that one header fits
  # them all; a unit whose flags still differ reads the headers as text (a warning says so).
  target_link_libraries(kestrune_test_pch PRIVATE GTest::gmock GTest::gtest nlohmann_json::nlohmann_json)
  target_compile_options(kestrune_test_pch PRIVATE -pthread)
  target_precompile_headers(kestrune_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp> <algorithm>
    <any> <chrono> <filesystem> <functional> <map> <memory> <optional> <sstream> <string> <vector>)
endif()

# kestrune_add_gtest(<target> [WORKING_DIRECTORY <dir>] [EXTRA_ARGS <args...>] [PROPERTIES <name> <value>...])
#
# Registers a GoogleTest program as one CTest entry (named after the target) that runs all its cases in one
# process. Starting the program once per case (what gtest_discover_tests does) costs a process start, the
# sanitizers' start-up and a suite set-up (a fake server for the integration tests) for every case, and that
# grows with every test written. Only failing cases print (--gtest_brief), so a failure reads at once in
# `ctest --output-on-failure`; run the program itself with --gtest_filter to narrow one down.
function(kestrune_add_gtest target)
  cmake_parse_arguments(T "" "WORKING_DIRECTORY" "EXTRA_ARGS;PROPERTIES" ${ARGN})
  set(dir ${T_WORKING_DIRECTORY})
  if(NOT dir)
    set(dir ${CMAKE_CURRENT_BINARY_DIR})
  endif()
  if(TARGET kestrune_test_pch)
    target_precompile_headers(${target} REUSE_FROM kestrune_test_pch)
    target_compile_options(${target} PRIVATE -pthread -Wno-error=invalid-pch)
  endif()
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1 ${T_EXTRA_ARGS} WORKING_DIRECTORY ${dir})
  if(T_PROPERTIES)
    set_tests_properties(${target} PROPERTIES ${T_PROPERTIES})
  endif()
endfunction()

# Every gtest_discover_tests call of the tree (and the ones being written) takes the same road: one entry per
# program. The arguments that only matter to discovery are accepted and ignored.
function(gtest_discover_tests target)
  cmake_parse_arguments(D "NO_PRETTY_TYPES;NO_PRETTY_VALUES"
    "WORKING_DIRECTORY;DISCOVERY_MODE;DISCOVERY_TIMEOUT;TEST_PREFIX;TEST_SUFFIX;TEST_LIST;XML_OUTPUT_DIR"
    "EXTRA_ARGS;PROPERTIES;TEST_FILTER" ${ARGN})
  kestrune_add_gtest(${target} WORKING_DIRECTORY "${D_WORKING_DIRECTORY}" EXTRA_ARGS ${D_EXTRA_ARGS}
    PROPERTIES ${D_PROPERTIES})
endfunction()
