# SPDX-License-Identifier: GPL-2.0-or-later
# Read by cpack for each package it makes: a Debian package belongs under /usr, so a build
# configured for another prefix is stopped here rather than packaged.
if(CPACK_GENERATOR STREQUAL DEB AND NOT CPACK_PACKAGING_INSTALL_PREFIX STREQUAL /usr)
  message(FATAL_ERROR "a .deb installs under /usr: configure the build with "
    "-DCMAKE_INSTALL_PREFIX=/usr (this one has ${CPACK_PACKAGING_INSTALL_PREFIX})")
endif()
