# kestrune_embed(TARGET <lib> FILES <path relative to src/>...)
#
# Compiles files into the program: each becomes a byte array registered with platform::embed
# under its path relative to src/ ("translations/en.json").
function(kestrune_embed)
  cmake_parse_arguments(E "" "TARGET" "FILES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${E_TARGET}_embedded.cpp)
  set(inputs)
  foreach(f IN LISTS E_FILES)
    list(APPEND inputs ${PROJECT_SOURCE_DIR}/src/${f})
  endforeach()
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DOUT=${out} -DROOT=${PROJECT_SOURCE_DIR}/src "-DFILES=${E_FILES}"
            -P ${PROJECT_SOURCE_DIR}/cmake/embed_generate.cmake
    DEPENDS ${inputs} ${PROJECT_SOURCE_DIR}/cmake/embed_generate.cmake
    COMMENT "Embedding ${E_FILES}")
  target_sources(${E_TARGET} PRIVATE ${out})
endfunction()
