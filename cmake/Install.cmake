# Installing: the program is one folder (/opt/vxexpress unless told
# otherwise) holding the executables, the sound module and the data they
# expect beside them, as the build folder does; and the files that introduce
# it to the desktop (menu entry, icons, file types, software-centre entry).
#
#   cmake --install build [--prefix DIR]
#
# VX_XDG_DATA_DIR is where those desktop files go: relative to the prefix
# (the default, "share", keeps everything in the one folder) or absolute
# (the Debian package uses /usr/share, where the desktop looks).

# A build folder made before this default existed holds CMake's own
# /usr/local; it is taken for the default once.
if(NOT VX_INSTALL_PREFIX_DEFAULTED)
  if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT OR CMAKE_INSTALL_PREFIX STREQUAL "/usr/local")
    set(CMAKE_INSTALL_PREFIX /opt/vxexpress CACHE PATH "Install folder of the program" FORCE)
  endif()
  set(VX_INSTALL_PREFIX_DEFAULTED ON CACHE INTERNAL "")
endif()
set(VX_XDG_DATA_DIR share CACHE STRING
    "Where the menu entry, icons, file types and metainfo go (relative: below the prefix)")

set(VX_APP_ID org.vantrel.VornixExpress)
set(vx_desktop_src ${CMAKE_SOURCE_DIR}/resources/desktop)

install(TARGETS vxexpress vxexpress-cli RUNTIME DESTINATION .)
install(TARGETS vx_sound LIBRARY DESTINATION .)

# The data beside the program: what resources/data holds, and what the
# artwork generator writes there (the logo button).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/data/ DESTINATION .)
get_property(vx_art_gifs GLOBAL PROPERTY VX_ART_GIFS)
foreach(gif ${vx_art_gifs})
  file(RELATIVE_PATH rel ${VX_BIN_DIR} ${gif})
  get_filename_component(dir ${rel} DIRECTORY)
  install(FILES ${gif} DESTINATION ${dir})
endforeach()

# The menu entry names the program by its full path, which is known only
# when installing (cmake --install --prefix may move it).
set(vx_desktop_file ${CMAKE_BINARY_DIR}/desktop/${VX_APP_ID}.desktop)
install(CODE "
  set(VX_EXEC_PATH \"\${CMAKE_INSTALL_PREFIX}/vxexpress\")
  if(VX_EXEC_PATH MATCHES \"[\\\"\\\\\\\\`$]\")
    message(FATAL_ERROR \"The install folder may not hold a quote, backslash, backquote or dollar: \${VX_EXEC_PATH}\")
  endif()
  set(VX_EXEC_QUOTED \"\\\"\${VX_EXEC_PATH}\\\"\")
  configure_file(${vx_desktop_src}/${VX_APP_ID}.desktop.in ${vx_desktop_file} @ONLY)
")
install(FILES ${vx_desktop_file} DESTINATION ${VX_XDG_DATA_DIR}/applications)
install(FILES ${vx_desktop_src}/${VX_APP_ID}.metainfo.xml DESTINATION ${VX_XDG_DATA_DIR}/metainfo)
install(FILES ${vx_desktop_src}/${VX_APP_ID}.mime.xml DESTINATION ${VX_XDG_DATA_DIR}/mime/packages
        RENAME ${VX_APP_ID}.xml)
get_property(vx_art_icons GLOBAL PROPERTY VX_ART_ICONS)
foreach(icon ${vx_art_icons})
  get_filename_component(stem ${icon} NAME_WE)
  string(REGEX REPLACE "^.*_" "" size ${stem})
  install(FILES ${icon} DESTINATION ${VX_XDG_DATA_DIR}/icons/hicolor/${size}x${size}/apps RENAME ${VX_APP_ID}.png)
endforeach()

# Installed straight onto a machine (not staged for a package, whose
# installer refreshes these itself): the desktop's caches of file types and
# of which program opens them.
install(CODE "
  if(\"\$ENV{DESTDIR}\" STREQUAL \"\")
    set(share \"${VX_XDG_DATA_DIR}\")
    if(NOT IS_ABSOLUTE \"\${share}\")
      set(share \"\${CMAKE_INSTALL_PREFIX}/\${share}\")
    endif()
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
