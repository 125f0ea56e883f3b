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
# process. Starting the program once per case costs a process start, the sanitizers' start-up and a suite set-up
# (a fake server for the integration tests) for every case, and that grows with every test written. Only failing
# cases print (--gtest_brief), so a failure reads at once in `ctest --output-on-failure`; run the program itself
# with --gtest_filter to narrow one down.
#
# With -DKESTRUNE_TEST_PER_CASE=ON the cases are listed by GoogleTest's own discovery instead (gtest_discover_tests
# of CMake's GoogleTest module, run before the tests, not at build time), one CTest entry a case, for
# `ctest -R <case>` or a rerun of the failed cases alone; the labels and properties are the same.
option(KESTRUNE_TEST_PER_CASE "One CTest entry per GoogleTest case instead of one per test program" OFF)
include(GoogleTest)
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
  if(KESTRUNE_TEST_PER_CASE)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${dir} EXTRA_ARGS ${T_EXTRA_ARGS}
      PROPERTIES ${T_PROPERTIES})
    return()
  endif()
  add_test(NAME ${target} COMMAND ${target} --gtest_brief=1 ${T_EXTRA_ARGS} WORKING_DIRECTORY ${dir})
  if(T_PROPERTIES)
    set_tests_properties(${target} PROPERTIES ${T_PROPERTIES})
  endif()
endfunction()

# kestrune_integration_test(<name> [SOURCES <files...>] LIBS <libraries...>)
#
# The integration test program <name>_integration_test, registered as one entry labelled integration. Its sources
# are every .cpp of the folder <name>/ beside the calling CMakeLists.txt (the tests and their fixtures) or, with no
# such folder, the one file <name>_integration_test.cpp; SOURCES names them instead. It sees the test support
# headers and its folder's, knows the fake server's path (FAKESERVER_BIN) and is built after the fake server.
function(kestrune_integration_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  set(target ${name}_integration_test)
  set(folder ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  if(T_SOURCES)
    set(sources ${T_SOURCES})
  elseif(IS_DIRECTORY ${folder})
    file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  else()
    set(sources ${target}.cpp)
  endif()
  add_executable(${target} ${sources})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(IS_DIRECTORY ${folder})
    target_include_directories(${target} PRIVATE ${folder})
  endif()
  target_compile_definitions(${target} PRIVATE FAKESERVER_BIN="$<TARGET_FILE:kestrune-fakeserver>")
  target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main Threads::Threads)
  add_dependencies(${target} kestrune-fakeserver)
  kestrune_add_gtest(${target} PROPERTIES LABELS integration)
endfunction()
