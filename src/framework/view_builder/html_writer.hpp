// Writing widget trees and served pages as HTML text.
#pragma once

#include "view_builder/view_framework.hpp"
#include "orvaneui/widget_node.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

// Copies the text with " & < > as &quot; &amp; &lt; &gt;; every other byte,
// the single quote included, passes unchanged.
void append_html_escaped(std::string& out, std::string_view text);

// The node as markup: RawHtml verbatim, Text escaped, Root its children
// alone, any other kind an element with its attributes in order (an empty
// value written as the bare name), its text escaped and its children; br,
// hr, img, meta, link and input as start tags alone. Names are written as
// stored (the View admits only names that cannot end a tag). Any depth.
//
// The raw-text elements (style, script, xmp, iframe, noembed, noframes, in
// any case), whose content the parser decodes nothing in, get their text
// and their descendants' texts unescaped, so the page holds what the View
// holds. A content that could end its element early (a "</" with the
// element's name in any case, or a "<!--" in a script) is left out: the
// element is written empty and added to `emptied` when given.
void write_html_node(std::string& out, const WidgetNode& node, std::vector<const WidgetNode*>* emptied = nullptr);

// The length of the node's markup before escaping: enough room for nearly
// every tree, so writing it does not grow the buffer again and again.
std::size_t html_size_hint(const WidgetNode& node);

// Each attribute as " name" or " name=\"escaped value\"".
void append_html_attrs(std::string& out, const AttributeList& attrs);

// The personality's stylesheet link for the pinned version (empty: its
// default), escaped; nothing for a personality without stylesheet.
void append_stylesheet_links(std::string& out, ViewTheme theme, std::string_view version);

// The base stylesheet every served page carries, whatever its personality.
void append_base_css(std::string& out);

// The body's attributes as append_html_attrs writes them.
void append_body_attrs(std::string& out, const AttributeList& attrs);

// document_attrs with the personality's defaults, then "data-orv-framework"
// and, with a version, "data-orv-framework-version" (neither for Plain).
AttributeList framework_document_attrs(ViewTheme theme, std::string_view version, const AttributeList& document_attrs);

} // namespace orvaneui::detail
