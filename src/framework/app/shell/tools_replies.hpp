// The devtools executor's replies, one builder per command kind. Each returns
// the complete reply body for the command ({"id":..,"result":..} or
// {"id":..,"error":..}); doc is null when the Document holds no record.
#pragma once

#include "devtools/queues.hpp"
#include "document/document_impl.hpp"

#include <cstddef>
#include <string>

namespace orvaneui::detail {

// Reply limits: listed children, markup bytes, stylesheet text bytes. The
// markup limit also holds the page text of every other reply (node objects'
// tags, texts and attributes, stylesheet labels): what passes it is cut or
// left out and the reply says "truncated".
inline constexpr std::size_t kToolsMaxChildren = 512;
inline constexpr std::size_t kToolsMaxHtmlBytes = 0x80000;
inline constexpr std::size_t kToolsMaxSheetBytes = 0xC0000;

// The reply to any command, by its kind; an unknown kind gets "unknown method".
std::string tools_reply(DocumentImpl* doc, const ToolsCommand& command);

std::string tools_dom_document_reply(DocumentImpl* doc, const ToolsCommand& command);
std::string tools_dom_children_reply(DocumentImpl* doc, const ToolsCommand& command);
std::string tools_dom_html_reply(DocumentImpl* doc, const ToolsCommand& command);
std::string tools_box_model_reply(DocumentImpl* doc, const ToolsCommand& command);
std::string tools_stylesheets_reply(DocumentImpl* doc, const ToolsCommand& command);
std::string tools_stylesheet_text_reply(DocumentImpl* doc, const ToolsCommand& command);

} // namespace orvaneui::detail
