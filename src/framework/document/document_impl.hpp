// The record behind a Document. Layout, painting, interaction, docking and the
// view layer read and write its members directly, on the document's thread.
//
// Members are built in declaration order and destroyed in reverse, except that
// the destructor first drops the resolver and then the lexbor document, so
// everything that refers to the DOM goes before it and everything the DOM's
// hooks touch (weak slots, style store, drag records) outlives it.
#pragma once

#include "css/cascade/style_sources.hpp"
#include "document/block.hpp"
#include "document/block_index.hpp"
#include "document/hit_index.hpp"
#include "document/hsv_color.hpp"
#include "document/id_map.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/transform_2d.hpp"
#include "orvaneui/types.hpp"

#include <lexbor/dom/interfaces/document.h>
#include <lexbor/html/interfaces/document.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvaneui {

class Painter;

namespace detail {

class DocumentViewSink;
class ImmRuntime;

// Owner of an object whose class the subsystem that makes it completes; the
// maker hands over its deleter together with the object.
template <class T>
struct ForeignDelete {
    void (*destroy)(T*) = nullptr;
    void operator()(T* object) const noexcept {
        if (destroy != nullptr) destroy(object);
    }
};

template <class T>
using ForeignOwned = std::unique_ptr<T, ForeignDelete<T>>;

// One entry of the slot table behind DomHandles.
struct DomWeakSlot {
    lxb_dom_node_t* node = nullptr; // null while the slot is free
    std::uint32_t generation = 0;
};

// Process-wide document ids: 1, 2, 3, ... and after 0xffffffff again 1.
std::uint32_t next_document_id();

struct DocumentImpl;

// Destroys the record's lexbor document, if any, with its CSS support, which
// lexbor's document destroy leaves allocated; empties `styles.stylesheets` and
// `styles.rule_index`, whose sheets belong to that document.
void destroy_html_document(DocumentImpl& doc);

struct DocumentImpl {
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

    struct FloatDrag {
        lxb_dom_element_t* element = nullptr;
        int block = -1;
        Point start_pointer;
        Point start;
        Point current;
        Point cb_origin;
        Size size;
        Rect bounds;
        std::string dock_id;
    };

    struct FloatResize {
        lxb_dom_element_t* element = nullptr;
        int dir = 0; // n 1, s 2, w 4, e 8
        Point start_pointer;
        Rect start_rect;
        Point cb_origin;
        Rect bounds;
        std::string dock_id;
    };

    struct DropTarget {
        std::string parent;
        std::uint8_t zone = 0; // none 0, left 1, right 2, top 3, bottom 4, tab 5
        Rect preview;
        bool valid = false;
    };

    struct TabDrag {
        lxb_dom_element_t* tab = nullptr;
        lxb_dom_element_t* pane = nullptr;
        std::string panel_id;
        std::string source_pane_id;
        std::string kind = "panels";
        std::string title;
        std::vector<std::string> source_tabs;
        Document::DockPlacement source_placement;
        Rect source_bounds;
        bool has_source_bounds = false;
        Point press;
        bool started = false;
        bool has_last_target = false;
        DropTarget last_target;
        bool switched_on_press = false;
    };

    struct TabGhost {
        lxb_dom_element_t* element = nullptr; // id "__dockghost"
        int block = -1;
        Point origin;
        Point current;
    };

    struct PendingTabPress {
        std::string panel_id; // empty: no press pending
        Point point;
        bool switched = false;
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

    // One attribute mutation queued in a view-mutation batch.
    struct AttrOp {
        int root = -1; // block index; -1 for the whole document
        Rect old_rect;
        bool rematch = false;
        bool relayout = false;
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

    struct TextSelection {
        std::uint64_t start = 0; // anchor
        std::uint64_t end = 0;   // moving end
    };

    struct TextareaSize {
        int width = 0;
        int height = 0;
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

    // What Document::draw keeps between frames: the per-block tables it
    // refills on every call (capacity kept), the inline SVG geometry cache
    // and the painter images of img sources.
    struct DrawScratch {
        // The local path of one inline SVG shape, reused while the attributes
        // that shape it hash to the same key.
        struct SvgGeometry {
            std::uint64_t key = 0;
            std::vector<float> path; // path command list in the shape's user units
            double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
            bool box_valid = false; // min <= max on both axes
        };

        // An img source as the painter knows it; id 0 when it did not load.
        struct DrawnImage {
            int id = 0;
            Size size;
        };

        // Where one block paints this frame: worked out once per draw call.
        struct BlockFrame {
            Transform2D transform; // effective transform
            Rect clip;
            bool clipped = false;
            float opacity = 1; // product over the block and its ancestors
            int scroll_y = 0;  // sum of the scrolling ancestors' offsets
        };

        std::vector<std::int32_t> paint_child_count;
        std::vector<std::int32_t> paint_first_child;
        std::vector<std::int32_t> list_item_ordinal;
        std::vector<std::int32_t> list_item_counter;
        std::vector<std::int32_t> paint_order;
        // Per-call tables, kept only for their capacity.
        std::vector<std::int32_t> effective_z;
        std::vector<std::int32_t> stacking_root;
        std::vector<std::uint8_t> hidden;
        std::vector<std::uint64_t> paint_items; // block index << 8 | phase
        std::vector<BlockFrame> frames;
        std::vector<std::uint8_t> framed; // whether frames[i] holds this call's values
        std::vector<std::int32_t> pending_frames;
        std::unordered_map<const lxb_dom_element_t*, SvgGeometry> svg_geometry;
        // Keyed by the src text; valid for the painter they were made with.
        std::unordered_map<std::string, DrawnImage> images;
        const void* image_owner = nullptr;
    };

    using CustomPaint = std::function<void(Painter&, Rect&)>;

    DocumentImpl();
    ~DocumentImpl();
    DocumentImpl(const DocumentImpl&) = delete;
    DocumentImpl& operator=(const DocumentImpl&) = delete;

    // --- source and host hooks -------------------------------------------------
    std::string html;
    std::string user_css;
    std::string user_css_base_url;
    std::function<std::string(std::string_view)> resource_loader;
    std::function<std::string()> clipboard_get;
    std::function<void(std::string_view)> clipboard_set;
    std::string clipboard_text;

    // --- blocks, invalidation and layout results ------------------------------
    Size content_size;
    std::vector<Block> blocks;
    BlockIndex block_index;
    HitIndex hit_index; // invalidate() with every change a hit test reads
    bool paint_dirty = true;
    bool dock_structure_dirty = false;
    bool view_batches_seen = false;
    std::vector<Rect> dirty_rects;
    std::vector<int> relayout_roots;

    // --- pointer, hover and focus ---------------------------------------------
    int hovered_block = -1;
    int active_block = -1;
    int focused_block = -1;
    std::vector<int> hover_chain;
    std::vector<int> active_chain;
    Point last_pointer;
    bool ui_controls = false;

    // --- queues for the application ---------------------------------------------
    std::vector<std::string> activated_widgets;
    std::vector<Document::WidgetChange> widget_changes;
    std::vector<Document::WidgetChange> widget_scrolls;
    bool menu_toggled_by_press = false;

    // --- docking ---------------------------------------------------------------------
    std::unordered_map<std::string, Document::DockPlacement> dock_overrides;
    std::unordered_map<std::string, std::string> dock_active_tabs;
    std::string dock_trace_last;

    // --- view-mutation batch -------------------------------------------------------
    ForeignOwned<DocumentViewSink> view_sink;
    bool batch_active = false;
    bool needs_global_settle = false;
    std::vector<AttrOp> attr_ops;
    bool root_style_dirty = false;
    std::vector<int> structure_roots;
    std::unordered_map<std::string, CustomPaint> custom_paint;

    // --- drag and press records (element pointers cleared when the element
    // leaves the DOM) -----------------------------------------------------------------
    ScrollbarDrag scrollbar_drag;
    SplitterDrag splitter_drag;
    FloatDrag float_drag;
    FloatResize float_resize;
    TabDrag tab_drag;
    TabGhost tab_ghost;
    PendingTabPress pending_tab_press;
    PressedMenuItem pressed_menu_item;
    lxb_dom_element_t* pressed_element = nullptr;
    ColorFieldDrag color_drag;
    TreeDrag tree_drag;
    LiveControlDrag live_control;
    ForeignOwned<ImmRuntime> imm_runtime;

    // --- styles and the DOM ----------------------------------------------------------
    StyleSources styles;
    int viewport_width = 0;
    int viewport_height = 0;
    lxb_html_document_t* html_document = nullptr;
    // The lexbor document's hooks from before ours; ours call them afterwards
    // (the insertion hook not during a view batch).
    lxb_dom_node_cb_insertion_f saved_insert_hook = nullptr;
    lxb_dom_node_cb_removing_f saved_remove_hook = nullptr;
    lxb_dom_node_cb_destroy_f saved_destroy_hook = nullptr;
    // lexbor frees every node through the document's destroy_interface and
    // calls no destroy hook itself, so ours sits in front of that function.
    lxb_dom_interface_destroy_f saved_destroy_interface = nullptr;
    // The hook table the lexbor document points at while ours are installed.
    lxb_dom_document_mutation_cb_t dom_hooks{};
    // Elements by id, kept by the hooks above and by every change of an id.
    IdMap id_map;
    std::unordered_map<const lxb_dom_element_t*, std::string> live_text_values;
    std::unordered_map<const lxb_dom_element_t*, std::uint64_t> text_carets;
    std::unordered_map<const lxb_dom_element_t*, TextSelection> text_selections;

    // --- text editing ------------------------------------------------------------------
    UndoStack edit_history;
    double caret_blink_interval_ms = 500.0;
    std::chrono::steady_clock::time_point caret_blink_epoch = std::chrono::steady_clock::now();
    bool caret_visible = true;
    Composition composition;
    std::unordered_map<std::uint64_t, std::vector<TextLayoutLine>> text_layouts;
    std::unordered_map<const lxb_dom_element_t*, std::uint64_t> text_layout_keys;
    std::unordered_map<const lxb_dom_element_t*, TextareaSize> user_textarea_sizes;
    std::unordered_map<const lxb_dom_element_t*, lxb_dom_element_t*> select_anchors;
    TextDrag text_drag;
    LastTextClick last_text_click;

    // --- animation -----------------------------------------------------------
    std::chrono::steady_clock::time_point animation_epoch = std::chrono::steady_clock::now();
    int active_animation_count = 0;
    DrawScratch draw_scratch;
    std::uint32_t document_id = next_document_id();
    std::vector<DomWeakSlot> weak_slots;
    // Indices of the slots whose node is null, lowest on top after a reset:
    // handing out a handle takes one without scanning the slots.
    std::vector<std::uint32_t> free_weak_slots;
    // Which slot holds a node, so that forgetting a node does not scan them all.
    std::unordered_map<const lxb_dom_node_t*, std::uint32_t> weak_slot_of_node;
};

} // namespace detail
} // namespace orvaneui
