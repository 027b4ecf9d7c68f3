// The document's one write journal: every DOM write (document/writes.hpp)
// notes which element it touched, how and which name, so that the settle
// (document/settle.hpp) can pick how much to restyle. One per document,
// always open. Beside the entries it holds what the writers owe the settle:
// a whole-document request, the roots below which raw writes changed the
// DOM, what a view-mutation batch queued, the eager write that is being
// settled and the record of a closing attribute pass, and one summary of
// them: owed() holds a bit for each width of settle the records set ask
// (writers set them through the journal's ask_/add_/set_ methods; the
// settle renews it as it takes them out).
//
// Entries name live elements only: the destroy hook forgets an element that
// goes (forget), and a settle empties the journal when no scope holds it.
#pragma once

#include "document/block_index.hpp"
#include "orvaneui/types.hpp"

#include <lexbor/dom/interfaces/attr.h>
#include <lexbor/dom/interfaces/element.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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

// One eager attribute write waiting for the next settle: what the element's
// attribute was before the first such write since the last settle, what it
// is now, and whether a write reached generated content (asked as each write
// is made, as only the values on either side of it tell it). Strings are
// owned. The element's block is kept as a hint, checked when it is used: a
// rebuild before the settle may have moved it.
struct PendingWrite {
    lxb_dom_element_t* element = nullptr; // null once the element was destroyed
    std::string name;
    std::string old_value;
    std::string value; // the latest value; empty for a removal
    bool is_set = true;
    bool gen_hit = false;
    BlockHint block; // the element's block when it was written
};

// One text write waiting for a settle: the next read's, or the view batch's
// it was made in. The DOM holds the text already; the settle brings the
// blocks to it. Text that changes the blocks' shape rebuilds them; other text
// goes to the element's first text block (later ones emptied) or, without
// one, to the element's own block.
struct PendingText {
    lxb_dom_element_t* element = nullptr; // null once the element was destroyed
    BlockHint block;                      // the element's block when it was written
    Rect old_rect;                        // the area of its subtree then
    std::string text;                     // as written
    bool reshaped = false;                // the blocks change shape: rebuilt
    bool relayout = true;
    // Document::set_text_by_id's form: its own block takes the text as shown
    // (its white space and transform) and its placeholder goes, and a text
    // block leaves its own text as it is. Else the own block takes the text
    // as written, and gives up its own text to a text block.
    bool by_id = false;
};

// One eager attribute write as the settle sees it: where it lands in the
// block list and the area it covered. Its views live while it is settled.
struct EagerWrite {
    lxb_dom_element_t* element = nullptr;
    std::string_view name;
    std::string_view old_value;
    std::string_view value; // the new value; empty for a removal
    bool is_set = true;     // false: the attribute was removed
    int exact = -1;         // the element's block
    int owner = -1;         // the nearest block of the element or an ancestor
    int root = -1;          // the block whose subtree the change reaches
    bool affects = false;   // the name can change which selectors match
    bool gen_hit = false;   // the change reaches generated content
    Rect old_rect;
    bool refreshed = false; // its block took the written value as it was written
};

// What a closing attribute pass (document/attribute_pass.hpp) hands the
// settle: its scope's block range and area before the writes, the block
// fields to copy again and the elements to rematch, and how far.
struct PassRecord {
    enum class Reach : unsigned char { Element, Subtree, Parent };
    struct Rematch {
        lxb_dom_element_t* element;
        int block; // the element's, -1 without one
        Reach reach;
    };
    struct Written {
        lxb_dom_element_t* element;
        int block;
        std::string name;
    };
    int root = -1;
    std::size_t root_end = 0;
    Rect old_rect;
    bool generated = false; // a write reached generated content
    std::vector<Written> written;
    std::vector<Rematch> rematches;
};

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
    // in the sense of settle_below_entries: the element of a child-list
    // or text entry, the parent of an attribute entry (its siblings may
    // match by it; the element itself below a non-element). Entries of
    // detached elements give none.
    std::vector<lxb_dom_element_t*> roots_since(std::size_t mark) const;

    // A scope that settles its own writes later (a dock surgery, a view
    // batch, an attribute pass) holds the journal; settled() empties it only
    // when none does.
    void hold() { ++holds_; }
    void release() { --holds_; }
    bool held() const { return holds_ > 0; }
    void settled() {
        if (holds_ == 0 && !entries_.empty()) entries_.clear();
    }

    // Empties the entries and every record that names an element, a block
    // or an entry, whatever holds the journal: the whole tree goes. (A
    // whole-document request stays; it names nothing.)
    void drop_entries() {
        entries_.clear();
        pending_writes.clear();
        pending_texts.clear();
        rebuild_blocks = false;
        below_entries_from.reset();
        eager_write.reset();
        pass.reset();
        attr_ops.clear();
        structure_roots.clear();
        pass_scope = nullptr;
        owed_ = needs_global_settle ? kOwesWhole : 0;
    }

    // Blanks the entries and pending writes of an element that is being
    // destroyed (positions, and so the marks of open scopes, stay).
    void forget(const lxb_dom_element_t* element);

    // Records an eager write for the next settle; a later write of the same
    // element and name updates the earlier record.
    void note_pending(lxb_dom_element_t* element, std::string_view name, std::string_view old_value,
                      std::string_view value, bool is_set, bool gen_hit, const BlockHint& block);

    // --- what the writers owe the settle -----------------------------------
    // Writers set the records below through these, which keep one summary of
    // them: a bit for each width of settle they ask (kOwesWhole: the whole
    // document; kOwesBelow: below roots or a block rebuild; kOwesExact: an
    // exact restyle), so that a settle with nothing owed costs one test and
    // the settle picks its strategy from the bits. Only the settle, a batch
    // as it opens and drop_entries (the tree going) take records out, and
    // each renews the summary.
    // (root_style_dirty goes with an attribute operation.)
    static constexpr std::uint8_t kOwesWhole = 1;
    static constexpr std::uint8_t kOwesBelow = 2;
    static constexpr std::uint8_t kOwesExact = 4;
    std::uint8_t owed() const { return owed_; }
    bool owes() const { return owed_ != 0; }
    void ask_whole_document() {
        needs_global_settle = true;
        owed_ |= kOwesWhole;
    }
    void ask_below_entries(std::size_t mark) {
        below_entries_from = mark;
        owed_ |= kOwesBelow;
    }
    void ask_rebuild_blocks() {
        rebuild_blocks = true;
        owed_ |= kOwesBelow;
    }
    void add_structure_root(int block) {
        structure_roots.push_back(block);
        owed_ |= kOwesBelow;
    }
    void add_pending_text(PendingText text) {
        pending_texts.push_back(std::move(text));
        owed_ |= kOwesExact;
    }
    void set_eager_write(const EagerWrite& write) {
        eager_write = write;
        owed_ |= kOwesExact;
    }
    void set_pass(PassRecord record) {
        pass = std::move(record);
        owed_ |= kOwesExact;
    }
    void add_attr_op(const AttrOp& op) {
        attr_ops.push_back(op);
        owed_ |= kOwesExact;
    }
    // After records were taken out: the summary as the records stand.
    void recheck_owed() {
        owed_ = 0;
        if (needs_global_settle) owed_ |= kOwesWhole;
        if (below_entries_from || !structure_roots.empty() || rebuild_blocks) owed_ |= kOwesBelow;
        if (!pending_writes.empty() || !pending_texts.empty() || eager_write || pass || !attr_ops.empty()) {
            owed_ |= kOwesExact;
        }
    }
    // After an exact restyle, which settles the waiting writes and texts and
    // one of the other exact records: whether one of those others is left.
    void recheck_exact() {
        exact_settled();
        if (eager_write || pass || !attr_ops.empty()) owed_ |= kOwesExact;
    }
    // The same when the restyle found none of those others set.
    void exact_settled() { owed_ &= std::uint8_t(~kOwesExact); }
    // Empties every record a settle takes (root_style_dirty stays with the
    // batch's attribute settle).
    void clear_records() {
        pending_writes.clear();
        pending_texts.clear();
        rebuild_blocks = false;
        needs_global_settle = false;
        below_entries_from.reset();
        eager_write.reset();
        pass.reset();
        attr_ops.clear();
        structure_roots.clear();
        owed_ = 0;
    }

    // The whole document: structure changed where no narrower road applies.
    bool needs_global_settle = false;
    // Raw writes (dock surgery) to settle below the roots of the entries from
    // this position on (roots_since).
    std::optional<std::size_t> below_entries_from;
    // Eager writes made while nothing held the journal, in order, one per
    // element and name (note_pending); the next settle restyles them all.
    std::vector<PendingWrite> pending_writes;
    // Text writes, in order: outside a batch at most one (each text write
    // settles what waits before it); inside one, all the batch made.
    std::vector<PendingText> pending_texts;
    // The block list is to be rebuilt from the DOM as it stands, with no
    // stylesheet rematch: for writers whose new nodes ask none and who parsed
    // their inline styles themselves (the dock's tab ghost, an
    // immediate-mode run), and for the router's reveal (a hover or press
    // that showed a hidden subtree).
    bool rebuild_blocks = false;
    // An eager write made while a scope held the journal, settled at once.
    std::optional<EagerWrite> eager_write;
    // A closing attribute pass's writes.
    std::optional<PassRecord> pass;
    // --- what an open view-mutation batch queued for its settle ------------
    std::vector<AttrOp> attr_ops;
    bool root_style_dirty = false;
    std::vector<int> structure_roots; // block indices; see note_structure_root
    // --- the element an open attribute pass writes below (null: none) ------
    lxb_dom_element_t* pass_scope = nullptr;

private:
    std::vector<JournalEntry> entries_;
    int holds_ = 0;
    std::uint8_t owed_ = 0; // the kOwes bits of the records set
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
    // The journal's size when the scope opened.
    std::size_t mark() const { return mark_; }

private:
    WriteJournal& journal_;
    std::size_t mark_;
};

} // namespace orvaneui::detail
