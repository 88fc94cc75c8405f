# make package: a Debian package by CPack. Its dependencies on shared libraries come from what the
# installed programs link (dpkg-shlibdeps). Named here are what no program links: the fonts the
# text is drawn with, and the GL libraries SDL opens itself at run time (GLX on X11, EGL on Wayland).
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "wobbet")
set(CPACK_PACKAGE_VENDOR "The Wobbet developers")
set(CPACK_PACKAGE_CONTACT "${WOBBET_MAINTAINER}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ragdoll arena brawler and party tools")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE "${CMAKE_SOURCE_DIR}/LICENSE")
set(CPACK_OUTPUT_FILE_PREFIX "${CMAKE_BINARY_DIR}")

set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
# Debian keeps the "games" section for packages with programs in /usr/games; ours are in /usr/bin.
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Wobbet is a casual brawler of wobbly ragdoll fighters across ten arena
levels, with three party tools for settling who goes first: a spinner, a
coin flip and a finger chooser.
.
It runs entirely on this computer: no network connections, no analytics.
Its save files and preferences stay in the player's data folder
(~/.local/share/wobbet), which removing the package leaves in place.")
include(CPack)
