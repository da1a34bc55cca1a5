# Installing: the show and the capture runner in bin, the container in share/tarvolin, where both
# look for it from their own folder (../share/tarvolin) when the current folder holds none, and
# their manual pages.
include(GNUInstallDirs)
install(TARGETS tarvolin tarvolin-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/data.trv DESTINATION ${CMAKE_INSTALL_DATADIR}/tarvolin)
install(FILES ${CMAKE_SOURCE_DIR}/docs/man/tarvolin.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/docs/man/tarvolin-render.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
