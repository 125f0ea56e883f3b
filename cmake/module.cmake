# kestrune_module(DEPS <targets...> [TEST_DEPS <targets...>])
#
# Called from src/<path>/CMakeLists.txt. Builds the folder's *.cpp into the static library
# <path with / as _> (src/velko/layout -> velko_layout). The unit tests in tests/unit/<path>/*_test.cpp go
# into the unit test program of the folder's first part (src/velko/... -> velko_unit_test, built by
# kestrune_unit_programs), with the module and its TEST_DEPS.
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
      string(REGEX REPLACE "/.*" "" area ${rel})
      set_property(GLOBAL APPEND PROPERTY KESTRUNE_UNIT_AREAS ${area})
      set_property(GLOBAL APPEND PROPERTY KESTRUNE_UNIT_SOURCES_${area} ${tests})
      set_property(GLOBAL APPEND PROPERTY KESTRUNE_UNIT_LIBS_${area} ${name} ${M_TEST_DEPS})
    endif()
  endif()
endfunction()

# kestrune_unit_programs()
#
# Called once every module is known: one unit test program per first part of src/ (velko_unit_test, ...),
# registered with CTest as one entry (see cmake/gtest.cmake). A program for each module would compile
# GoogleTest's and the library headers' templates into each of a hundred programs and link each of them; with
# one program for a part, a unity build compiles them once for several test files.
function(kestrune_unit_programs)
  get_property(areas GLOBAL PROPERTY KESTRUNE_UNIT_AREAS)
  list(REMOVE_DUPLICATES areas)
  foreach(area IN LISTS areas)
    get_property(sources GLOBAL PROPERTY KESTRUNE_UNIT_SOURCES_${area})
    get_property(libs GLOBAL PROPERTY KESTRUNE_UNIT_LIBS_${area})
    list(REMOVE_DUPLICATES libs)
    add_executable(${area}_unit_test ${sources})
    target_include_directories(${area}_unit_test PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${area}_unit_test PRIVATE ${libs} testsupport_frame GTest::gmock GTest::gtest_main)
    kestrune_add_gtest(${area}_unit_test WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      PROPERTIES LABELS unit ENVIRONMENT "KESTRUNE_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  endforeach()
endfunction()
