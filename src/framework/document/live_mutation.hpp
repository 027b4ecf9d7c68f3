// Live attribute and text changes: the DOM is written at once. Inside a
// view-mutation batch an attribute write is queued for the batch's settle;
// while a scope holds the journal (a pass, a dock surgery) it is settled
// before the call returns; otherwise it is left in the write journal for the
// next settle (document/settle.hpp), which every read runs first.
#pragma once

#include "core/trace_timer.hpp"
#include "document/write_journal.hpp"

#include <optional>
#include <string_view>

#include <lexbor/dom/interfaces/element.h>

namespace orvaneui {
struct Block;
}

namespace orvaneui::detail {

struct DocumentImpl;

// Reports how long one attribute mutation took when ORVANEUI_MENU_TRACE is set.
class MutationTraceTimer {
public:
    MutationTraceTimer(const char* op, std::string_view name);
    ~MutationTraceTimer();
    MutationTraceTimer(const MutationTraceTimer&) = delete;
    MutationTraceTimer& operator=(const MutationTraceTimer&) = delete;

    static bool enabled();

private:
    const char* op_;
    std::string_view name_;
    TraceStopwatch watch_;
};

// Attribute names are taken in ASCII lower case, as lexbor stores them; a
// name that is not a valid attribute name changes nothing (false).
bool set_attribute_on_element(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view name,
                              std::string_view value);
bool remove_attribute_on_element(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view name);
// The text is stored as valid UTF-8 without NUL (see core/utf8_text.hpp).
// A text write waits in the journal as an attribute write does (inside a
// view batch for the batch's settle). Text that replaces other boxes, or
// comes into an empty element, rebuilds the block list; inside a view batch
// such a change answers false and leaves the DOM as it was, for the caller to
// record as a structure change. False too when the element has no block or
// already holds the text.
bool set_text_on_element(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view text);
// The same road in Document::set_text_by_id's form: false when an element
// or another box stands below the element, true without a write when its
// text shows already; text coming into an empty element rebuilds the blocks
// inside a batch too.
bool set_text_by_id_on_element(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view text);
// Where an eager write lands in the block list (its block, the nearest block
// of it or an ancestor, the block whose subtree the change reaches) and the
// area that covered before the change was settled. `gen_hit`, when known,
// spares asking whether the change reaches generated content; `block`, the
// element's block as it was found at the write, spares finding it again.
EagerWrite eager_write_scope(DocumentImpl& doc, lxb_dom_element_t* element, std::string_view name,
                             std::string_view old_value, std::string_view new_value, bool is_set,
                             std::optional<bool> gen_hit = std::nullopt, const BlockHint* block = nullptr);
// After an eager write, brings its element's block (none when `exact` is
// negative) up to date with the written attribute and drops the hit index,
// which classes and style steer.
void refresh_written_block(DocumentImpl& doc, const EagerWrite& write);
// lexbor does not reparse the style attribute when it is written: drops the
// element's old inline declarations with its matches and parses the new text.
void reparse_style_attribute(const DocumentImpl& doc, lxb_dom_element_t* element);
// Copies what the block keeps of its element's attributes.
void refresh_block_metadata_from_element(Block& block, lxb_dom_element_t* element);
// Whether a block field besides its attribute list derives from the
// attribute, so that a refresh after its change copies them all again.
bool block_metadata_attribute(std::string_view name);
// The same after a change of the one attribute: nothing more than the block
// reading the element's list when no other field of the block derives from it.
void refresh_block_attribute(Block& block, lxb_dom_element_t* element, std::string_view name);
// The same when the caller knows the value the write left in the DOM (none:
// the attribute was removed), which spares looking it up again.
void refresh_block_attribute(Block& block, lxb_dom_element_t* element, std::string_view name,
                             std::optional<std::string_view> value);

} // namespace orvaneui::detail
