# Shared helpers for the project's targets.

# Warnings are errors on our own code only.
function(vx_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# vx_own_headers(TARGET SCOPE FILES...): TARGET sees the headers among FILES,
# and with SCOPE PUBLIC so does whatever links it, each by its path from the
# source root ("publish/UploadRun.h") and nothing else of the tree. They are
# links in an include folder of the target's own (build/include/TARGET), made
# afresh at each configure, so a header of a folder the target does not link
# is not found: a core file that includes a window's header fails to compile.
function(vx_own_headers target scope)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(file ${ARGN})
    if(NOT file MATCHES "\\.h$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH file BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    cmake_path(RELATIVE_PATH file BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
    cmake_path(GET relative PARENT_PATH folder)
    file(MAKE_DIRECTORY ${root}/${folder})
    file(CREATE_LINK ${file} ${root}/${relative} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# vx_library(NAME SOURCES ... LIBS ...): one library target of a source
# folder; it offers the headers among its sources and no others.
function(vx_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  vx_own_headers(${name} PUBLIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  vx_warnings(${name})
endfunction()

include(GoogleTest)

# vx_test(NAME SOURCES ... LIBS ... [WIDGETS] [PLATFORM P]): a GoogleTest
# executable whose cases CTest discovers. WIDGETS gives it a QApplication,
# otherwise a QGuiApplication (enough for pictures, fonts and text layout).
# PLATFORM is its QT_QPA_PLATFORM (offscreen unless given).
function(vx_test name)
  cmake_parse_arguments(ARG "WIDGETS" "PLATFORM" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_PLATFORM)
    set(ARG_PLATFORM offscreen)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_WIDGETS)
    target_link_libraries(${name} PRIVATE vx_test_main_ui)
  else()
    target_link_libraries(${name} PRIVATE vx_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  vx_warnings(${name})
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=${ARG_PLATFORM}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# vx_test_folder(PREFIX LIBS ... [UI_LIBS ...]): the tests of one source
# folder. Every *Test.cpp (and *.qrc fixture list) beside the caller makes one
# core test program PREFIX_tests; every *Test.cpp in ui/ makes PREFIX_ui_tests
# with a QApplication.
function(vx_test_folder prefix)
  cmake_parse_arguments(ARG "" "" "LIBS;UI_LIBS" ${ARGN})
  file(GLOB core CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/*.qrc ${CMAKE_CURRENT_SOURCE_DIR}/support/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/support/*.h)
  if(core)
    vx_test(${prefix}_tests SOURCES ${core} LIBS ${ARG_LIBS})
  endif()
  file(GLOB ui CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ui/*Test.cpp ${CMAKE_CURRENT_SOURCE_DIR}/ui/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/ui/fixtures/*.qrc ${CMAKE_CURRENT_SOURCE_DIR}/ui/support/*.cpp)
  if(ui)
    vx_test(${prefix}_ui_tests SOURCES ${ui} LIBS ${ARG_LIBS} ${ARG_UI_LIBS} WIDGETS)
  endif()
endfunction()
