# The sound-file fixtures shared by the audio tests and the audio benchmark: encoders for the
# files, and the command-line decoders to compare with.
if(NOT TARGET tms_audio_fixtures)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(LAME REQUIRED IMPORTED_TARGET lame)
  pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
  # A missing program fails the tests that need it with its name, not the whole build.
  find_program(MPG123_PROGRAM mpg123)
  find_program(OGGDEC_PROGRAM oggdec)
  foreach(program MPG123_PROGRAM OGGDEC_PROGRAM)
    if(NOT ${program})
      set(${program} "")
    endif()
  endforeach()

  add_library(tms_audio_fixtures STATIC ${CMAKE_CURRENT_LIST_DIR}/audio_fixtures.cpp)
  target_include_directories(tms_audio_fixtures PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(tms_audio_fixtures PUBLIC PkgConfig::LAME PkgConfig::VORBISENC)
  target_link_libraries(tms_audio_fixtures PUBLIC tms_test_fixtures)
  target_compile_definitions(tms_audio_fixtures PRIVATE
    MPG123_PROGRAM="${MPG123_PROGRAM}" OGGDEC_PROGRAM="${OGGDEC_PROGRAM}")
endif()
