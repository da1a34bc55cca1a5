# Every library the show links, found through pkg-config or CMake's own finders.
find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(GLEW REQUIRED)

pkg_check_modules(SDL REQUIRED IMPORTED_TARGET sdl)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(GLU REQUIRED IMPORTED_TARGET glu)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(FTGL REQUIRED IMPORTED_TARGET ftgl)

# Sound: MP3 and Ogg Vorbis decoding; the output goes through SDL.
pkg_check_modules(MPG123 REQUIRED IMPORTED_TARGET libmpg123)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
find_package(Threads REQUIRED)

# Video files to share: H.264 and AAC in MP4 through FFmpeg's libraries.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)

# XML: the music description and controller template documents, later the COLLADA scenes.
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)

# The tests' X clients (closing a window as a window manager would, watching windows map).
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
