# Debian's hardening flags, as dpkg-buildflags gives them with every
# hardening feature on (fortified functions, a strong stack protector,
# format checks, read-only relocations bound at start), for every build but
# the fuzzing one: the binaries the package ships are those the tests ran.
# Its optimisation, debug and file-prefix flags are left to the build type,
# so the worktrees' compiler caches stay shared.
if(NOT VX_FUZZ)
  find_program(VX_DPKG_BUILDFLAGS dpkg-buildflags)
  if(VX_DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                              ${VX_DPKG_BUILDFLAGS} --get ${kind}
                      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0)
        message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
      endif()
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(FILTER flags EXCLUDE REGEX "^(-g|-O[0-9sg]?|-f(file|debug|macro)-prefix-map=.*)$")
      if(kind STREQUAL LDFLAGS)
        add_link_options(${flags})
      else()
        # Fortified functions need the optimiser; a Debug build goes without.
        foreach(flag ${flags})
          add_compile_options($<$<NOT:$<CONFIG:Debug>>:${flag}>)
        endforeach()
      endif()
      list(APPEND vx_hardening ${flags})
    endforeach()
    message(STATUS "Hardening flags from dpkg-buildflags: ${vx_hardening}")
  else()
    message(WARNING "dpkg-buildflags not found (Debian package dpkg-dev): building without Debian's hardening flags")
  endif()
endif()
