// Images of img elements: the src text is never handed to the file system as
// written. With a resource loader the bytes come from the loader and are
// decoded here; without one only a relative path that stays inside the
// working directory is opened, through the painter.
#pragma once

#include "document/document_impl.hpp"
#include "paint/drawing_state.hpp"
#include "orvaneui/painter.hpp"

#include <string_view>

namespace orvaneui::detail {

// Not empty, no scheme or drive (no ':'), not absolute, no backslash or NUL,
// and no ".." that climbs above the directory it starts in.
bool is_contained_relative_path(std::string_view path);

// The painter image of an img source, loaded once per source text and
// painter (a recording painter counts as the painter it forwards images to);
// id 0 when it does not load.
DrawScratch::DrawnImage document_image(DocumentImpl& doc, Painter& painter, std::string_view src);

} // namespace orvaneui::detail
