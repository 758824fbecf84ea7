# The Debian package (scripts/package): CPack's DEB generator over the
# install rules. The program keeps its one folder, /opt/vxexpress; the
# desktop files move to /usr/share, where the desktop looks and where the
# package's triggers refresh the menu, icon and file-type caches; and
# /usr/bin/vxexpress starts it from a terminal. The libraries it needs come
# from the binaries themselves (dpkg-shlibdeps); only what it loads at run
# time by name is listed by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vxexpress)
set(CPACK_PACKAGE_VENDOR Vantrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vornix Express developers <vxexpress@vantrel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "web page builder for people who do not know HTML")
# The synopsis is the summary above; this is the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vornix Express builds a web page from ready-made blocks: pick a template or
a page saved earlier, drag paragraphs, links, pictures, headings, e-mail
links, lines and sounds into a column and fill in their details, view the
page as it will look or as HTML, choose a style of background picture and
colours, and send the page with its files to a web server by FTP.")
# The package installs the tree staged with this prefix (DESTDIR), so the
# menu entry names the program where it will really be.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /opt/vxexpress)
set(CPACK_PACKAGING_INSTALL_PREFIX /opt/vxexpress)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no binary names them: the picture formats beyond
# PNG and JPEG (TIFF, TGA, WebP), and the fonts the window is laid out in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-image-formats-plugins, fonts-liberation2")
# Opening a page in the web browser goes through xdg-open on most desktops;
# a Wayland session runs natively with Qt's Wayland plugin (else through X).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland")
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageStage.cmake)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
