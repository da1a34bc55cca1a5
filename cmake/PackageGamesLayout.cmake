# Run by CPack on its staged tree before it packs: Debian keeps a game's executables in /usr/games
# (the show finds its container from there as from bin: ../share/tarvolin).
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX})
file(GLOB executables ${staged}/bin/*)
file(MAKE_DIRECTORY ${staged}/games)
foreach(executable ${executables})
  get_filename_component(name ${executable} NAME)
  file(RENAME ${executable} ${staged}/games/${name})
endforeach()
file(REMOVE_RECURSE ${staged}/bin)
