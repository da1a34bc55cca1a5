# Installing: the show and the capture runner in bin, the container in share/tarvolin, where both
# look for it from their own folder (../share/tarvolin) when the current folder holds none; what a
# desktop needs to offer the show (entry, icons, AppStream data); the manual pages; and the
# package's own documents (copyright, changelog).
include(GNUInstallDirs)
set(TMS_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)

install(TARGETS tarvolin tarvolin-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/data.trv DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvolin)

install(FILES ${TMS_PACKAGING_DIR}/tarvolin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TMS_PACKAGING_DIR}/org.tarvolin.MothSystem.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
set(icon_theme ${CMAKE_BINARY_DIR}/icons)
set(icon_files)
foreach(size ${TMS_ICON_SIZES})
  list(APPEND icon_files ${icon_theme}/hicolor/${size}x${size}/apps/${TMS_ICON_NAME}.png)
endforeach()
add_custom_command(OUTPUT ${icon_files}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:generate_pictures> --icons ${icon_theme}
  DEPENDS generate_pictures
  COMMENT "Drawing the application's icons")
add_custom_target(icons ALL DEPENDS ${icon_files})
install(DIRECTORY ${icon_theme}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Manual pages and the changelog are installed compressed, as Debian keeps them; -n leaves the
# time out of the header, so a rebuild gives the same bytes.
function(tms_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND gzip -9nc ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${output}")
endfunction()
set(manual_pages)
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/man)
foreach(page tarvolin.6 tarvolin-render.6)
  tms_gzip(${CMAKE_SOURCE_DIR}/docs/man/${page} ${CMAKE_BINARY_DIR}/man/${page}.gz)
  list(APPEND manual_pages ${CMAKE_BINARY_DIR}/man/${page}.gz)
  string(REGEX MATCH "[0-9]$" section ${page})
  install(FILES ${CMAKE_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
tms_gzip(${TMS_PACKAGING_DIR}/changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_target(compressed_documents ALL DEPENDS ${manual_pages} ${CMAKE_BINARY_DIR}/changelog.gz)
# The copyright file carries LICENSE's text in full, so LICENSE itself is not installed beside it
# (a second licence file is what Debian asks packages not to ship).
install(FILES ${TMS_PACKAGING_DIR}/copyright ${CMAKE_BINARY_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tarvolin)

include(cmake/Package.cmake)
