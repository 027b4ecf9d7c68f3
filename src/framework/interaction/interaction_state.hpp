// Interaction's own state in a document: pointer, hover and focus, the drag
// and press records, and text editing (undo, composition, caret, text
// layouts). Held in the document's Interaction slot (document/state_slots.hpp).
//
// Invariants:
// - Every element pointer here names an element in the document's DOM: when
//   an element leaves the DOM, each record naming it goes back to idle (the
//   undo history and a composition too, so that an element made later at the
//   same address inherits nothing).
// - Block indices (hovered, active, focused, the chains, drag blocks) are
//   indices into the current block list: set_html and a recollection reset
//   them, a rebuild after structural surgery resets hover and active.
// - The control values the blocks show (live text, carets, selections, user
//   textarea sizes) are the document's own: block building reads them.
#pragma once

#include "document/document_impl.hpp"
#include "document/hsv_color.hpp"
#include "document/state_slots.hpp"
#include "orvaneui/types.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvaneui::detail {

struct InteractionState {
    static constexpr StateSlot kSlot = StateSlot::Interaction;
    static const StateSlotOps kOps;

    // Idle; the caret blink counts from the document's making.
    explicit InteractionState(const DocumentImpl& doc) : caret_blink_epoch(doc.made_at) {}

    // --- records of the drag, press and editing state -----------------------

    struct ScrollbarDrag {
        int block = -1;
        int press_y = 0;
        int scroll_at_press = 0;
        int grab_offset = 0; // pointer distance from the thumb's top edge
    };

    struct SplitterDrag {
        int block = -1;
        lxb_dom_element_t* previous = nullptr;
        lxb_dom_element_t* next = nullptr;
        std::uint8_t axis = 0; // 0 widths and x, 1 heights and y
        int start_coordinate = 0;
        int previous_start = 0;
        int next_start = 0;
        int total = 0;
        int min_size = 24;
        bool previous_grows = false;
        bool next_grows = false;
        bool changed = false;
    };

    struct PressedMenuItem {
        lxb_dom_element_t* item = nullptr;
        bool was_active = false;
        Rect rect;
    };

    struct ColorFieldDrag {
        int mode = 0; // 0 idle, 1 chip, 2 square, 3 hue bar
        lxb_dom_element_t* field = nullptr;
        lxb_dom_element_t* part = nullptr;
        Rect part_rect;
        Point start;
        HsvColor start_color;
    };

    struct TreeDrag {
        lxb_dom_element_t* tree = nullptr;
        lxb_dom_element_t* row = nullptr;
        lxb_dom_element_t* target = nullptr;
        lxb_dom_element_t* select_container = nullptr;
        lxb_dom_element_t* select_row = nullptr;
        int position = 0; // 1 before, 2 after, 3 into the target
        Point press;
        bool ctrl = false;
        bool shift = false;
        bool super = false;
        bool moved = false;
    };

    struct LiveControlDrag {
        std::uint8_t kind = 0; // LiveControlKind; 0 idle
        lxb_dom_element_t* element = nullptr;
        int block = -1;
        Rect rect;
        double min = 0.0;
        double max = 1.0;
        double value = 0.0;
        double step = 0.01;
        Point start;
        int start_width = 0;
        int start_height = 0;
        int last_x = 0;
        bool bipolar = false;
        bool bounded = false;
        bool linear = false;
        bool moved = false;
        bool grip_width = false;
        bool grip_height = false;
        bool deferred_focus = false;
        int focus_block = -1;
        Point press_point;
    };

    struct UndoEntry {
        std::string value;
        std::uint64_t caret = 0;
        std::uint64_t sel_start = 0;
        std::uint64_t sel_end = 0;
    };

    struct UndoStack {
        lxb_dom_element_t* element = nullptr;
        std::vector<UndoEntry> undo;
        std::vector<UndoEntry> redo;
        std::uint64_t undo_bytes = 0;
        std::uint64_t redo_bytes = 0;
        std::uint8_t last_kind = 0;
        std::string last_text;
    };

    struct Composition {
        lxb_dom_element_t* element = nullptr;
        std::string marked;
        std::uint64_t caret = 0;
        std::uint64_t clause_begin = 0;
        std::uint64_t clause_end = 0;
        std::string composed; // the control text with the marked text in it
    };

    struct TextLayoutLine {
        std::uint64_t begin = 0; // byte range of the line
        std::uint64_t end = 0;
        float width = 0;
    };

    struct TextDrag {
        int block = -1;
        std::uint64_t anchor = 0;
    };

    struct LastTextClick {
        bool valid = false;
        int block = -1;
        Point position;
        std::chrono::steady_clock::time_point time{};
    };

    // --- pointer, hover and focus ---------------------------------------------
    int hovered_block = -1;
    int active_block = -1;
    int focused_block = -1;
    std::vector<int> hover_chain;
    std::vector<int> active_chain;
    Point last_pointer;
    bool menu_toggled_by_press = false;

    // --- drag and press records ------------------------------------------------
    ScrollbarDrag scrollbar_drag;
    SplitterDrag splitter_drag;
    PressedMenuItem pressed_menu_item;
    lxb_dom_element_t* pressed_element = nullptr;
    ColorFieldDrag color_drag;
    TreeDrag tree_drag;
    LiveControlDrag live_control;

    // --- text editing ------------------------------------------------------------
    UndoStack edit_history;
    double caret_blink_interval_ms = 500.0;
    std::chrono::steady_clock::time_point caret_blink_epoch;
    bool caret_visible = true;
    Composition composition;
    std::unordered_map<std::uint64_t, std::vector<TextLayoutLine>> text_layouts;
    std::unordered_map<const lxb_dom_element_t*, std::uint64_t> text_layout_keys;
    std::unordered_map<const lxb_dom_element_t*, lxb_dom_element_t*> select_anchors;
    TextDrag text_drag;
    LastTextClick last_text_click;
};

// The document's interaction record, made idle on first ask.
inline InteractionState& interaction_state(DocumentImpl& doc) { return slot_record<InteractionState>(doc); }
inline const InteractionState& interaction_state(const DocumentImpl& doc) {
    return slot_record<InteractionState>(doc);
}

} // namespace orvaneui::detail
