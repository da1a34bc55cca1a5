# The Debian package: `cpack -G DEB` in a build folder (scripts/package builds the release one)
# packs what cmake --install puts under /usr. Depends comes from dpkg-shlibdeps, so it names the
# libraries the executables were linked against at the versions this machine has.
set(CPACK_PACKAGE_NAME tarvolin)
set(CPACK_PACKAGE_VENDOR "Tarvolin Moth System developers")
set(CPACK_PACKAGE_CONTACT "Tarvolin Moth System developers <maintainers@tarvolin.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time audiovisual demo: music with 3D scenes in step")
set(CPACK_PACKAGE_DESCRIPTION
  "Tarvolin Moth System plays a piece of music and, in step with its beat,
renders a fixed timeline of OpenGL scenes: a sprite field, a waving flag,
circling bars, a floor of hopping cubes, smoke and fire, falling balls and a
wall of screens, a sound system and the closing greetings. A launcher picks
the display settings first.
.
tarvolin-render renders any stretch of the show, picture and sound, to a
video file (MJPEG or raw AVI, or H.264 and AAC in MP4).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# SDL opens libGL (GLX) itself at run time, where dpkg-shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1")
# Nor the GL driver, which libGL loads in turn. Xvfb is the private X server tarvolin-render draws
# on unless told to use the display.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri, xvfb")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageGamesLayout.cmake)
include(CPack)
