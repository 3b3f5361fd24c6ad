include(GoogleTest)

# tessaro_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable per module; every test case runs in its own process, so the
# process-wide services (log, string table, database connection) start fresh for each. The GUI
# tests choose the offscreen platform themselves (tests/skin/UiTestProgram.cpp).
function(tessaro_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tessaro_test_support GTest::gtest GTest::gmock
                                        GTest::gtest_main)
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "TESSARO_BIN_DIR=${TESSARO_BIN_DIR}" TIMEOUT 120)
endfunction()
