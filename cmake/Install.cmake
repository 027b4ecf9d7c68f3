# Install rules: the archive liborvaneui.a with the dependency archives it
# needs that are no system libraries, the public headers, the CMake package
# (orvaneuiConfig.cmake exporting orvaneui::orvaneui) and the pkg-config file
# orvaneui.pc. Both descriptions are relocatable: `cmake --install build
# --prefix P` may pick any prefix.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ORVANEUI_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/orvaneui")
# The dependency archives get a folder of their own, so that they are never
# taken for a system copy of the same library.
set(ORVANEUI_INSTALL_ARCHIVEDIR "${CMAKE_INSTALL_LIBDIR}/orvaneui")
set(_install_gen "${PROJECT_BINARY_DIR}/install")

# ---- the dependency archives ------------------------------------------------
# orvaneui_install_archive(<target> <name> [CALLS_BACK] [LINKS <item>...])
#
# Installs the archive of <target> into ORVANEUI_INSTALL_ARCHIVEDIR, whichever
# form the target has: an imported static archive (its file is installed) or
# a library built here (the target is). The package describes it as the
# imported target orvaneui::<name> linking LINKS, and orvaneui links it; the
# pkg-config file lists it after liborvaneui.a. CALLS_BACK: the archive calls
# into orvaneui too, so it links orvaneui again (CMake repeats the two) and
# the pkg-config file puts both in one linker group. Call it in link order.
set(ORVANEUI_PACKAGE_ARCHIVES "")
set(ORVANEUI_PC_GROUP "")
set(ORVANEUI_PC_ARCHIVES "")
function(orvaneui_install_archive target name)
  cmake_parse_arguments(PARSE_ARGV 2 ARC "CALLS_BACK" "" "LINKS")
  get_target_property(_aliased ${target} ALIASED_TARGET)
  if(_aliased)
    set(target ${_aliased})
  endif()
  get_target_property(_imported ${target} IMPORTED)
  if(_imported)
    install(FILES "$<TARGET_FILE:${target}>" DESTINATION "${ORVANEUI_INSTALL_ARCHIVEDIR}")
  else()
    install(TARGETS ${target} ARCHIVE DESTINATION "${ORVANEUI_INSTALL_ARCHIVEDIR}")
  endif()
  set(_file "$<TARGET_FILE_NAME:${target}>")
  set(_links ${ARC_LINKS})
  if(ARC_CALLS_BACK)
    list(PREPEND _links orvaneui::orvaneui)
    string(APPEND ORVANEUI_PC_GROUP " \${archivedir}/${_file}")
  else()
    string(APPEND ORVANEUI_PC_ARCHIVES " \${archivedir}/${_file}")
  endif()
  string(APPEND ORVANEUI_PACKAGE_ARCHIVES
    "if(NOT TARGET orvaneui::${name})\n"
    "  add_library(orvaneui::${name} STATIC IMPORTED)\n"
    "  set_target_properties(orvaneui::${name} PROPERTIES\n"
    "    IMPORTED_LOCATION \"\${PACKAGE_PREFIX_DIR}/${ORVANEUI_INSTALL_ARCHIVEDIR}/${_file}\"\n"
    "    INTERFACE_LINK_LIBRARIES \"${_links}\")\n"
    "endif()\n")
  foreach(_var ORVANEUI_PACKAGE_ARCHIVES ORVANEUI_PC_GROUP ORVANEUI_PC_ARCHIVES)
    set(${_var} "${${_var}}" PARENT_SCOPE)
  endforeach()
  target_link_libraries(orvaneui INTERFACE "$<INSTALL_INTERFACE:orvaneui::${name}>")
endfunction()

# lexbor's CSS parser calls back into our property table (the same two-way
# link as in this build).
orvaneui_install_archive(orv::lexbor lexbor CALLS_BACK LINKS m)
orvaneui_install_archive(orv::yoga yoga)
orvaneui_install_archive(orv::nanovg nanovg LINKS m)

# The system libraries, found again by the package (orvaneuiConfig.cmake.in)
# and named by the pkg-config file's Requires.
foreach(_system_library SDL2::SDL2 OpenGL::OpenGL Threads::Threads m)
  target_link_libraries(orvaneui INTERFACE "$<INSTALL_INTERFACE:${_system_library}>")
endforeach()

# ---- the library, its headers and the CMake package -------------------------
install(TARGETS orvaneui EXPORT orvaneuiTargets
        ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}"
        INCLUDES DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/include/orvaneui" DESTINATION "${CMAKE_INSTALL_INCLUDEDIR}")
install(EXPORT orvaneuiTargets NAMESPACE orvaneui:: DESTINATION "${ORVANEUI_INSTALL_CMAKEDIR}")

# The archives' names are known at generation time only, so the package file
# and the .pc file are configured first and then generated.
configure_package_config_file("${PROJECT_SOURCE_DIR}/cmake/orvaneuiConfig.cmake.in"
                              "${_install_gen}/orvaneuiConfig.cmake.in"
                              INSTALL_DESTINATION "${ORVANEUI_INSTALL_CMAKEDIR}")
file(GENERATE OUTPUT "${_install_gen}/orvaneuiConfig.cmake" INPUT "${_install_gen}/orvaneuiConfig.cmake.in")
write_basic_package_version_file("${_install_gen}/orvaneuiConfigVersion.cmake" COMPATIBILITY SameMinorVersion)
install(FILES "${_install_gen}/orvaneuiConfig.cmake" "${_install_gen}/orvaneuiConfigVersion.cmake"
        DESTINATION "${ORVANEUI_INSTALL_CMAKEDIR}")

# ---- the pkg-config file ------------------------------------------------------
# Its paths are taken from the folder it is installed in (pkg-config's
# ${pcfiledir}), so it holds no prefix.
string(REGEX REPLACE "[^/]+" ".." ORVANEUI_PC_PREFIX "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
configure_file("${PROJECT_SOURCE_DIR}/cmake/orvaneui.pc.in" "${_install_gen}/orvaneui.pc.in" @ONLY)
file(GENERATE OUTPUT "${_install_gen}/orvaneui.pc" INPUT "${_install_gen}/orvaneui.pc.in")
install(FILES "${_install_gen}/orvaneui.pc" DESTINATION "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
