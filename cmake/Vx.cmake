# Shared helpers for the project's targets.

# Warnings are errors on our own code only.
function(vx_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# vx_library(NAME SOURCES ... LIBS ...): one library target of a source folder.
function(vx_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  vx_warnings(${name})
endfunction()

# vx_test(NAME SOURCES ... LIBS ... [WIDGETS]): a GoogleTest executable whose
# cases CTest discovers. WIDGETS gives it a QApplication, otherwise a
# QGuiApplication (enough for pictures, fonts and text layout).
function(vx_test name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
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
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VX_SOURCE_DIR=${CMAKE_SOURCE_DIR};VX_BIN_DIR=${VX_BIN_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()

include(GoogleTest)
