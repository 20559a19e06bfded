# The Debian package, made by CPack from the install rules (cmake/Install.cmake):
#   cpack -G DEB   in a build configured with -DCMAKE_INSTALL_PREFIX=/usr
# The library dependencies come from dpkg-shlibdeps (dpkg-dev); what the programs use at run
# time without linking it is declared here.
set(CPACK_PACKAGE_NAME orvane)
# All four parts: CPack would otherwise keep only major.minor.patch.
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Kellbrook)
set(CPACK_PACKAGE_CONTACT "Kellbrook <orvane@kellbrook.test>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "find and download movie subtitles")
# Debian wants the long description in lines of less than 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Orvane asks several subtitle sites at once for a movie title, in the\n"
  "language you choose, and lists the movies found, with their posters, and\n"
  "the subtitles of each. One click saves a subtitle archive in the folder of\n"
  "your choice and can hand it to an unpacker.\n"
  ".\n"
  "The package holds the window (orvane) and the command line program\n"
  "(orvane-cli).")
set(CPACK_PACKAGE_HOMEPAGE_URL "http://www.kellbrook.test/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "http://www.kellbrook.test/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The MIME globs name the file types of the file-manager entry; update-desktop-database
# refreshes the menu after it changes; the Wayland plugin lets the window run without XWayland.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "shared-mime-info")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "desktop-file-utils, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "unzip")

include(CPack)
