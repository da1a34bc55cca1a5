# tms_add_module(name [SOURCES ...] [HEADERS ...] [PUBLIC ...] [PRIVATE ...]): one module of src/ as
# a static library, or a header-only one when it has HEADERS and no SOURCES. It links only what it
# names: lower modules and outside libraries, PUBLIC where its own headers use them. Every module
# includes by path from src/ ("util/data/data.h").
#
# HEADERS lists the module's headers that have no .cpp of their own, in a folder shared with other
# modules: scripts/check-module-graph gives a header to the module compiling the .cpp of its name,
# else to the one module of its folder, else to the module listing it.
function(tms_add_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;HEADERS;PUBLIC;PRIVATE" ${ARGN})
  if(NOT ARG_SOURCES)
    add_library(${name} INTERFACE ${ARG_HEADERS})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC})
    return()
  endif()
  add_library(${name} STATIC ${ARG_SOURCES} ${ARG_HEADERS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()
