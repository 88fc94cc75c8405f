# Install rules: the programs to bin/, the content to share/wobbet/ (found from bin/ at run time,
# so the tree can be moved or staged with DESTDIR), desktop entry, icons, AppStream metainfo, man
# pages, the privacy page and the copyright file. Everything made here is built with `all`.
set(WOBBET_APP_ID "org.wobbet.Wobbet")
set(WOBBET_MAINTAINER "The Wobbet developers <wobbet@users.invalid>"
  CACHE STRING "package maintainer (name <address>)")
string(REGEX REPLACE "^.*<(.*)>.*$" "\\1" WOBBET_MAINTAINER_EMAIL "${WOBBET_MAINTAINER}")
set(WOBBET_DOCDIR "${CMAKE_INSTALL_DATADIR}/doc/wobbet")
set(_pkg "${CMAKE_SOURCE_DIR}/packaging")
set(_out "${CMAKE_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${_out}")

find_program(WOBBET_HELP2MAN help2man REQUIRED)
find_program(WOBBET_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(WOBBET_GZIP gzip REQUIRED)

# Man pages from the programs' own --help, so they never drift (the version without the revision,
# so a page is the same for every build of one version).
set(_man_files "")
foreach(entry "wobbet;6;ragdoll arena brawler and party tools" "wobbet-save;1;inspect and write Wobbet save files")
  list(GET entry 0 prog)
  list(GET entry 1 section)
  list(GET entry 2 summary)
  set(_page "${_out}/${prog}.${section}")
  add_custom_command(OUTPUT "${_page}.gz"
    COMMAND "${WOBBET_HELP2MAN}" --no-info --section=${section} --name=${summary} --version-string=${PROJECT_VERSION}
            --include=${_pkg}/${prog}.h2m --output=${_page} $<TARGET_FILE:${prog}>
    COMMAND "${WOBBET_GZIP}" -9nf "${_page}"
    DEPENDS ${prog} "${_pkg}/${prog}.h2m"
    COMMENT "Writing the ${prog}(${section}) man page"
    VERBATIM)
  list(APPEND _man_files "${_page}.gz")
  install(FILES "${_page}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}")
endforeach()

# The icon's PNG sizes, drawn from the SVG.
set(_icon_files "")
foreach(size 48 128 256)
  set(_png "${_out}/icons/${size}x${size}/${WOBBET_APP_ID}.png")
  add_custom_command(OUTPUT "${_png}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${_out}/icons/${size}x${size}"
    COMMAND "${WOBBET_RSVG_CONVERT}" --width=${size} --height=${size} --output=${_png} "${_pkg}/${WOBBET_APP_ID}.svg"
    DEPENDS "${_pkg}/${WOBBET_APP_ID}.svg"
    COMMENT "Drawing the ${size}x${size} icon"
    VERBATIM)
  list(APPEND _icon_files "${_png}")
  install(FILES "${_png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()

# The Debian copyright file carries the licence text of LICENSE (blank lines as " .").
file(STRINGS "${CMAKE_SOURCE_DIR}/LICENSE" _license_lines)
list(REMOVE_AT _license_lines 0)  # the title line; the copyright line stays
set(WOBBET_LICENSE_BODY "")
foreach(line IN LISTS _license_lines)
  if(line STREQUAL "")
    string(APPEND WOBBET_LICENSE_BODY " .\n")
  else()
    string(APPEND WOBBET_LICENSE_BODY " ${line}\n")
  endif()
endforeach()
string(REGEX REPLACE "^ \\.\n" "" WOBBET_LICENSE_BODY "${WOBBET_LICENSE_BODY}")
string(REGEX REPLACE "\n$" "" WOBBET_LICENSE_BODY "${WOBBET_LICENSE_BODY}")
configure_file("${_pkg}/copyright.in" "${_out}/copyright" @ONLY)
configure_file("${_pkg}/${WOBBET_APP_ID}.metainfo.xml.in" "${_out}/${WOBBET_APP_ID}.metainfo.xml" @ONLY)
configure_file("${_pkg}/changelog.in" "${_out}/changelog" @ONLY)
add_custom_command(OUTPUT "${_out}/changelog.gz"
  COMMAND "${WOBBET_GZIP}" -9nkf "${_out}/changelog"
  DEPENDS "${_out}/changelog"
  VERBATIM)
add_custom_target(wobbet_install_files ALL DEPENDS ${_man_files} ${_icon_files} "${_out}/changelog.gz")

install(TARGETS wobbet wobbet-save RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(DIRECTORY "${CMAKE_SOURCE_DIR}/content/resources" "${CMAKE_SOURCE_DIR}/content/levels"
  DESTINATION "${WOBBET_INSTALL_DATADIR}" FILES_MATCHING PATTERN "*.json")
install(DIRECTORY "${WOBBET_GENERATED_DIR}/audio/" DESTINATION "${WOBBET_INSTALL_DATADIR}/audio"
  FILES_MATCHING PATTERN "*.wav")
install(FILES "${WOBBET_PRIVACY_PAGE}" DESTINATION "${WOBBET_INSTALL_DATADIR}")
install(FILES "${_pkg}/${WOBBET_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${_out}/${WOBBET_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${_pkg}/${WOBBET_APP_ID}.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${_out}/copyright" "${_out}/changelog.gz" DESTINATION "${WOBBET_DOCDIR}")

# make uninstall: removes the files of the last install (install_manifest.txt) and the folders
# that are the app's own once empty; never the player's data folder.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt
          -DDESTDIR_FILE=${CMAKE_BINARY_DIR}/install_destdir.txt -P "${CMAKE_SOURCE_DIR}/cmake/Uninstall.cmake"
  COMMENT "Removing the installed files"
  VERBATIM)
