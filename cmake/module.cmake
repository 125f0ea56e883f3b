# kestrune_module(DEPS <targets...> [TEST_DEPS <targets...>])
#
# Called from src/<path>/CMakeLists.txt. Builds the folder's *.cpp into the static library
# <path with / as _> (src/velko/layout -> velko_layout) and, when tests/unit/<path>/ holds
# *_test.cpp files, a test program <name>_test registered with CTest (one entry, see cmake/gtest.cmake).
function(kestrune_module)
  cmake_parse_arguments(M "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" name ${rel})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # Header-only modules still get a library of their own, so every module links the same way.
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_module.cpp)
    if(NOT EXISTS ${stub})
      file(WRITE ${stub} "// ${name} has no compiled sources of its own.\n")
    endif()
    set(sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  set_property(GLOBAL APPEND PROPERTY KESTRUNE_MODULES ${name})
  # For the layer check (tests/layers): the module, its folder and what it declares.
  list(JOIN M_DEPS " " deps_line)
  set_property(GLOBAL APPEND_STRING PROPERTY KESTRUNE_MODULE_LINES "${name} ${rel} ${deps_line}\n")

  if(KESTRUNE_TESTS)
    file(GLOB tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/unit/${rel}/*_test.cpp)
    if(tests)
      add_executable(${name}_test ${tests})
      target_include_directories(${name}_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
      target_link_libraries(${name}_test PRIVATE ${name} ${M_TEST_DEPS} testsupport_frame GTest::gmock GTest::gtest_main)
      kestrune_add_gtest(${name}_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        PROPERTIES LABELS unit ENVIRONMENT "KESTRUNE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    endif()
  endif()
endfunction()
