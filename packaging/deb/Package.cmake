# The Debian package: `cpack -G DEB` in a build configured for /usr (scripts/package does
# both) makes zellport_<version>_amd64.deb. Its dependencies come from the programs and
# libraries themselves (dpkg-shlibdeps); the fonts the drawing is measured with are the
# one dependency no binary names.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zellport)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zellport")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Move USB devices between the computers on a USB sharing switch")
set(CPACK_PACKAGE_DESCRIPTION "Zellport shows a four-port USB sharing switch as every computer cabled to it
sees it and moves its devices between the computers: drag a device onto a
computer's tile, reserve it with the R mark, make a printer the default USB
printer that follows print jobs. zellportctl does the same from the command
line; zellport-sim simulates a switch. The package holds the libraries, their
C headers, pkg-config files and CMake package too, and the udev rule that lets
the user at the seat open the switch's controller.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
# The udev rule's folder may be absolute (/lib/udev/rules.d): install below the package root.
set(CPACK_SET_DESTDIR ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Zellport developers <dev@zellport.org>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZELLPORT_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
# postinst and postrm reload the udev rules; the trigger brings the libraries into ld.so's cache.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
  "${CMAKE_CURRENT_LIST_DIR}/postinst;${CMAKE_CURRENT_LIST_DIR}/postrm;${CMAKE_CURRENT_LIST_DIR}/triggers")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
