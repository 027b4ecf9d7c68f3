# The default text faces compiled into the library: Roboto Regular and Bold,
# turned into byte arrays from the files Debian's fonts-roboto-unhinted
# installs. Sets ORVANEUI_EMBEDDED_FONT_SOURCES.
set(ORVANEUI_ROBOTO_DIR "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF"
    CACHE PATH "Folder holding Roboto-Regular.ttf and Roboto-Bold.ttf")
set(_roboto_regular "${ORVANEUI_ROBOTO_DIR}/Roboto-Regular.ttf")
set(_roboto_bold "${ORVANEUI_ROBOTO_DIR}/Roboto-Bold.ttf")
foreach(_font "${_roboto_regular}" "${_roboto_bold}")
  orvaneui_require_file("Roboto (Debian's fonts-roboto-unhinted)" "${_font}")
endforeach()

set(_embedded_fonts_cpp "${PROJECT_BINARY_DIR}/generated/embedded_fonts.cpp")
set(_embed_tool "${PROJECT_SOURCE_DIR}/tools/embed_binary.py")
add_custom_command(
  OUTPUT "${_embedded_fonts_cpp}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${PROJECT_BINARY_DIR}/generated"
  COMMAND Python3::Interpreter "${_embed_tool}" "${_embedded_fonts_cpp}" orvaneui::detail
          "embedded_roboto_regular=${_roboto_regular}" "embedded_roboto_bold=${_roboto_bold}"
  DEPENDS "${_roboto_regular}" "${_roboto_bold}" "${_embed_tool}"
  COMMENT "Embedding the default Roboto faces"
  VERBATIM)
set(ORVANEUI_EMBEDDED_FONT_SOURCES "${_embedded_fonts_cpp}")
