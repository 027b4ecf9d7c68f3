// The document's one write journal: every DOM write (document/writes.hpp)
// notes which element it touched, how and which name, so that a settle can
// pick how much to restyle. One per document, always open. It also holds
// what a view-mutation batch has queued for its settle and the scope of an
// open attribute pass.
//
// Entries name live elements only: the destroy hook forgets an element that
// goes (forget), and a settle empties the journal when no scope holds it.
#pragma once

#include "orvaneui/types.hpp"

#include <lexbor/dom/interfaces/attr.h>
#include <lexbor/dom/interfaces/element.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

enum class WriteKind : unsigned char {
    Attribute,        // set; `name` is the attribute (lower case)
    AttributeRemoved, // removed; `name` is the attribute
    Text,             // the element's text content (a text node's parent)
    ChildList,        // the element's children were inserted, moved or removed
};

struct JournalEntry {
    lxb_dom_element_t* element = nullptr; // null once the element was destroyed
    WriteKind kind = WriteKind::Attribute;
    // The attribute's lexbor name id (its lower-case local name); 0 for text
    // and child-list entries. journal_entry_name spells it.
    lxb_dom_attr_id_t attr = 0;
};

// The attribute name of an entry ("" for text and child-list entries and for
// an element that went).
std::string_view journal_entry_name(const JournalEntry& entry);

class WriteJournal {
public:
    // One attribute mutation queued in a view-mutation batch.
    struct AttrOp {
        int root = -1; // block index; -1 for the whole document
        Rect old_rect;
        bool rematch = false;
        bool relayout = false;
    };

    void note(lxb_dom_element_t* element, WriteKind kind, lxb_dom_attr_id_t attr = 0) {
        if (element == nullptr) return;
        // A run of writes to the same attribute needs one entry.
        if (!entries_.empty()) {
            const JournalEntry& last = entries_.back();
            if (last.element == element && last.kind == kind && last.attr == attr) return;
        }
        entries_.push_back(JournalEntry{element, kind, attr});
    }
    const std::vector<JournalEntry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }

    // The elements below which the entries from `mark` on changed the DOM,
    // in the sense of settle_document_below: the element of a child-list
    // or text entry, the parent of an attribute entry (its siblings may
    // match by it; the element itself below a non-element). Entries of
    // detached elements give none.
    std::vector<lxb_dom_element_t*> roots_since(std::size_t mark) const;

    // A scope that settles its own writes later (a dock surgery, a view
    // batch, an attribute pass) holds the journal; settled() empties it only
    // when none does.
    void hold() { ++holds_; }
    void release() { --holds_; }
    void settled() {
        if (holds_ == 0 && !entries_.empty()) entries_.clear();
    }

    // Empties the entries whatever holds the journal: the whole tree goes.
    void drop_entries() { entries_.clear(); }

    // Blanks the entries of an element that is being destroyed (positions,
    // and so the marks of open scopes, stay).
    void forget(const lxb_dom_element_t* element);

    // --- what an open view-mutation batch queued for its settle ------------
    bool needs_global_settle = false;
    std::vector<AttrOp> attr_ops;
    bool root_style_dirty = false;
    std::vector<int> structure_roots; // block indices; see note_structure_root
    // --- the element an open attribute pass writes below (null: none) ------
    lxb_dom_element_t* pass_scope = nullptr;

private:
    std::vector<JournalEntry> entries_;
    int holds_ = 0;
};

// Holds the journal over writes that are settled together once they are all
// done: roots() answers where the writes since the scope opened changed the
// DOM. The journal empties when the last scope closes.
class JournalScope {
public:
    explicit JournalScope(WriteJournal& journal) : journal_(journal), mark_(journal.size()) { journal_.hold(); }
    ~JournalScope() {
        journal_.release();
        journal_.settled();
    }
    JournalScope(const JournalScope&) = delete;
    JournalScope& operator=(const JournalScope&) = delete;

    std::vector<lxb_dom_element_t*> roots() const { return journal_.roots_since(mark_); }

private:
    WriteJournal& journal_;
    std::size_t mark_;
};

} // namespace orvaneui::detail
