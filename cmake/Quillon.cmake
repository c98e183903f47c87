# Shared helpers: every layer is a static library of the sources in its folder,
# every test folder one GoogleTest executable.

set(QUILLON_WARNINGS -Wall -Wextra -Wshadow)
if(QUILLON_WERROR)
  list(APPEND QUILLON_WARNINGS -Werror)
endif()

# Real files made by other programs that the tests read; a checkout elsewhere (a second
# worktree, say) points here at the shared copy.
set(QUILLON_FIXTURES_DIR "${CMAKE_SOURCE_DIR}/../shared/fixtures" CACHE PATH "Folder of the test fixtures")

# AUTOMOC's rule depends only on the files it scanned last time, so a source
# added to a globbed folder would go unscanned in an incremental build (its
# "x.moc" or moc_x.cpp never made). A header listing the sources, rewritten
# only when the list changes, is one of the files it scans, so a changed list
# makes the rule run again.
function(_quillon_automoc target sources)
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
  string(REPLACE ";" "\n// " listing "${sources}")
  set(listing_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.h)
  file(CONFIGURE OUTPUT ${listing_file} CONTENT "// Sources of ${target}:\n// ${listing}\n" @ONLY)
  target_sources(${target} PRIVATE ${listing_file})
endfunction()

# quillon_library(<layer> [RECURSE] [DEPS <targets>...])
# Collects *.cpp/*.h of the calling folder (with RECURSE, of its subfolders too: the
# player's rooms are one library) into the static library
# quillon_<layer>, known to the rest of the build as Quillon::<layer> (an unknown
# Quillon:: name is a configure error, not a late link error). Every project header
# is included from the source root: <platform/foundation/x.h>, <library/model/x.h>.
function(quillon_library layer)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS" ${ARGN})
  set(target quillon_${layer})
  if(ARG_RECURSE)
    set(glob GLOB_RECURSE)
  else()
    set(glob GLOB)
  endif()
  file(${glob} sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${target} STATIC ${sources})
  add_library(Quillon::${layer} ALIAS ${target})
  set_target_properties(${target} PROPERTIES EXPORT_NAME ${layer})
  _quillon_automoc(${target} "${sources}")
  target_compile_options(${target} PRIVATE ${QUILLON_WARNINGS})
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
                                              $<INSTALL_INTERFACE:include/quillon>)
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# quillon_tests(<target> [GUI] [RECURSE] [DEPS <targets>...] [EXCLUDE <files>...] [RESOURCE_LOCK <name>])
# One executable from the *.cpp of the calling folder (and its subfolders with RECURSE),
# registered with CTest.
# GUI suites get a QGuiApplication (offscreen platform), the others a QCoreApplication.
# EXCLUDE names sources of the folder that belong to its small helper programs instead.
# RESOURCE_LOCK keeps the suite's tests from running beside others holding the same lock.
function(quillon_tests target)
  cmake_parse_arguments(ARG "GUI;RECURSE" "RESOURCE_LOCK" "DEPS;EXCLUDE" ${ARGN})
  if(ARG_GUI)
    set(test_main quillon_gui_test_main)
  else()
    set(test_main quillon_test_main)
  endif()
  if(ARG_RECURSE)
    set(glob GLOB_RECURSE)
  else()
    set(glob GLOB)
  endif()
  file(${glob} sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  add_executable(${target} ${sources})
  _quillon_automoc(${target} "${sources}")
  target_compile_options(${target} PRIVATE ${QUILLON_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock ${test_main} quillon_test_doubles)
  target_compile_definitions(${target} PRIVATE
    QUILLON_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QUILLON_FIXTURES_DIR="${QUILLON_FIXTURES_DIR}")
  set(lock)
  if(ARG_RESOURCE_LOCK)
    set(lock RESOURCE_LOCK ${ARG_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${target}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${lock}
    DISCOVERY_TIMEOUT 60)
endfunction()

# quillon_on_screen_tests(<name> <target> <gtest filter>)
# Runs those tests of a suite once more on a window system (a virtual X server): under
# the offscreen platform they skip. Nothing without xvfb-run.
function(quillon_on_screen_tests name target filter)
  find_program(XVFB_RUN xvfb-run)
  if(XVFB_RUN)
    add_test(NAME ${name}
             COMMAND ${XVFB_RUN} -a env QT_QPA_PLATFORM=xcb $<TARGET_FILE:${target}> --gtest_filter=${filter})
    set_tests_properties(${name} PROPERTIES TIMEOUT 120)
  endif()
endfunction()
