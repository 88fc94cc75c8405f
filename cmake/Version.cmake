# The version and source revision that `wobbet --version` and `wobbet-save --version` print.
# The revision is `git describe` of the source tree at configure time (every `make` configures),
# WOBBET_REVISION when given (-DWOBBET_REVISION=...), or "unknown" outside a git checkout.
set(WOBBET_REVISION "" CACHE STRING "source revision printed by --version (default: git describe)")
set(_wobbet_revision "${WOBBET_REVISION}")
if(NOT _wobbet_revision)
  find_package(Git QUIET)
  if(GIT_FOUND)
    # Only this tree's own checkout counts, not a repository that happens to hold an unpacked copy.
    execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${CMAKE_SOURCE_DIR}" rev-parse --show-toplevel
      OUTPUT_VARIABLE _wobbet_top OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _wobbet_rc)
    if(_wobbet_rc EQUAL 0)
      file(REAL_PATH "${_wobbet_top}" _wobbet_top)
      file(REAL_PATH "${CMAKE_SOURCE_DIR}" _wobbet_src)
    endif()
    if(_wobbet_rc EQUAL 0 AND _wobbet_top STREQUAL _wobbet_src)
      execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${CMAKE_SOURCE_DIR}" describe --always --dirty --tags
        OUTPUT_VARIABLE _wobbet_revision OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _wobbet_rc)
      if(NOT _wobbet_rc EQUAL 0)
        set(_wobbet_revision "")
      endif()
    endif()
  endif()
endif()
if(NOT _wobbet_revision)
  set(_wobbet_revision "unknown")
endif()
set(WOBBET_SOURCE_REVISION "${_wobbet_revision}")

# Written only when the text changes, so an unchanged revision rebuilds nothing.
configure_file("${CMAKE_SOURCE_DIR}/cmake/Version.h.in" "${CMAKE_BINARY_DIR}/version/WobbetVersion.h" @ONLY)
add_library(wobbet_version INTERFACE)
target_include_directories(wobbet_version INTERFACE "${CMAKE_BINARY_DIR}/version")
