# The Tavrin personality's files, made at build time and compiled into the
# library as zlib-compressed records (src/framework/app/tavrin):
#   - the stylesheet bundle, minified from our own sources in
#     src/framework/app/tavrin/css with the generated icon glyph classes;
#   - the icon font "tavrin-icons", drawn by tools/tavrin_icon_font.py;
#   - IBM Plex Sans 400, 500 and 600 (Debian's fonts-ibm-plex, unpacked by
#     tools/setup.sh) and JetBrains Mono 400 (Debian's fonts-jetbrains-mono),
#     subset to Latin with fontTools (Debian's python3-fonttools).
# Nothing of it is kept in the repository. Sets ORVANEUI_TAVRIN_ASSET_SOURCES.
set(ORVANEUI_PLEX_DIR "${ORVANEUI_DEPS_PREFIX}/share/fonts/truetype/ibm-plex"
    CACHE PATH "Folder holding IBMPlexSans-Regular.ttf, -Medium.ttf and -SemiBold.ttf")
set(ORVANEUI_JETBRAINS_MONO_DIR "/usr/share/fonts/truetype/jetbrains-mono"
    CACHE PATH "Folder holding JetBrainsMono-Regular.ttf")

# fontTools is Debian's package, so only Debian's own interpreter may import it.
if(NOT ORVANEUI_FONTTOOLS_PYTHON)
  foreach(_candidate "${Python3_EXECUTABLE}" /usr/bin/python3)
    execute_process(COMMAND "${_candidate}" -c "import fontTools"
                    RESULT_VARIABLE _rc OUTPUT_QUIET ERROR_QUIET)
    if(_rc EQUAL 0)
      set(ORVANEUI_FONTTOOLS_PYTHON "${_candidate}" CACHE FILEPATH "Python interpreter that imports fontTools")
      break()
    endif()
  endforeach()
endif()
if(NOT ORVANEUI_FONTTOOLS_PYTHON)
  orvaneui_missing_dependency("a Python interpreter that imports fontTools (Debian's python3-fonttools)")
endif()

set(_tavrin_out "${PROJECT_BINARY_DIR}/generated/tavrin")
set(_tools "${PROJECT_SOURCE_DIR}/tools")
file(MAKE_DIRECTORY "${_tavrin_out}")

# Basic Latin, Latin-1 Supplement, Latin Extended-A, general punctuation and
# currency signs: the range the bundle's Latin faces declare.
set(_latin_unicodes "U+0000-017F,U+2000-206F,U+20A0-20CF")
set(_tavrin_records)
foreach(_face
    "${ORVANEUI_PLEX_DIR}/IBMPlexSans-Regular.ttf=ibm-plex-sans-latin-400-normal"
    "${ORVANEUI_PLEX_DIR}/IBMPlexSans-Medium.ttf=ibm-plex-sans-latin-500-normal"
    "${ORVANEUI_PLEX_DIR}/IBMPlexSans-SemiBold.ttf=ibm-plex-sans-latin-600-normal"
    "${ORVANEUI_JETBRAINS_MONO_DIR}/JetBrainsMono-Regular.ttf=jetbrains-mono-latin-400-normal")
  string(REPLACE "=" ";" _pair "${_face}")
  list(GET _pair 0 _source)
  list(GET _pair 1 _name)
  orvaneui_require_file("the font ${_name}" "${_source}")
  add_custom_command(
    OUTPUT "${_tavrin_out}/${_name}.ttf"
    COMMAND "${ORVANEUI_FONTTOOLS_PYTHON}" -m fontTools.subset "${_source}"
            "--unicodes=${_latin_unicodes}" --no-hinting --drop-tables+=meta
            "--output-file=${_tavrin_out}/${_name}.ttf"
    DEPENDS "${_source}"
    COMMENT "Subsetting ${_name}"
    VERBATIM)
  list(APPEND _tavrin_records "frameworks/fonts/${_name}.ttf=${_tavrin_out}/${_name}.ttf")
endforeach()

add_custom_command(
  OUTPUT "${_tavrin_out}/tavrin-icons.ttf"
  COMMAND "${ORVANEUI_FONTTOOLS_PYTHON}" -B "${_tools}/tavrin_icon_font.py" "${_tavrin_out}/tavrin-icons.ttf"
  DEPENDS "${_tools}/tavrin_icon_font.py" "${_tools}/tavrin_icon_names.py"
  COMMENT "Drawing the tavrin-icons font"
  VERBATIM)

set(_css "${PROJECT_SOURCE_DIR}/src/framework/app/tavrin/css")
set(_css_sources
    "${_css}/font_faces.css" "${_css}/icons.css" "${_css}/tokens.css" "${_css}/presets.css"
    "${_css}/document.css" "${_css}/layout.css" "${_css}/controls.css" "${_css}/overlays.css"
    "${_css}/collections.css" "${_css}/color.css" "${_css}/hardware.css" "${_css}/utilities.css")
# The bundle's order: font faces, the icon rule and glyph classes, tokens,
# presets, then the document class and the components.
set(_css_pieces ${_css_sources})
list(INSERT _css_pieces 2 "@icon-glyphs")
set(_bundle "${_tavrin_out}/tavrin-css-0.6.2.bundle.min.css")
add_custom_command(
  OUTPUT "${_bundle}"
  COMMAND "${ORVANEUI_FONTTOOLS_PYTHON}" -B "${_tools}/tavrin_css_bundle.py" "${_bundle}" 0.6.2 ${_css_pieces}
  DEPENDS ${_css_sources} "${_tools}/tavrin_css_bundle.py" "${_tools}/tavrin_icon_names.py"
  COMMENT "Bundling the Tavrin stylesheet"
  VERBATIM)

# The bundle first, then the icon font, then the text faces.
list(INSERT _tavrin_records 0
     "frameworks/css/tavrin-css-0.6.2.bundle.min.css=${_bundle}"
     "frameworks/fonts/tavrin-icons.ttf=${_tavrin_out}/tavrin-icons.ttf")
set(_records_cpp "${_tavrin_out}/tavrin_asset_records.cpp")
set(_record_files)
foreach(_record ${_tavrin_records})
  string(REGEX REPLACE "^[^=]*=" "" _file "${_record}")
  list(APPEND _record_files "${_file}")
endforeach()
add_custom_command(
  OUTPUT "${_records_cpp}"
  COMMAND "${ORVANEUI_FONTTOOLS_PYTHON}" -B "${_tools}/embed_zlib_records.py" "${_records_cpp}" ${_tavrin_records}
  DEPENDS ${_record_files} "${_tools}/embed_zlib_records.py" "${_tools}/embed_binary.py"
  COMMENT "Compressing the Tavrin assets into records"
  VERBATIM)
set(ORVANEUI_TAVRIN_ASSET_SOURCES "${_records_cpp}")
