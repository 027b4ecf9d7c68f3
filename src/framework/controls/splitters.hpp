// Splitters (elements marked data-tvr-splitter) between two panes laid out in
// a flex row or column: the press that starts a drag and the motion that
// resizes the two neighbours by writing a fixed flex basis into their inline
// style. The router runs it as a gesture (kSplitterGesture); its record lives
// in the controls' record.
#pragma once

#include "document/document_impl.hpp"
#include "input/gesture.hpp"
#include "orvaneui/event.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <cstdint>

namespace orvaneui::detail {

// What a splitter drag resizes: the neighbours' widths along x, or their
// heights along y.
enum class SplitAxis : std::uint8_t { Widths = 0, Heights = 1 };

// The running splitter drag; block -1 while idle.
struct SplitterDrag {
    int block = -1;
    lxb_dom_element_t* previous = nullptr;
    lxb_dom_element_t* next = nullptr;
    SplitAxis axis = SplitAxis::Widths;
    int start_coordinate = 0;
    int previous_start = 0;
    int next_start = 0;
    int total = 0;
    int min_size = 24;
    bool previous_grows = false;
    bool next_grows = false;
    bool changed = false;
};

// The nearest splitter on the hit chain of `block` (the point is not used):
// fills the record from its element siblings' laid-out sizes and computed
// flex-grow. False when the chain holds no splitter, or when the nearest one
// lacks a neighbour or a neighbour has no block (no splitter further up is
// tried); the record is then untouched. Axis 1 (heights, y) for the class
// tvr-splitter--h or data-tvr-splitter="h", else 0 (widths, x).
bool find_splitter_at(DocumentImpl& doc, int block, Point pos, SplitterDrag& out);
// Resizes the neighbours of the dragged splitter to the pointer: a pane that
// does not grow while the other does is the one fixed; otherwise both are.
// Sizes stay within [24, total - 24]. True when a style attribute changed.
bool update_splitter_drag(DocumentImpl& doc, const Event& event);
extern const Gesture kSplitterGesture;

// Sets flex, min-width and min-height in the element's inline style to a
// fixed basis of `size` px, keeping its other declarations; true when the
// style attribute changed.
bool set_splitter_basis(DocumentImpl& doc, lxb_dom_element_t* element, int size);

} // namespace orvaneui::detail
