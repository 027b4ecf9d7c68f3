// The record behind a Document: the document core (source and host hooks,
// the DOM, blocks, dirty state, view-mutation batches, weak handles, styles,
// the control values the blocks show, animation). Layout and the view layer
// read and write its members on the document's thread.
//
// The layers above the document own their state: each keeps its record in
// `extensions` (document/extension.hpp) and reaches it through its own
// accessor (input_state(doc), dock_state(doc), ...); nothing in
// document/ knows those types.
//
// Members are built in declaration order and destroyed in reverse, except that
// the destructor first drops the resolver and then the lexbor document, so
// everything that refers to the DOM goes before it and everything the DOM's
// hooks touch (weak slots, style store, the layers' records) outlives it.
#pragma once

#include "css/cascade/style_sources.hpp"
#include "document/block.hpp"
#include "document/block_index.hpp"
#include "document/block_positions.hpp"
#include "document/changed_blocks.hpp"
#include "document/hit_index.hpp"
#include "document/id_map.hpp"
#include "document/scroll_state.hpp"
#include "document/extension.hpp"
#include "document/text_layout_entry.hpp"
#include "document/watched_elements.hpp"
#include "document/write_journal.hpp"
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
#include <unordered_set>
#include <utility>
#include <vector>

namespace orvaneui {

class Painter;

namespace detail {

class DocumentViewSink;
class KeptYogaTree;
struct LayoutRun;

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

// One entry of the slot table behind DomHandles and devtools node ids.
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
    using AttrOp = WriteJournal::AttrOp;

    struct TextSelection {
        std::uint64_t start = 0; // anchor
        std::uint64_t end = 0;   // moving end
    };

    struct TextareaSize {
        int width = 0;
        int height = 0;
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

    // --- blocks, invalidation and layout results ------------------------------
    // Set by every change that a layout must follow; a finished layout pass
    // clears it.
    bool layout_dirty = true;
    // Layout passes run so far: geometry kept from before a pass is stale.
    std::uint64_t layout_passes = 0;
    // Settles that found something to settle (document/settle.hpp), a
    // diagnostic: one input gesture should need one.
    std::uint64_t settles = 0;
    // The painter the last layout measured text with (null: the fixed rule).
    // Only compared, never called: the renderer lays out again when it is
    // not its own painter.
    const Painter* layout_painter = nullptr;
    // The last layout's content size; while a layout is pending the document
    // shows {0, 0} (laid_out_size).
    Size content_size;
    std::vector<Block> blocks;
    // Scroll positions of the page before the last set_html that no block
    // took: a reload may load a shell first and make the scrolled elements
    // in a view pass after it, whose block rebuild takes them. The next
    // layout drops what is left.
    std::vector<ScrollStateEntry> reload_scrolls;
    // False while no block has held a scroll offset since the last set_html
    // (set_block_scroll_y and restore_scroll_state set it): a block's scroll
    // offset is then 0 without a walk up its ancestors.
    bool any_block_scrolled = false;
    // Each block's place as layout left it; the blocks' document rects are
    // brought up to date from it when read (document/block_rects.hpp).
    // Mutable: resolving is a read.
    mutable BlockPositions positions;
    bool block_rects_pending() const { return positions.any_pending(); }
    BlockIndex block_index;
    HitIndex hit_index; // invalidate() with every change a hit test reads
    bool paint_dirty = true;
    bool dock_structure_dirty = false;
    bool view_batches_seen = false;
    std::vector<Rect> dirty_rects;
    std::vector<int> relayout_roots;
    // A restyle changed an element's white-space or text-transform, which
    // collection bakes into the text of its blocks; the roads that restyle
    // then collect the whole list again (restyle_strands_a_box answers it),
    // which clears it.
    bool collected_text_stale = false;
    // Elements without a block whose text collection merged into a run (an
    // inline element of a tag that makes no block): hiding one must take its
    // text out again, which only a new collection does; the restyle of its
    // text reads its style. Emptied when the whole list is collected again;
    // an element leaves it when it is destroyed.
    std::unordered_set<const lxb_dom_element_t*> merged_inline_elements;
    // The layout's Yoga nodes, kept from one layout to the next; made by the
    // layout on first use.
    ForeignOwned<KeptYogaTree> layout_tree;
    // The layout's working vectors, kept so that a pass reuses their storage.
    ForeignOwned<LayoutRun> layout_run;

    // --- queues for the application ---------------------------------------------
    bool ui_controls = false;
    std::vector<std::string> activated_widgets;
    std::vector<Document::WidgetChange> widget_changes;
    std::vector<Document::WidgetChange> widget_scrolls;

    // Which blocks the settles since the last layout changed, and how: the
    // settle roads (restyle, rebuilds, text writes) and the animation samples
    // fill it, the layout takes it as its input.
    ChangedBlocks& changed_blocks() { return changed_blocks_; }
    const ChangedBlocks& changed_blocks() const { return changed_blocks_; }

    // --- view-mutation batch -------------------------------------------------------
    ForeignOwned<DocumentViewSink> view_sink;
    bool batch_active = false;
    std::unordered_map<std::string, CustomPaint> custom_paint;

    // --- styles and the DOM ----------------------------------------------------------
    // Every DOM write is noted here (document/writes.hpp); the settle reads it.
    WriteJournal journal;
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
    // While set_html parses, an inserted option skips lexbor's reaction (its
    // select's selectedness pass walks every option, so a long list cost the
    // square of its length); the selects parsed meanwhile are settled once
    // afterwards. A selectedcontent element ends the deferral (it copies the
    // selected option as the parse goes).
    bool deferring_option_steps = false;
    std::vector<lxb_dom_element_t*> parsed_selects;
    // Elements by id, kept by the hooks above and by every change of an id.
    IdMap id_map;
    // Elements with the class tokens and attributes the layers watch, kept
    // the same way.
    WatchedElements watched;
    // --- control values the blocks show (editing and the controls write them, block
    // building reads them; entries go when their element leaves the DOM) ---------
    std::unordered_map<const lxb_dom_element_t*, std::string> live_text_values;
    std::unordered_map<const lxb_dom_element_t*, std::uint64_t> text_carets;
    std::unordered_map<const lxb_dom_element_t*, TextSelection> text_selections;
    // Line layouts of the text controls; layout fills it, painting and
    // editing read it.
    TextLayoutCache text_layout_cache;
    std::unordered_map<const lxb_dom_element_t*, TextareaSize> user_textarea_sizes;

    // --- animation -----------------------------------------------------------
    // When the record was made (the caret blink of editing counts from it).
    std::chrono::steady_clock::time_point made_at = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point animation_epoch = std::chrono::steady_clock::now();
    int active_animation_count = 0;
    std::uint32_t document_id = next_document_id();
    // The slot table behind DomHandles and devtools node ids (weak_slots.hpp).
    std::vector<DomWeakSlot> weak_slots;
    // Indices of the slots whose node is null, a min-heap: handing out a
    // handle takes the lowest without scanning the slots.
    std::vector<std::uint32_t> free_weak_slots;
    // Which slot holds a node, so that forgetting a node does not scan them all.
    std::unordered_map<const lxb_dom_node_t*, std::uint32_t> weak_slot_of_node;

    // --- the layers above the document ------------------------------------------
    // Their extensions and records, installed by the assembly. Declared last of
    // the members the DOM's hooks touch, it is destroyed after the destructor
    // body has dropped the lexbor document.
    Extensions extensions;

private:
    ChangedBlocks changed_blocks_;
};

// The content size as the document shows it: {0, 0} while a layout is
// pending (what Document::content_size answers).
inline Size laid_out_size(const DocumentImpl& doc) { return doc.layout_dirty ? Size{} : doc.content_size; }

} // namespace detail
} // namespace orvaneui
