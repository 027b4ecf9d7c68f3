// Many attribute writes below one element settled at once: a collapse or a
// range selection over thousands of rows writes each attribute straight into
// the DOM, and as the pass finishes hands the settle (document/settle.hpp)
// its record of them, which rematches and restyles only what the selectors
// that test the written names can reach and dirties the element's subtree a
// single time, instead of once per write. A write nothing can show (a row
// mark, aria-selected or aria-expanded, that no selector or generated
// content reads) costs the DOM write and the block's
// attribute entry only: a pass of such writes measures, restyles, dirties and
// settles nothing, and keeps the hit index. Inside a view-mutation batch, or
// when the element has no block, every write takes the document's mutation
// path as it is.
#pragma once

#include "document/write_journal.hpp"
#include "orvaneui/types.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

struct DocumentImpl;

class AttributePass {
public:
    // `scope` holds every element the pass writes.
    AttributePass(DocumentImpl& doc, lxb_dom_element_t* scope);
    ~AttributePass();
    AttributePass(const AttributePass&) = delete;
    AttributePass& operator=(const AttributePass&) = delete;

    // Each answers whether the attribute changed.
    bool set(lxb_dom_element_t* element, std::string_view name, std::string_view value);
    bool remove(lxb_dom_element_t* element, std::string_view name);
    bool set_class(lxb_dom_element_t* element, std::string_view token, bool on);

    // Brings styles, blocks and dirty rectangles up to date; true when any
    // write changed something. Call once, after the last write.
    bool finish();

private:
    // Gives the journal's scope back (in direct mode, once).
    void close_scope();

    // `present` false: the write removed the attribute.
    void note(lxb_dom_element_t* element, std::string_view name, std::string_view old_value,
              std::string_view new_value, bool present);

    // What the sheets say of a written name; they do not change during a
    // pass, so each name is asked about once.
    struct NameFacts {
        std::string name;
        bool referenced = false;
        bool no_sibling_selectors = false;
        bool only_in_subject = false;
        bool shows = true;
    };
    const NameFacts& facts_for(std::string_view name);
    // Whether a write of the name can change what is drawn or hit: anything
    // but a row mark (aria-selected, aria-expanded) that no sheet tests and
    // no generated content reads.
    bool shows(std::string_view name);
    // Measures the scope's area before the first write that can move or
    // repaint a box; earlier writes showed nothing.
    void before_showing_write(std::string_view name);

    // How far on from the last written block the next one is looked for.
    static constexpr int kNearBlocks = 8;

    DocumentImpl& doc_;
    int last_block_ = -1; // the block of the latest write that has one
    bool direct_ = false;
    lxb_dom_element_t* outer_scope_ = nullptr; // the journal's scope before this pass
    bool changed_ = false;
    bool shown_ = false; // a write that shows was made: the settle is owed
    // What the settle is handed (in direct mode): the scope's block range and
    // area before the writes; writes of names other block fields derive from,
    // to elements with a block (block_metadata_attribute), as the others are
    // refreshed as written; and the rematches the writes need.
    PassRecord record_;
    std::vector<NameFacts> facts_;
};

} // namespace orvaneui::detail
