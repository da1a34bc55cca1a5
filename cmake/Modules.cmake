# tms_add_module(name SOURCES ... [PUBLIC ...] [PRIVATE ...]): one module of src/ as a static
# library. It links only what it names: lower modules and outside libraries, PUBLIC where its own
# headers use them. Every module includes by path from src/ ("util/data/data.h").
function(tms_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()
