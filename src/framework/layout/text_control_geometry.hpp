// Text-control geometry and the line-layout cache: where a text control's
// text box is, how its text breaks into lines (text_line_layout.hpp) and
// where its caret stops lie (text_line_stops.hpp). Layout builds the layouts
// of every text control (when it has a painter); painting, caret placement
// from a point and the caret rectangle read them.
//
// A layout depends on everything hashed into its key (the element, tag, input
// type, the laid-out text and the geometry, and white-space). A control keeps
// one entry, its newest: a layout that only moved takes the old lines, one
// whose text was edited re-breaks the lines the edit reached, anything else
// is broken afresh. Past TextLayoutCache::kMaxEntries entries the cache is
// cleared when a new one is needed. Entries returned by reference stay valid
// until the next ensure_text_layout_entry or note_laid_out_text_change for
// the same control, that clear, or until the document's content is replaced.
#pragma once

#include "document/block.hpp"
#include "document/text_layout_entry.hpp"

#include <cstdint>
#include <string_view>

namespace orvaneui {
class Painter;
}

namespace orvaneui::detail {

struct DocumentImpl;
struct LayoutRun;

// The text the control lays out: its value, or while an input-method
// composition is shown in it the value with the marked text inserted (as the
// document's extensions answer).
std::string_view laid_out_text(const DocumentImpl& doc, int block, const Block& control);

// Where the text of the control at `block` goes, from its border box and
// computed style; fonts resolved and measured through the painter. A single-
// line input is centred vertically; a nowrap control aligned centre or right
// is shifted here and laid out aligned left.
TextControlGeometry text_control_geometry(const DocumentImpl& doc, int block, Painter& painter);
// The same for a caller that knows the block's scroll_offset_y_for.
TextControlGeometry text_control_geometry_at(const DocumentImpl& doc, int block, int scroll_y, Painter& painter);

// The hash of everything a layout depends on.
std::uint64_t text_layout_key(const DocumentImpl& doc, int block, const TextControlGeometry& geometry,
                              const Block& control);

// The cached layout for the control, built (or brought up to date from its
// previous one) when there is none.
const TextLayoutEntry& ensure_text_layout_entry(DocumentImpl& doc, int block, const TextControlGeometry& geometry,
                                                const Block& control, Painter& painter);

// The control's current cached layout; null when none was built since its
// text or geometry changed (never builds one).
const TextLayoutEntry* find_text_layout_entry(const DocumentImpl& doc, int block);

// The laid-out text of the control with `element` goes from `before` to
// `after`: its layout stops being current, and the next one re-breaks only
// the lines the change reached.
void note_laid_out_text_change(DocumentImpl& doc, const lxb_dom_element_t* element, std::string_view before,
                               std::string_view after);

// Left edge of a line: the origin, moved by the free width for centred (half
// of it) and right-aligned text. A line past the last counts as width 0.
float aligned_line_origin_x(const TextLayoutEntry& entry, std::size_t line);
// The same from the geometry's x, width and align with the entry's lines.
float aligned_line_origin_x(const TextControlGeometry& geometry, const TextLayoutEntry& entry, std::size_t line);

// Layout's text-control step: builds or reuses the layout of every text
// control that is not showing its placeholder, with the pass's painter
// (never null) and fonts.
void build_text_control_layouts(DocumentImpl& doc, LayoutRun& run);

} // namespace orvaneui::detail
