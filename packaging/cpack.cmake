# SPDX-License-Identifier: GPL-2.0-or-later
# CPack: a .deb of what the install rules put in place, whose dependencies dpkg-shlibdeps works
# out from the program itself. Make it with `cpack` in the build folder (see packaging/release).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tolimoza)
set(CPACK_PACKAGE_VENDOR "tolimoza developers")
set(CPACK_PACKAGE_CONTACT ${TOLIMOZA_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TOLIMOZA_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "memory card game for one player, in Spanish")
# Lines of the long description stay under 80 columns.
set(CPACK_PACKAGE_DESCRIPTION "36 cards lie face down on a 6 x 6 board: turn them two at a time\n\
with the cursor keys and Enter to find the 18 pairs before the moves run out.\n\
The game keeps the look, the speaker tones and the rules it had on a DOS PC,\n\
and a table of the three best scores.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The paths in the menu entry are the configured ones, so the package keeps the same prefix.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_checks.cmake)
include(CPack)
