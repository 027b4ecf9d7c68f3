# Third-party libraries: Debian 12 packages from the system, and the newer ones
# that tools/setup.sh unpacks into a private prefix.
set(ORVANEUI_DEPS_PREFIX "${PROJECT_SOURCE_DIR}/.deps/prefix/usr" CACHE PATH "Prefix unpacked by tools/setup.sh")
set(_deps_lib "${ORVANEUI_DEPS_PREFIX}/lib/x86_64-linux-gnu")
set(_deps_inc "${ORVANEUI_DEPS_PREFIX}/include")

# Stops the configure when a dependency is missing: names it and the command
# that installs it.
function(orvaneui_missing_dependency what)
  message(FATAL_ERROR "orvaneui needs ${what}, which is missing: "
                      "run ${PROJECT_SOURCE_DIR}/tools/setup.sh to install it")
endfunction()
function(orvaneui_require_file what file)
  if(NOT EXISTS "${file}")
    orvaneui_missing_dependency("${what} (${file})")
  endif()
endfunction()
# find_package(<package> QUIET <arguments>), stopping when it is not found.
macro(orvaneui_find_package package what)
  find_package(${package} QUIET ${ARGN})
  if(NOT ${package}_FOUND)
    orvaneui_missing_dependency("${what}")
  endif()
endmacro()

# lexbor without its CSS property layer: our property table, records and value
# parsers (src/framework/css/grammar) take its place. The copy is derived at build time
# from the installed archive, which stays untouched.
orvaneui_find_package(Python3 "a Python 3 interpreter (Debian's python3)" COMPONENTS Interpreter)
# The rows of our property table, as tools/css_property_names.py counts them.
file(STRINGS "${PROJECT_SOURCE_DIR}/src/framework/css/grammar/property_rows.inc" _row_count
     REGEX "^#define ORV_CSS_PROPERTY_ROW_COUNT [0-9]+$")
string(REGEX REPLACE ".* " "" ORVANEUI_CSS_PROPERTY_ROWS "${_row_count}")
if(NOT ORVANEUI_CSS_PROPERTY_ROWS)
  message(FATAL_ERROR "no ORV_CSS_PROPERTY_ROW_COUNT in src/framework/css/grammar/property_rows.inc")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             "${PROJECT_SOURCE_DIR}/src/framework/css/grammar/property_rows.inc")
set(_lexbor_original "${_deps_lib}/liblexbor_static.a")
set(_lexbor_derived "${PROJECT_BINARY_DIR}/lexbor/liblexbor_orvaneui.a")
set(_lexbor_tool "${PROJECT_SOURCE_DIR}/tools/lexbor_property_layer.py")
orvaneui_require_file("lexbor's static archive" "${_lexbor_original}")
add_custom_command(
  OUTPUT "${_lexbor_derived}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/lexbor"
  COMMAND Python3::Interpreter "${_lexbor_tool}" "${_lexbor_original}" "${_lexbor_derived}"
          ${ORVANEUI_CSS_PROPERTY_ROWS} --ar "${CMAKE_AR}" --nm "${CMAKE_NM}"
  DEPENDS "${_lexbor_original}" "${_lexbor_tool}"
  COMMENT "Deriving lexbor without its CSS property layer"
  VERBATIM)
add_custom_target(orv_lexbor_archive DEPENDS "${_lexbor_derived}")
add_library(orv::lexbor STATIC IMPORTED GLOBAL)
set_target_properties(orv::lexbor PROPERTIES IMPORTED_LOCATION "${_lexbor_derived}")
target_include_directories(orv::lexbor SYSTEM INTERFACE "${_deps_inc}")
add_dependencies(orv::lexbor orv_lexbor_archive)
target_compile_definitions(orv::lexbor INTERFACE LEXBOR_STATIC)
target_link_libraries(orv::lexbor INTERFACE m)
# Headers and definitions alone, for the framework's object libraries: the
# archive itself is linked once, by the bundled library (see src/framework).
add_library(orv_lexbor_headers INTERFACE)
target_include_directories(orv_lexbor_headers SYSTEM INTERFACE "${_deps_inc}")
target_compile_definitions(orv_lexbor_headers INTERFACE LEXBOR_STATIC)
add_library(orv::lexbor_headers ALIAS orv_lexbor_headers)

# --- Yoga ---------------------------------------------------------------------
# Yoga compiled from the source tools/setup.sh unpacks, with the patches in
# third_party/yoga/patches applied in name order to a copy in the build tree
# (the unpacked source stays as fetched). The copy is made again whenever a
# patch, the patch list or the source changes. It takes this build's flags,
# sanitizers and fuzzer coverage included.
set(ORVANEUI_YOGA_SOURCE "${PROJECT_SOURCE_DIR}/.deps/src/yoga" CACHE PATH "Yoga source unpacked by tools/setup.sh")
orvaneui_require_file("the Yoga source" "${ORVANEUI_YOGA_SOURCE}/.complete-v1")
set(_yoga_third_party "${PROJECT_SOURCE_DIR}/third_party/yoga")
file(GLOB _yoga_patches "${_yoga_third_party}/patches/*.patch")
list(SORT _yoga_patches)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${_yoga_third_party}/patches" "${_yoga_third_party}/source.sha256" "${ORVANEUI_YOGA_SOURCE}/.complete-v1"
  ${_yoga_patches})
file(SHA256 "${_yoga_third_party}/source.sha256" _yoga_key)
foreach(_patch IN LISTS _yoga_patches)
  file(SHA256 "${_patch}" _patch_hash)
  get_filename_component(_patch_name "${_patch}" NAME)
  string(APPEND _yoga_key " ${_patch_name}:${_patch_hash}")
endforeach()
set(_yoga_tree "${PROJECT_BINARY_DIR}/yoga-patched")
set(_yoga_done "")
if(EXISTS "${_yoga_tree}/.applied")
  file(READ "${_yoga_tree}/.applied" _yoga_done)
endif()
if(NOT _yoga_done STREQUAL _yoga_key)
  find_program(ORVANEUI_PATCH patch REQUIRED)
  file(REMOVE_RECURSE "${_yoga_tree}")
  file(COPY "${ORVANEUI_YOGA_SOURCE}/yoga" DESTINATION "${_yoga_tree}")
  # The copy keeps the source's times, older than objects built from a copy
  # patched otherwise: every file counts as new.
  file(GLOB_RECURSE _yoga_files "${_yoga_tree}/yoga/*")
  file(TOUCH_NOCREATE ${_yoga_files})
  foreach(_patch IN LISTS _yoga_patches)
    execute_process(COMMAND "${ORVANEUI_PATCH}" -p1 --batch --forward --quiet -d "${_yoga_tree}" -i "${_patch}"
                    RESULT_VARIABLE _patch_failed)
    if(_patch_failed)
      file(REMOVE_RECURSE "${_yoga_tree}")
      message(FATAL_ERROR "${_patch} does not apply to ${ORVANEUI_YOGA_SOURCE}")
    endif()
  endforeach()
  file(WRITE "${_yoga_tree}/.applied" "${_yoga_key}")
endif()
file(GLOB_RECURSE _yoga_sources "${_yoga_tree}/yoga/*.cpp")
add_library(orv_yoga STATIC ${_yoga_sources})
# A plain -I, not -isystem: an older machine's dependency prefix may still hold
# the unpatched headers of Debian's libyoga-dev, and -I directories are searched
# before every -isystem one.
target_include_directories(orv_yoga PUBLIC "${_yoga_tree}")
target_compile_options(orv_yoga PRIVATE -Wall -Wextra)
# Yoga's files reuse names across files: each compiles on its own in a
# unity build too.
set_target_properties(orv_yoga PROPERTIES UNITY_BUILD OFF)
add_library(orv::yoga ALIAS orv_yoga)
# --- end of Yoga ---------------------------------------------------------------

# NanoVG with fontstash, stb_truetype and stb_image (Debian's libstb-dev),
# compiled from the source tools/setup.sh unpacks. It takes this build's
# sanitizer and fuzzer flags, and NDEBUG always: no assert in those parsers may
# end the process.
set(ORVANEUI_NANOVG_SOURCE "${PROJECT_SOURCE_DIR}/.deps/src/nanovg/src" CACHE PATH "NanoVG source unpacked by tools/setup.sh")
orvaneui_require_file("the NanoVG source" "${ORVANEUI_NANOVG_SOURCE}/nanovg.c")
add_library(orv_nanovg STATIC "${ORVANEUI_NANOVG_SOURCE}/nanovg.c")
target_include_directories(orv_nanovg SYSTEM PUBLIC "${ORVANEUI_NANOVG_SOURCE}" PRIVATE /usr/include/stb)
target_compile_definitions(orv_nanovg PRIVATE NDEBUG)
target_compile_options(orv_nanovg PRIVATE -w)
# Compiled as itself in a unity build too: the instrumentation check finds
# it in the compile database by its own name.
set_target_properties(orv_nanovg PROPERTIES UNITY_BUILD OFF)
# stb_truetype reads a 32-bit field as (p[0] << 24) + ... in int, which C
# leaves undefined for a byte from 0x80 (a kerning pair's glyph from 32768,
# any font may have one) and every compiler computes as meant: that one check
# is off here; the rest of UBSan and ASan stay.
if(ORVANEUI_SANITIZE OR ORVANEUI_FUZZ)
  target_compile_options(orv_nanovg PRIVATE -fno-sanitize=shift-base)
endif()
target_link_libraries(orv_nanovg PUBLIC m)
add_library(orv::nanovg ALIAS orv_nanovg)

orvaneui_find_package(PkgConfig "pkg-config (Debian's pkg-config)")
pkg_check_modules(SDL2 QUIET IMPORTED_TARGET sdl2)
if(NOT SDL2_FOUND)
  orvaneui_missing_dependency("SDL2 (Debian's libsdl2-dev)")
endif()
add_library(orv::sdl2 ALIAS PkgConfig::SDL2)

set(OpenGL_GL_PREFERENCE GLVND)
orvaneui_find_package(OpenGL "OpenGL and EGL (Debian's libgl-dev and libegl-dev)" COMPONENTS OpenGL EGL)

orvaneui_require_file("stb (Debian's libstb-dev)" /usr/include/stb/stb_truetype.h)
add_library(orv_stb INTERFACE)
target_include_directories(orv_stb SYSTEM INTERFACE /usr/include/stb)
add_library(orv::stb ALIAS orv_stb)

find_package(Threads REQUIRED)
if(ORVANEUI_BUILD_TESTS)
  orvaneui_find_package(GTest "GoogleTest, for the tests (Debian's libgtest-dev and libgmock-dev)")
endif()
if(ORVANEUI_BUILD_BENCH)
  orvaneui_find_package(benchmark "Google Benchmark, for the benchmarks (Debian's libbenchmark-dev)")
endif()
