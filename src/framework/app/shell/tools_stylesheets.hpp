// The stylesheet list the devtools viewer sees: link and style elements in
// document order, then the user sheet. Built afresh for every request.
#pragma once

#include "document/document_impl.hpp"

#include <string>
#include <vector>

namespace orvaneui::detail {

enum class ToolsSheetOrigin : std::uint8_t { Link = 0, Style = 1, User = 2 };

// "link", "style" or "user".
const char* tools_sheet_origin_name(ToolsSheetOrigin origin);

struct ToolsSheet {
    ToolsSheetOrigin origin = ToolsSheetOrigin::Link;
    std::string label; // a link's href, "<style> #N", the user sheet's base URL
    std::string text;  // empty until loaded
    bool loaded = false; // false for a link, whose text the loader gives
};

// A depth-first walk from the document node: each link whose rel is exactly
// "stylesheet" and each style element (numbered from 1), then the user sheet
// when it is not empty (labelled with its base URL, else "user stylesheet").
std::vector<ToolsSheet> tools_collect_stylesheets(const DocumentImpl& doc);

} // namespace orvaneui::detail
