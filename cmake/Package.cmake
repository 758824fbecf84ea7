# The Debian package (scripts/package): CPack's DEB generator over the
# install rules, with the prefix /usr: the commands in /usr/bin, the data in
# /usr/share/vxexpress, the sound module in /usr/lib/vxexpress/modules, the
# desktop files where the desktop looks and where the desktop's triggers
# refresh the menu, icon and file-type caches. The libraries it needs come from the
# binaries themselves (dpkg-shlibdeps); only what it loads at run time by
# name is listed by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vxexpress)
set(CPACK_PACKAGE_VENDOR Vantrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vornix Express developers <vxexpress@vantrel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "web page builder for people who do not know HTML")
# The synopsis is the summary above; this is the long description, in lines
# of at most 80 characters.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vornix Express builds a web page from ready-made blocks: pick a template or
a page saved earlier, drag paragraphs, links, pictures, headings, e-mail
links, lines and sounds into a column and fill in their details, view the
page as it will look or as HTML, choose a style of background picture and
colours, and send the page with its files to a web server by FTP, FTP over
TLS or SFTP. Only the files that changed are sent, each under a temporary
name until all have arrived.
.
The command vxexpress-cli does the same work from a terminal, and
vxexpress-demo-server starts an FTP server on this computer only, to try
publishing without an account.")
# The package installs the tree staged with this prefix (DESTDIR), so the
# menu entry names the program where it will really be.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Folders as Debian has them (rwxr-xr-x), whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Release 1 put the program in /opt/vxexpress; release 2 installs over it
# (the upgrade takes that folder away; the users' own copies of the data in
# their home folders are used as before).
set(CPACK_DEBIAN_PACKAGE_RELEASE 2)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no binary names them: the picture formats beyond
# PNG and JPEG (TIFF, TGA, WebP), the fonts the window is laid out in and
# pages are drawn in (Liberation), the one for their PRE and TT (DejaVu
# Sans Mono), and libsecret, through which QtKeychain reaches the desktop's
# keyring.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-image-formats-plugins, fonts-liberation2, fonts-dejavu-core, libsecret-1-0")
# Opening a page in the web browser goes through xdg-open on most desktops;
# a Wayland session runs natively with Qt's Wayland plugin (else through X);
# vxexpress-demo-server needs pyftpdlib (and says so when it is missing); Qt's
# own dialogs (file and colour choosers, the edit boxes' menus) speak German
# and French with Qt's translations.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland, python3-pyftpdlib, qt6-translations-l10n")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
