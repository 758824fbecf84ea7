# The core: the libraries the command line and the publishing engine are
# made of. Each links Qt Core, Gui (for pictures) and Network, OpenSSL,
# libssh and libgit2 at most, and the core's other libraries; the configure
# stops when one links anything else (Qt Widgets, D-Bus, a desktop or window library),
# so a core file cannot even find a widget's header. vx_core_link links the
# whole of every core library into one program, so a core file that calls
# what only a desktop or window library defines fails the build. The
# command line links the core alone, under the same check.
set(VX_CORE_LIBRARIES vx_platform vx_app vx_net vx_document vx_ftp vx_sftp vx_webdav vx_git vx_publish)
set(vx_core_allowed Qt6::Core Qt6::Gui Qt6::Network OpenSSL::SSL OpenSSL::Crypto PkgConfig::LIBSSH
                     PkgConfig::LIBGIT2)

# Stops the configure when `target` links anything but the core and what the
# core may link.
function(vx_require_core_links target what)
  get_target_property(links ${target} LINK_LIBRARIES)
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  foreach(item ${links} ${interface})
    # Qt's resource objects of the target itself.
    if(item MATCHES "^\\$<" OR item MATCHES "^${target}_resources_[0-9]+$" OR item MATCHES "-NOTFOUND$")
      continue()
    endif()
    if(NOT item IN_LIST VX_CORE_LIBRARIES AND NOT item IN_LIST vx_core_allowed)
      message(FATAL_ERROR "${target} is ${what} and links ${item}: the core links ${vx_core_allowed} "
                          "and its own libraries (${VX_CORE_LIBRARIES}) only")
    endif()
  endforeach()
endfunction()

foreach(lib ${VX_CORE_LIBRARIES})
  vx_require_core_links(${lib} "a core library")
endforeach()
# The command line stands on the core alone.
vx_require_core_links(vxexpress-cli "the command line")

file(WRITE ${CMAKE_BINARY_DIR}/vx_core_link.cpp "int main() { return 0; }\n")
add_executable(vx_core_link ${CMAKE_BINARY_DIR}/vx_core_link.cpp)
set_target_properties(vx_core_link PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
set(vx_core_archives)
foreach(lib ${VX_CORE_LIBRARIES})
  list(APPEND vx_core_archives $<TARGET_FILE:${lib}>)
endforeach()
target_link_options(vx_core_link PRIVATE LINKER:--whole-archive ${vx_core_archives} LINKER:--no-whole-archive)
target_link_libraries(vx_core_link PRIVATE ${VX_CORE_LIBRARIES})
