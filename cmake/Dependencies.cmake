# Third-party libraries: Debian 12 packages from the system, and the newer ones
# that tools/setup.sh unpacks into a private prefix.
set(ORVANEUI_DEPS_PREFIX "${CMAKE_SOURCE_DIR}/.deps/prefix/usr" CACHE PATH "Prefix unpacked by tools/setup.sh")
set(_deps_lib "${ORVANEUI_DEPS_PREFIX}/lib/x86_64-linux-gnu")
set(_deps_inc "${ORVANEUI_DEPS_PREFIX}/include")

function(orvaneui_import_static name file)
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "${file} not found: run tools/setup.sh first")
  endif()
  add_library(${name} STATIC IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${file}")
  target_include_directories(${name} SYSTEM INTERFACE "${_deps_inc}")
endfunction()

orvaneui_import_static(orv::lexbor "${_deps_lib}/liblexbor_static.a")
target_compile_definitions(orv::lexbor INTERFACE LEXBOR_STATIC)
target_link_libraries(orv::lexbor INTERFACE m)

orvaneui_import_static(orv::yoga "${_deps_lib}/libyogacore.a")

# The setup script's copy with glibc 2.38's strtol alias resolved.
orvaneui_import_static(orv::nanovg "${_deps_lib}/libnanovg-fixed.a")

find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
add_library(orv::sdl2 ALIAS PkgConfig::SDL2)

set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)

add_library(orv_stb INTERFACE)
target_include_directories(orv_stb SYSTEM INTERFACE /usr/include/stb)
add_library(orv::stb ALIAS orv_stb)

find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
if(ORVANEUI_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
