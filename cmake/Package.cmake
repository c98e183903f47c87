# The story library that host apps link, and its installed CMake package.
#
# QuillonFabuloniOS is one shared library holding the player and the layers under it
# (platform/foundation to platform/ui, library/model, library/runtime): an exported app
# links one library and needs to know nothing of our layer graph; FFmpeg, EGL, epoxy and
# libplist stay private to it. It exports only its API (the host and the app entry
# points); their headers and those they include install under include/quillon with the
# source-root form (<player/app/QFNApp.h>), its resource bundles (fonts inside
# QFNResources-iOS.bundle, as a story bundle carries them) under share/QuillonFabuloniOS.
#
#   find_package(QuillonFabuloniOS REQUIRED)
#   target_link_libraries(app PRIVATE QuillonFabuloniOS::QuillonFabuloniOS)
#   # QuillonFabuloniOS_RESOURCES_DIR: the folder of the bundles an app's bundle carries

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(QUILLON_PACKAGE_VERSION 1.0)
set(_quillon_story_layers foundation graphics animation scene media motion ui model runtime player)

set(_quillon_story_objects)
foreach(layer ${_quillon_story_layers})
  list(APPEND _quillon_story_objects $<TARGET_OBJECTS:quillon_${layer}>)
  # The library exports only what a host app calls (marked QUILLON_EXPORT).
  set_target_properties(quillon_${layer} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endforeach()
# Every object of the layers goes in, whether or not another layer uses it: a host app
# may call any public entry point. Linking the player archive too brings the layers'
# own dependencies (it adds no object twice: nothing is left undefined to pull one in).
add_library(QuillonFabuloniOS SHARED ${_quillon_story_objects})
add_library(QuillonFabuloniOS::QuillonFabuloniOS ALIAS QuillonFabuloniOS)
set_target_properties(QuillonFabuloniOS PROPERTIES VERSION ${QUILLON_PACKAGE_VERSION} SOVERSION 1 LINKER_LANGUAGE CXX)
target_link_libraries(QuillonFabuloniOS PRIVATE Quillon::player)
target_link_options(QuillonFabuloniOS PRIVATE LINKER:--no-undefined
                    LINKER:--version-script=${CMAKE_CURRENT_LIST_DIR}/QuillonFabuloniOS.map)
set_property(TARGET QuillonFabuloniOS APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/QuillonFabuloniOS.map)
# What the public headers include.
target_link_libraries(QuillonFabuloniOS PUBLIC Qt6::Core Qt6::Gui Qt6::OpenGL)
target_include_directories(QuillonFabuloniOS PUBLIC $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
                                                    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/quillon>)

install(TARGETS QuillonFabuloniOS EXPORT QuillonFabuloniOSTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quillon)
# The headers of the API and the project headers they include, nothing more.
set(_quillon_api_headers player/app/QFNApp.h player/app/QFNHost.h)
set(_quillon_installed_headers)
set(_quillon_pending ${_quillon_api_headers})
while(_quillon_pending)
  list(POP_FRONT _quillon_pending header)
  if(header IN_LIST _quillon_installed_headers)
    continue()
  endif()
  list(APPEND _quillon_installed_headers ${header})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${header})
  file(STRINGS ${PROJECT_SOURCE_DIR}/${header} _quillon_includes REGEX "^#include <(platform|library|player)/")
  foreach(line ${_quillon_includes})
    string(REGEX REPLACE "^#include <([^>]+)>.*" "\\1" included "${line}")
    list(APPEND _quillon_pending ${included})
  endforeach()
endwhile()
foreach(header ${_quillon_installed_headers})
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quillon/${folder})
endforeach()

set(_quillon_resources ${CMAKE_INSTALL_DATADIR}/QuillonFabuloniOS)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/BaseResources-iOS.bundle
                  ${PROJECT_SOURCE_DIR}/resources/QFNResources-iOS.bundle DESTINATION ${_quillon_resources})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/fonts/ DESTINATION ${_quillon_resources}/QFNResources-iOS.bundle
        FILES_MATCHING PATTERN "*.otf")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/fonts/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/fonts
        FILES_MATCHING PATTERN "LICENSE-*" PATTERN "README.md")

set(_quillon_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/QuillonFabuloniOS)
install(EXPORT QuillonFabuloniOSTargets NAMESPACE QuillonFabuloniOS:: DESTINATION ${_quillon_package_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/QuillonFabuloniOSConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/QuillonFabuloniOSConfig.cmake
                              INSTALL_DESTINATION ${_quillon_package_dir}
                              PATH_VARS _quillon_resources)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/QuillonFabuloniOSConfigVersion.cmake
                                 VERSION ${QUILLON_PACKAGE_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/QuillonFabuloniOSConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/QuillonFabuloniOSConfigVersion.cmake
        DESTINATION ${_quillon_package_dir})
