# Installing: the layout every Linux program has, below a prefix
# (/usr/local unless told otherwise; the Debian package uses /usr):
#
#   bin/vxexpress, bin/vxexpress-cli, bin/vxexpress-demo-server
#   lib/vxexpress/vxexpress-keyring, the helper through which the program and
#                         the command line reach the desktop's keyring
#   lib/vxexpress/modules the sound module, which only the program loads
#                         (in a folder of its own below lib/vxexpress, where
#                         the package's installer sees no library that the
#                         system's linker cache would have to know)
#   share/vxexpress/      the data (templates, styles, pictures, help, ISP
#                         presets); each user works in a copy of it in
#                         ~/.local/share/Vornix Express, made on the first start
#   share/applications, icons, metainfo, mime/packages: the menu entry, the
#                         icon in every size, the file types of pages (.vxe)
#                         and templates (.vxt), the software-centre entry
#   share/man/man1, share/doc/vxexpress: manual pages, copyright, changelog
#
#   cmake --install build [--prefix DIR]
#
# The program finds its data from where it runs (bin/../share/vxexpress),
# so the whole tree may be moved with --prefix.

# A build folder configured when the program was installed as one folder
# holds that folder as its prefix; it goes back to CMake's default once.
if(VX_INSTALL_PREFIX_DEFAULTED)
  if(CMAKE_INSTALL_PREFIX STREQUAL "/opt/vxexpress")
    set(CMAKE_INSTALL_PREFIX /usr/local CACHE PATH "Install prefix" FORCE)
  endif()
  unset(VX_INSTALL_PREFIX_DEFAULTED CACHE)
  unset(VX_XDG_DATA_DIR CACHE)
endif()

set(VX_APP_ID org.vantrel.VornixExpress)
set(vx_desktop_src ${CMAKE_SOURCE_DIR}/resources/desktop)
# Where the program looks, from its own folder, for what is installed with
# it: app/Settings.cpp (the data) and desktop/SoundPlayer.cpp (the module)
# know these two paths.
set(VX_INSTALL_DATA_DIR share/vxexpress)
set(VX_INSTALL_MODULE_DIR lib/vxexpress/modules)

install(TARGETS vxexpress vxexpress-cli RUNTIME DESTINATION bin)
install(PROGRAMS ${CMAKE_SOURCE_DIR}/tools/demo-server/vxexpress-demo-server DESTINATION bin)
install(TARGETS vx_sound LIBRARY DESTINATION ${VX_INSTALL_MODULE_DIR})
# platform/SecretStore.cpp looks for it there, from the program's own folder.
install(TARGETS vxexpress-keyring RUNTIME DESTINATION lib/vxexpress)

# The data: what resources/data holds, and what the artwork generator
# writes there (the logo button).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/data/ DESTINATION ${VX_INSTALL_DATA_DIR})
get_property(vx_art_gifs GLOBAL PROPERTY VX_ART_GIFS)
foreach(gif ${vx_art_gifs})
  file(RELATIVE_PATH rel ${VX_BIN_DIR} ${gif})
  get_filename_component(dir ${rel} DIRECTORY)
  install(FILES ${gif} DESTINATION ${VX_INSTALL_DATA_DIR}/${dir})
endforeach()

# The menu entry names the program by its full path, which is known only
# when installing (cmake --install --prefix may move it); quoted only when
# the path needs it.
set(vx_desktop_file ${CMAKE_BINARY_DIR}/desktop/${VX_APP_ID}.desktop)
install(CODE "
  set(VX_EXEC_PATH \"\${CMAKE_INSTALL_PREFIX}/bin/vxexpress\")
  if(VX_EXEC_PATH MATCHES \"[\\\"\\\\\\\\`$]\")
    message(FATAL_ERROR \"The install folder may not hold a quote, backslash, backquote or dollar: \${VX_EXEC_PATH}\")
  endif()
  set(VX_EXEC_QUOTED \"\${VX_EXEC_PATH}\")
  if(VX_EXEC_PATH MATCHES \"[ \\t'<>~|&;*?#()]\")
    set(VX_EXEC_QUOTED \"\\\"\${VX_EXEC_PATH}\\\"\")
  endif()
  configure_file(${vx_desktop_src}/${VX_APP_ID}.desktop.in ${vx_desktop_file} @ONLY)
")
install(FILES ${vx_desktop_file} DESTINATION share/applications)
install(FILES ${vx_desktop_src}/${VX_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(FILES ${vx_desktop_src}/${VX_APP_ID}.mime.xml DESTINATION share/mime/packages RENAME ${VX_APP_ID}.xml)
get_property(vx_art_icons GLOBAL PROPERTY VX_ART_ICONS)
foreach(icon ${vx_art_icons})
  get_filename_component(stem ${icon} NAME_WE)
  string(REGEX REPLACE "^.*_" "" size ${stem})
  install(FILES ${icon} DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME ${VX_APP_ID}.png)
endforeach()

# Manual pages and the package's documents, compressed as Debian keeps them
# (gzip -9, without a time stamp, so a rebuild gives the same bytes).
find_program(VX_GZIP gzip REQUIRED)
set(vx_doc_src ${CMAKE_SOURCE_DIR}/resources/doc)
set(vx_doc_outputs)
function(vx_gzipped src dst)
  add_custom_command(OUTPUT ${dst}
    COMMAND ${VX_GZIP} -9n -c ${src} > ${dst}
    DEPENDS ${src} VERBATIM)
  set(vx_doc_outputs ${vx_doc_outputs} ${dst} PARENT_SCOPE)
endfunction()
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/doc)
foreach(page vxexpress vxexpress-cli vxexpress-demo-server)
  vx_gzipped(${vx_doc_src}/${page}.1 ${CMAKE_BINARY_DIR}/doc/${page}.1.gz)
  install(FILES ${CMAKE_BINARY_DIR}/doc/${page}.1.gz DESTINATION share/man/man1)
endforeach()
vx_gzipped(${vx_doc_src}/changelog.Debian ${CMAKE_BINARY_DIR}/doc/changelog.Debian.gz)
add_custom_target(vx_docs ALL DEPENDS ${vx_doc_outputs})
install(FILES ${vx_doc_src}/copyright ${CMAKE_BINARY_DIR}/doc/changelog.Debian.gz DESTINATION share/doc/vxexpress)

# Installed straight onto a machine (not staged for a package, whose
# installer refreshes these itself): the desktop's caches of file types and
# of which program opens them.
install(CODE "
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
    set(share \"\${CMAKE_INSTALL_PREFIX}/share\")
    find_program(vx_update_mime update-mime-database)
    find_program(vx_update_desktop update-desktop-database)
    if(vx_update_mime)
      execute_process(COMMAND \${vx_update_mime} \"\${share}/mime\")
    endif()
    if(vx_update_desktop)
      execute_process(COMMAND \${vx_update_desktop} \"\${share}/applications\")
    endif()
  endif()
")
