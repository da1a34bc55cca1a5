# Writes the targets of the build, as declared, to ${CMAKE_BINARY_DIR}/module_graph.txt for
# scripts/check-module-graph: one line per target and property, "target<TAB>property<TAB>value",
# the value a CMake list as written (generator expressions unevaluated, so that a PRIVATE link of a
# static library still reads $<LINK_ONLY:...> in its interface). Included last, when every target
# exists.
# TMS_SERVES names the modules whose functions a target defines itself instead of linking them (a
# fuzz harness answering the boxes and serving the datafile): it may include their headers.
set(TMS_MODULE_GRAPH_PROPERTIES TYPE SOURCE_DIR SOURCES LINK_LIBRARIES INTERFACE_LINK_LIBRARIES
    INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES TMS_SERVES)

function(tms_collect_targets directory out)
  get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory ${subdirectories})
    tms_collect_targets(${subdirectory} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(tms_write_module_graph file)
  tms_collect_targets(${PROJECT_SOURCE_DIR} targets)
  set(lines "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    # Custom targets (generated data, documents) compile nothing and link nothing.
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    foreach(property ${TMS_MODULE_GRAPH_PROPERTIES})
      get_target_property(value ${target} ${property})
      if(NOT value)
        set(value "")
      endif()
      string(APPEND lines "${target}\t${property}\t${value}\n")
    endforeach()
  endforeach()
  file(WRITE ${file} "${lines}")
endfunction()

tms_write_module_graph(${CMAKE_BINARY_DIR}/module_graph.txt)
