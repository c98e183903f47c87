# Shared helpers: every layer is a static library of the sources in its folder,
# every test folder one GoogleTest executable.

set(QUILLON_WARNINGS -Wall -Wextra)

# quillon_library(<target> [DEPS <targets>...])
# Collects *.cpp/*.h of the calling folder (not recursive).
function(quillon_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_compile_options(${target} PRIVATE ${QUILLON_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# quillon_tests(<target> [GUI] [DEPS <targets>...])
# One executable from the *.cpp of the calling folder, registered with CTest.
# GUI suites get a QGuiApplication (offscreen platform), the others a QCoreApplication.
function(quillon_tests target)
  cmake_parse_arguments(ARG "GUI" "" "DEPS" ${ARGN})
  if(ARG_GUI)
    set(test_main quillon_gui_test_main)
  else()
    set(test_main quillon_test_main)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${target} ${sources})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  target_compile_options(${target} PRIVATE ${QUILLON_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock ${test_main})
  target_compile_definitions(${target} PRIVATE
    QUILLON_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QUILLON_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/../shared/fixtures")
  gtest_discover_tests(${target}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
