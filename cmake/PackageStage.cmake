# Run by CPack on the staged tree before it becomes the Debian package:
# the desktop files go from the program's folder to /usr/share, and
# /usr/bin/vxexpress points at the program.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
set(app "${root}${CPACK_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${app}/share")
  message(FATAL_ERROR "nothing staged in ${app}/share")
endif()
file(MAKE_DIRECTORY "${root}/usr/share" "${root}/usr/bin")
file(GLOB parts RELATIVE "${app}/share" "${app}/share/*")
foreach(part ${parts})
  file(RENAME "${app}/share/${part}" "${root}/usr/share/${part}")
endforeach()
file(REMOVE_RECURSE "${app}/share")
file(CREATE_LINK "${CPACK_INSTALL_PREFIX}/vxexpress" "${root}/usr/bin/vxexpress" SYMBOLIC)
