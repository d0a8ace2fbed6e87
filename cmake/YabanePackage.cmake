# The Debian package: cpack -G DEB in a build folder gives
# yabane_<version>_amd64.deb with what `cmake --install` installs. Its
# library dependencies come from dpkg-shlibdeps; the window's font is added
# by name, since no library links it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME yabane)
set(CPACK_PACKAGE_VENDOR "yabane")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arrow-fin length illusion stimuli and their measurement")
set(CPACK_PACKAGE_DESCRIPTION "\
yabane draws the stimuli of a psychophysical experiment on the arrow-fin
length illusion: a shaft with a straight fin at each corner, as inward,
outward, stacked and Brentano figures, beside a comparison rectangle that
the observer adjusts until it looks as long as the shaft. The window
(yabane, in Japanese) saves the test stimulus as a 24-bit BMP file. The
command yabane-render draws the same stimuli without a window.")
set(YABANE_PACKAGE_MAINTAINER "yabane maintainers <yabane@localhost>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${YABANE_PACKAGE_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
# The same folders whatever the umask of the one who builds.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-ipafont-gothic)

include(CPack)
