#include "document/live_mutation.hpp"

#include "document/hit_test.hpp"

#include "core/env_switch.hpp"
#include "core/trace_line.hpp"
#include "core/trace_timer.hpp"
#include "core/utf8_text.hpp"
#include "css/cascade/style_text.hpp"
#include "document/block_helpers.hpp"
#include "document/block_recollection.hpp"
#include "document/content_attributes.hpp"
#include "document/dirty_rects.hpp"
#include "document/document_impl.hpp"
#include "document/element_styles_rematch.hpp"
#include "document/hit_test.hpp"
#include "document/html_load.hpp"
#include "document/dom_queries.hpp"
#include "document/markup_names.hpp"
#include "document/restyle.hpp"
#include "document/selector_relevance.hpp"
#include "document/settle.hpp"
#include "document/writes.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <lexbor/css/rule.h>
#include <lexbor/dom/interfaces/attr.h>
#include <lexbor/dom/interfaces/node.h>

namespace orvaneui::detail {

namespace {

// Outside a batch an eager write has been settled or left pending for the
// next settle by the time it returns; the journal keeps no entry for it.
bool settled_outside_batch(DocumentImpl& doc, bool changed) {
    if (!doc.batch_active) doc.journal.settled();
    return changed;
}

const lxb_char_t* bytes(std::string_view s) { return reinterpret_cast<const lxb_char_t*>(s.data()); }

// The attribute (null when it is not there), its value copied into `out`:
// one look-up answers whether it is there, its value and where to write.
lxb_dom_attr_t* read_attribute(lxb_dom_element_t* element, std::string_view name, std::string& out) {
    lxb_dom_attr_t* attr = lxb_dom_element_attr_by_name(element, bytes(name), name.size());
    if (attr == nullptr) return nullptr;
    std::size_t length = 0;
    const lxb_char_t* v = lxb_dom_attr_value(attr, &length);
    out.assign(v != nullptr ? reinterpret_cast<const char*>(v) : "", v != nullptr ? length : 0);
    return attr;
}

int exact_block_of(const DocumentImpl& doc, lxb_dom_element_t* element) {
    return doc.block_index.find(doc, element);
}

bool is_html_element(lxb_dom_element_t* element) { return lxb_dom_interface_node(element)->ns == LXB_NS_HTML; }

} // namespace

EagerWrite eager_write_scope(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view name,
                             std::string_view old_value, std::string_view new_value, bool is_set,
                             std::optional<bool> gen_hit, const BlockHint* block) {
    const char* op = is_set ? "set" : "remove";
    TraceStopwatch watch(MutationTraceTimer::enabled());
    EagerWrite s;
    s.element = element;
    s.name = name;
    s.old_value = old_value;
    s.value = new_value;
    s.is_set = is_set;
    s.exact = block != nullptr ? doc.block_index.find(doc, element, *block) : exact_block_of(doc, element);
    s.owner = s.exact;
    if (s.owner < 0) {
        for (lxb_dom_node_t* n = lxb_dom_interface_node(element); n != nullptr && s.owner < 0; n = n->parent) {
            if (n->type != LXB_DOM_NODE_TYPE_ELEMENT) continue;
            s.owner = exact_block_of(doc, lxb_dom_interface_element(n));
        }
    }
    const double idx_ms = watch.lap_ms();
    s.affects = attribute_affects_selectors(name);
    const bool sibling = s.affects && !attribute_has_no_sibling_selectors(doc, name);
    s.root = s.owner;
    // A sibling selector reaches the parent's other children; those of a
    // top-level block are the whole document (root -1). A box in a line has
    // its run as block parent, and its siblings are the run's parent's.
    if (sibling && s.exact >= 0) {
        s.root = doc.blocks[std::size_t(s.exact)].parent;
        if (s.root >= 0 && doc.blocks[std::size_t(s.root)].anonymous_run) s.root = doc.blocks[std::size_t(s.root)].parent;
    }
    const double pred_ms = watch.lap_ms();
    s.old_rect = s.root >= 0 ? subtree_visual_rect(doc, s.root) : document_visual_rect(doc);
    const double rect_ms = watch.lap_ms();
    if (gen_hit) {
        s.gen_hit = *gen_hit;
    } else if (s.affects) {
        s.gen_hit = attribute_change_hits_generated_content(doc, name, element, old_value, new_value);
    }
    const double gen_ms = watch.lap_ms();
    if (watch.on() && idx_ms + pred_ms + rect_ms + gen_ms >= 2.0) {
        TraceLine()
            .str("[attr]   ").str(op).str(" '").str(name).str("' PRE idx=").fixed(idx_ms, 2)
            .str(" pred=").fixed(pred_ms, 2).str(" rect=").fixed(rect_ms, 2).str(" gen=").fixed(gen_ms, 2).str(" ms")
            .emit();
    }
    return s;
}

namespace {

void queue_batch_op(DocumentImpl& doc, const EagerWrite& s, lxb_dom_element_t* element, std::string_view name,
                    bool relayout, bool trace_rematch) {
    if (s.gen_hit) {
        doc.journal.ask_whole_document();
        return;
    }
    bool rematch = false;
    const bool body = is_body_element(doc, element);
    if (body && (s.affects || name == "style")) doc.journal.root_style_dirty = true;
    if (s.affects) {
        if (body) {
            rematch = true;
        } else if (is_html_element(element) && attribute_only_in_subject_compound(doc, name)) {
            ThresholdTimer timer(trace_rematch && MutationTraceTimer::enabled(), 2.0, [&](double ms) {
                TraceLine().str("[attr]   set '").str(name).str("' BATCH element-rematch=").fixed(ms, 2).str(" ms").emit();
            });
            rematch_element_styles(element, doc.styles.rule_index);
        } else {
            rematch = true;
        }
    }
    refresh_written_block(doc, s);
    doc.journal.add_attr_op(DocumentImpl::AttrOp{s.root, s.old_rect, rematch, relayout});
}

} // namespace

void refresh_written_block(DocumentImpl& doc, const EagerWrite& w) {
    if (w.refreshed) return;
    if (w.exact >= 0 && std::size_t(w.exact) < doc.blocks.size()) {
        // The written value is the one in the DOM: only its entry is copied
        // unless other fields derive from the name.
        if (content_attribute_of(doc.blocks[std::size_t(w.exact)], w.name)) {
            refresh_block_content_attribute(doc, w.exact, w.element, w.name);
        } else {
            refresh_block_attribute(doc.blocks[std::size_t(w.exact)], w.element, w.name,
                                    w.is_set ? std::optional<std::string_view>(w.value) : std::nullopt);
        }
        if (attribute_decides_hit_skips(w.name)) doc.hit_index.invalidate();
    }
}

// lexbor does not reparse the style attribute when it is written; the old
// inline declarations are dropped with the element's matches and the new
// text is parsed into their place.
void reparse_style_attribute(const DocumentImpl& doc, lxb_dom_element_t* element) {
    if (lxb_dom_interface_node(element)->ns != LXB_NS_HTML) return;
    auto* old = static_cast<lxb_css_rule_declaration_list_t*>(element->list);
    element->list = nullptr;
    if (rematch_element_styles(element, doc.styles.rule_index) != LXB_STATUS_OK) {
        element->list = old;
        return;
    }
    parse_inline_style_attr(element);
    if (old != nullptr) lxb_css_rule_declaration_list_destroy(old, true);
}

MutationTraceTimer::MutationTraceTimer(const char* op, std::string_view name)
    : op_(op), name_(name), watch_(enabled()) {}

MutationTraceTimer::~MutationTraceTimer() {
    if (!watch_.on()) return;
    const double ms = watch_.total_ms();
    if (ms >= 0.5) {
        TraceLine().str("[attr] ").str(op_).str(" '").str(name_).str("' took ").fixed(ms, 2).str(" ms").emit();
    }
}

bool MutationTraceTimer::enabled() {
    static const bool on = env_is_set("ORVANEUI_MENU_TRACE");
    return on;
}

namespace {

// Whether an eager write waits for the next settle: outside a view batch
// while nothing holds the journal (an open pass, batch or surgery settles
// what it wrote itself, over blocks it has counted on), to an element of
// this document (the journal cannot keep one another document may free).
bool write_waits_for_settle(const DocumentImpl& doc, lxb_dom_element_t* element) {
    return !doc.batch_active && !doc.journal.held() && doc.html_document != nullptr &&
           lxb_dom_interface_node(element)->owner_document == lxb_dom_interface_document(doc.html_document);
}

// After the write: whether it reached generated content is asked now, as
// only the values on either side of this write tell it (the match ignores
// the written name); the element's block takes the value at once, as
// controls and hit tests read blocks' attributes, and the journal keeps
// which block that was for the settle.
void note_pending_write(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view name,
                        std::string_view old_value, std::string_view value, bool is_set) {
    const bool gen_hit =
        attribute_affects_selectors(name) && attribute_change_hits_generated_content(doc, name, element, old_value, value);
    EagerWrite w;
    w.element = element;
    w.name = name;
    w.value = value;
    w.is_set = is_set;
    w.exact = exact_block_of(doc, element);
    refresh_written_block(doc, w);
    doc.journal.note_pending(element, name, old_value, value, is_set, gen_hit, doc.block_index.hint(doc, w.exact));
}

// A write that changed the DOM: inside a batch it is queued for the batch's
// settle, while a scope holds the journal it is settled now. False when a
// rematch failed.
bool settle_written(DocumentImpl& doc, const EagerWrite& w, bool relayout_in_batch, bool trace_rematch) {
    if (doc.batch_active) {
        // The settle restyles from lexbor's inline declarations, which a write
        // of the attribute does not renew.
        if (w.name == "style") reparse_style_attribute(doc, w.element);
        queue_batch_op(doc, w, w.element, w.name, relayout_in_batch, trace_rematch);
        return true;
    }
    doc.journal.set_eager_write(w);
    return settle(doc);
}

bool set_attribute_now(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view given_name,
                       std::string_view value) {
    if (element == nullptr || !is_valid_attribute_name(given_name)) return false;
    std::string lowered;
    const std::string_view name = ascii_lower_name(given_name, lowered);
    std::string old_value;
    lxb_dom_attr_t* attr = read_attribute(element, name, old_value);
    if (attr != nullptr && old_value == value) return false;

    // A waiting write is timed as it is settled.
    if (write_waits_for_settle(doc, element)) {
        if (!write_attribute(doc, element, attr, name, value)) return false;
        note_pending_write(doc, element, name, old_value, value, true);
        refresh_select_of_option(doc, element, name);
        return true;
    }
    MutationTraceTimer timer("set", name);
    const EagerWrite w = eager_write_scope(doc, element, name, old_value, value, true);
    {
        ThresholdTimer timer(MutationTraceTimer::enabled(), 2.0, [&](double ms) {
            TraceLine().str("[attr]   set '").str(name).str("' LXB set_attribute=").fixed(ms, 2).str(" ms").emit();
        });
        if (!write_attribute(doc, element, attr, name, value)) {
            timer.cancel();
            return false;
        }
    }
    refresh_select_of_option(doc, element, name);
    const bool img_src = w.exact >= 0 && doc.blocks[std::size_t(w.exact)].tag == "img" && name == "src";
    return settle_written(doc, w, img_src, true);
}

} // namespace

bool set_attribute_on_element(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view given_name,
                              std::string_view value) {
    const bool changed = set_attribute_now(doc, element, given_name, value);
    return settled_outside_batch(doc, changed);
}

namespace {

bool remove_attribute_now(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view given_name) {
    if (element == nullptr || !is_valid_attribute_name(given_name)) return false;
    std::string lowered;
    const std::string_view name = ascii_lower_name(given_name, lowered);
    std::string old_value;
    lxb_dom_attr_t* attr = read_attribute(element, name, old_value);
    if (attr == nullptr) return false;

    if (write_waits_for_settle(doc, element)) {
        if (!remove_attribute(doc, element, attr)) return false;
        note_pending_write(doc, element, name, old_value, {}, false);
        refresh_select_of_option(doc, element, name);
        return true;
    }
    MutationTraceTimer timer("remove", name);
    const EagerWrite w = eager_write_scope(doc, element, name, old_value, {}, false);
    if (!remove_attribute(doc, element, attr)) return false;
    refresh_select_of_option(doc, element, name);
    return settle_written(doc, w, false, false);
}

} // namespace

bool remove_attribute_on_element(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view given_name) {
    const bool changed = remove_attribute_now(doc, element, given_name);
    return settled_outside_batch(doc, changed);
}

namespace {

// The one road of a text write, in the two forms its callers ask
// (`by_id`: Document::set_text_by_id's, see PendingText). The blocks are read
// as they stand to tell what the text changes, so what waits settles first;
// the DOM is written at once and the blocks are left to the settle: the next
// read's, the batch's, or at once while a scope holds the journal.
bool write_text_now(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view given_text, bool by_id) {
    if (element == nullptr) return false;
    std::string valid;
    const std::string_view text = valid_utf8_text(given_text, valid);
    if (by_id && element_has_element_child(element)) return false;
    settle_before_scope(doc);
    if (!by_id && node_text(lxb_dom_interface_node(element), ComputedStyle::WhiteSpace::Normal) == text) return false;
    const int own = exact_block_of(doc, element);
    if (own < 0) return false;

    int text_block = -1;
    bool stopped = false;
    const std::size_t end = subtree_end(doc.blocks, own);
    for (std::size_t i = std::size_t(own) + 1; i < end && !stopped; ++i) {
        const Block& b = doc.blocks[i];
        if (b.tag == "#text") {
            // By id, later text blocks are emptied; else they reshape.
            if (text_block < 0) {
                text_block = int(i);
            } else if (!by_id) {
                stopped = true;
            }
        } else if (!b.anonymous_run) {
            // By id, only plain text may stand below the element: other
            // boxes (generated content among them) refuse the change.
            if (by_id) return false;
            stopped = true;
        }
    }
    // Inside a batch the blocks show the text from before the batch's writes.
    if (by_id && !doc.batch_active && doc.blocks[std::size_t(text_block >= 0 ? text_block : own)].text == text) {
        return true;
    }
    // Text replacing other boxes, or coming into an empty element (which a
    // load gives a run and a text block), changes the blocks themselves.
    const std::string_view tag = doc.blocks[std::size_t(own)].tag;
    const bool plain_leaf = tag != "input" && tag != "textarea" && tag != "select" && tag != "img";
    const bool reshaped = stopped || (text_block < 0 && !text.empty() && plain_leaf);
    // Inside a batch the caller records the structure change for the settle;
    // a write by id names its element as a root of it, so that the blocks
    // keep the indices the batch's other records hold until then.
    if (reshaped && doc.batch_active) {
        if (!by_id) return false;
        if (!write_text(doc, lxb_dom_interface_node(element), text)) return false;
        doc.journal.add_structure_root(own);
        return true;
    }

    PendingText pending;
    pending.element = element;
    pending.block = doc.block_index.hint(doc, own);
    pending.old_rect = subtree_visual_rect(doc, own);
    pending.reshaped = reshaped;
    pending.by_id = by_id;
    if (!by_id && !reshaped) {
        if (text_block < 0) pending.text.assign(text);
        // A positioned box keeps its rect where its styles alone size it and
        // it holds the text itself; a text block inside takes the text's lines.
        pending.relayout =
            text_block >= 0 ||
            !positioned_size_from_styles(doc.styles.style_store.computed(doc.blocks[std::size_t(own)].element));
    }
    if (!write_text(doc, lxb_dom_interface_node(element), text)) return false;
    doc.journal.add_pending_text(std::move(pending));
    if (!doc.batch_active && !write_waits_for_settle(doc, element)) settle(doc);
    return true;
}

} // namespace

bool set_text_on_element(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view given_text) {
    const bool changed = write_text_now(doc, element, given_text, false);
    return settled_outside_batch(doc, changed);
}

bool set_text_by_id_on_element(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view given_text) {
    const bool changed = write_text_now(doc, element, given_text, true);
    return settled_outside_batch(doc, changed);
}

namespace {

// The attributes other fields of a block derive from.
bool derived_attribute(std::string_view name) {
    static constexpr std::string_view kDerived[] = {"id",   "class",    "src",  "placeholder",
                                                    "role", "disabled", "type", "checked"};
    return std::find(std::begin(kDerived), std::end(kDerived), name) != std::end(kDerived);
}

} // namespace

bool block_metadata_attribute(std::string_view name) { return derived_attribute(name); }

void refresh_block_attribute(Block& block, lxb_dom_element_t* element, std::string_view name) {
    if (element == nullptr) return;
    if (derived_attribute(name)) return refresh_block_metadata_from_element(block, element);
    // One look-up answers both whether the attribute is there and its value.
    lxb_dom_attr_t* attr = lxb_dom_element_attr_by_name(element, as_lxb(name), name.size());
    std::optional<std::string_view> value;
    if (attr != nullptr) {
        size_t length = 0;
        const lxb_char_t* data = lxb_dom_attr_value(attr, &length);
        value = data != nullptr ? std::string_view(reinterpret_cast<const char*>(data), length) : std::string_view{};
    }
    refresh_block_attribute(block, element, name, value);
}

void refresh_block_attribute(Block& block, lxb_dom_element_t* element, std::string_view name,
                             std::optional<std::string_view> value) {
    if (element == nullptr) return;
    if (derived_attribute(name)) return refresh_block_metadata_from_element(block, element);
    // The block reads its attributes from the element, which holds the change.
    block.attrs.bind(element);
    (void)value;
}

void refresh_block_metadata_from_element(Block& block, lxb_dom_element_t* element) {
    if (element == nullptr) return;
    block.id = attr_string(element, "id");
    block.classes = split_classes(attr_view(element, "class"));
    block.attrs.bind(element);
    if (block.tag == "img") block.edit_control().img_src = attr_string(element, "src");
    if (block.tag == "input" || block.tag == "textarea") {
        block.edit_control().placeholder = attr_string(element, "placeholder");
    }
    // Controls are recognised on any element: a div with role "button", a
    // disabled span marked as a checkbox.
    std::string role = attr_string(element, "role");
    if (!role.empty() || block.control_record.present()) block.edit_control().role = std::move(role);
    block.disabled = has_attr(element, "disabled");
    if (block.tag == "input") {
        block.edit_control().input_type = attr_string(element, "type");
        block.checked = has_attr(element, "checked");
        block.text_entry = input_type_accepts_text(block.control().input_type);
    }
    if (block.tag == "textarea") block.text_entry = true;
}

} // namespace orvaneui::detail
