# kestrune_embed(TARGET <lib> FUNCTION <qualified name> FILES <path relative to data/>...)
#
# Compiles files into <lib>: generates `const platform::embed::FS& <qualified name>()` holding each
# file as a byte array under its path relative to data/ ("translations/en.json"). The module
# declares that function and calls it, so the linker always keeps the data (a static registration
# object would be dropped from a static library when nothing references it).
function(kestrune_embed)
  cmake_parse_arguments(E "" "TARGET;FUNCTION" "FILES" ${ARGN})
  if(NOT E_TARGET OR NOT E_FUNCTION OR NOT E_FILES)
    message(FATAL_ERROR "kestrune_embed needs TARGET, FUNCTION and FILES")
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${E_TARGET}_embedded.cpp)
  set(inputs)
  foreach(f IN LISTS E_FILES)
    list(APPEND inputs ${PROJECT_SOURCE_DIR}/data/${f})
  endforeach()
  # A list cannot cross the command line intact, so the paths travel joined by commas.
  string(REPLACE ";" "," files_arg "${E_FILES}")
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DROOT=${PROJECT_SOURCE_DIR}/data -DFILES=${files_arg}
            -DFUNCTION=${E_FUNCTION} -P ${PROJECT_SOURCE_DIR}/cmake/embed_generate.cmake
    DEPENDS ${inputs} ${PROJECT_SOURCE_DIR}/cmake/embed_generate.cmake
    COMMENT "Embedding ${files_arg}"
    VERBATIM)
  target_sources(${E_TARGET} PRIVATE ${out})
  target_link_libraries(${E_TARGET} PUBLIC platform_embed)
endfunction()
