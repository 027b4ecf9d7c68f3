// The one plug of the layers above the document (layout's readers, input,
// editing, controls, dock, painting, the view): each layer describes what it
// adds to a document in one DocumentExtension, and the assembly installs every
// layer's extension into each document it makes, in one fixed order. The
// document and layout call up only through these tables, never through a
// process-wide hook.
//
// Invariants:
// - A layer's record is made on the first ask through its accessor (const or
//   not), at its idle values; making it changes nothing the document shows,
//   so a const document may make it too. Records are made and read on the
//   document's thread only.
// - The record operations (notify, holds_elements, element_leaving, displace,
//   displacing) run only for records that exist; the document steps
//   (after_layout_pass, layout_step, ...) run for every installed extension
//   that has them, in install order.
// - Records outlive the lexbor document: the document's destructor drops the
//   lexbor document first, whose node hooks still reach the records.
#pragma once

#include "css/compute/computed_style.hpp"
#include "document/block.hpp"
#include "document/child_lists.hpp"
#include "orvaneui/transform_2d.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace orvaneui::detail {

struct DocumentImpl;

// What the document tells the records about itself.
enum class DocumentEvent : std::uint8_t {
    // set_html drops the previous content (before the new one is parsed).
    ContentForgotten = 0,
    // The blocks were rebuilt from the live DOM keeping every element's state
    // bits: block indices held are stale, the hover and active chains are
    // derived again from the state bits.
    BlocksRecollected = 1,
    // The whole document was rebuilt after structural surgery: hover and
    // active no longer name a block (focus stays); the chains follow the
    // kept state bits, as after a recollection.
    HoverForgotten = 2,
    // DocumentScript::UiControls was detached.
    ControlsDetached = 3,
};

// What painting asks of a text control's caret and input-method composition.
struct TextCaretMarks {
    bool focused = false;       // the control is the focused block
    bool caret_visible = false; // the blink is in its visible phase
    // The caret inside the laid-out text (the value with marked text in it).
    std::uint64_t caret_offset = 0;
    // Byte range of the marked text inside the laid-out text; empty when no
    // composition is shown in this control.
    std::uint64_t marked_begin = 0, marked_end = 0;
    // The active clause, as offsets into the marked text; empty for none.
    std::uint64_t clause_begin = 0, clause_end = 0;
    bool hangul = false; // the marked text is Hangul: shown without underline
};

// One layer's plug. Every member may be null: the layer takes no part there.
struct DocumentExtension {
    // --- the layer's record in the document ------------------------------------
    // Makes the idle record from what the assembly installed the layer with
    // (`context`, often null); null for a layer that keeps none.
    void* (*make)(const DocumentImpl& doc, const void* context) = nullptr;
    void (*destroy)(void* record) = nullptr;
    void (*notify)(void* record, DocumentImpl& doc, DocumentEvent event) = nullptr;
    // Whether the record names some element; while no record does, a detach
    // skips the walk over the detached subtree.
    bool (*holds_elements)(const void* record) = nullptr;
    // The element leaves the DOM (detached or destroyed): whatever names it
    // goes back to idle, so an element made later at the same address
    // inherits nothing.
    void (*element_leaving)(void* record, const lxb_dom_element_t* element) = nullptr;
    // Composes onto m the offset a gesture gives the block's box without a
    // relayout.
    void (*displace)(const void* record, const lxb_dom_element_t* element, int block, Transform2D& m) = nullptr;
    // Whether displace moves some box right now (a hit index built from the
    // laid-out boxes is then stale).
    bool (*displacing)(const void* record) = nullptr;

    // --- steps of the document's and layout's own work ------------------------
    // Once per finished layout pass; when a pass asks for a re-run, only the
    // inner run calls it.
    void (*after_layout_pass)(DocumentImpl& doc) = nullptr;
    // After the blocks are placed: may change the DOM from the laid-out
    // widths; true when it did and the document must be laid out again.
    // The blocks' styles are the store's (no step of the pass rewrites the
    // fields a step reads from there).
    bool (*layout_step)(DocumentImpl& doc, const ChildLists& children) = nullptr;
    // Each text-control block the block builder makes, so that state kept
    // above the document (an input-method composition) shows again.
    void (*text_control_built)(DocumentImpl& doc, const lxb_dom_element_t* element, Block& control) = nullptr;
    // Whether hit testing passes over the block (a decoration of the layer's
    // own that must never take the pointer).
    bool (*hit_test_skips)(const Block& block) = nullptr;
    // The text the control lays out when it is not its value (an input-method
    // composition shown in it); false when the layer has none for it.
    bool (*composed_text)(const DocumentImpl& doc, int block, const Block& control, std::string_view& text) = nullptr;
    // The caret and composition marks of the control; false when the layer
    // does not decide them.
    bool (*caret_marks)(const DocumentImpl& doc, int block, const Block& control, TextCaretMarks& marks) = nullptr;

    // --- elements the document keeps listed ---------------------------------------
    // Class tokens and attribute names whose elements the document lists for
    // the layer (document/watched_elements.hpp), so that finding them all
    // needs no walk of the DOM.
    std::span<const std::string_view> watched_classes = {};
    std::span<const std::string_view> watched_attributes = {};
};

// Where a layer's extension sits in every document's table. The assembly,
// which installs the extensions, defines each layer's slot with its index.
struct ExtensionSlot {
    std::uint8_t index = 0;
};

// A document's installed extensions and their records.
class Extensions {
public:
    static constexpr std::size_t kMaxExtensions = 8;

    struct Entry {
        const DocumentExtension* extension = nullptr;
        const void* context = nullptr; // handed to make
        void* record = nullptr;
    };

    Extensions() = default;
    ~Extensions();
    Extensions(const Extensions&) = delete;
    Extensions& operator=(const Extensions&) = delete;

    // Appends the extension with what its record is made from; its slot is
    // the count installed before it.
    ExtensionSlot install(const DocumentExtension& extension, const void* context = nullptr);
    std::size_t size() const { return count_; }

    // The slot's record, made on the first ask (const: records are made on
    // first ask from const documents too). The slot must be installed.
    void* record(ExtensionSlot slot, const DocumentImpl& doc) const;
    // The slot's record when it was made already; null otherwise or when the
    // slot is not installed.
    void* existing(ExtensionSlot slot) const {
        return slot.index < count_ ? entries_[slot.index].record : nullptr;
    }

    // Whether any record exists (the common case of a document nobody
    // interacted with answers false).
    bool any_record() const { return records_ != 0; }

    // Record operations, in install order, over the records that exist.
    void notify(DocumentImpl& doc, DocumentEvent event) const;
    bool holds_elements() const;
    void element_leaving(const lxb_dom_element_t* element) const;
    void displace(const lxb_dom_element_t* element, int block, Transform2D& m) const;
    bool displacing() const;

    // Document steps, in install order, over every extension.
    void after_layout_pass(DocumentImpl& doc) const;
    bool layout_step(DocumentImpl& doc, const ChildLists& children) const;
    void text_control_built(DocumentImpl& doc, const lxb_dom_element_t* element, Block& control) const;
    bool hit_test_skips(const Block& block) const;
    // The first extension's answer; the control's value and no marks when
    // none answers.
    std::string_view composed_text(const DocumentImpl& doc, int block, const Block& control) const;
    TextCaretMarks caret_marks(const DocumentImpl& doc, int block, const Block& control) const;

private:
    // Bit i of a mask: extension i has that member. Most calls reach one
    // layer or none, and some run once per block, so they visit only those.
    enum Member : std::uint8_t {
        kNotify,
        kHoldsElements,
        kElementLeaving,
        kDisplace,
        kDisplacing,
        kAfterLayoutPass,
        kLayoutStep,
        kTextControlBuilt,
        kHitTestSkips,
        kComposedText,
        kCaretMarks,
        kMemberCount,
    };

    // Calls f(extension, record) for each extension with the member, in
    // install order; with `records_only`, only where the record exists.
    template <class F>
    void each_with(Member member, bool records_only, F&& f) const {
        for (unsigned bits = with_[member]; bits != 0; bits &= bits - 1) {
            const Entry& entry = entries_[std::countr_zero(bits)];
            if (records_only && entry.record == nullptr) continue;
            if (f(*entry.extension, entry.record)) return;
        }
    }

    mutable Entry entries_[kMaxExtensions] = {};
    std::uint8_t with_[kMemberCount] = {};
    std::uint8_t count_ = 0;
    mutable std::uint8_t records_ = 0;
};

// The record of type Record in the document's slot, made on the first ask.
// For the accessors of the layers that own the records; `Doc` is
// DocumentImpl, complete where the accessor is defined.
template <class Record, class Doc>
Record& extension_record(const Doc& doc, ExtensionSlot slot) {
    if (void* made = doc.extensions.existing(slot)) return *static_cast<Record*>(made);
    return *static_cast<Record*>(doc.extensions.record(slot, doc));
}

// The make and destroy members of a record type constructed from the
// document alone.
template <class Record>
void* make_extension_record(const DocumentImpl& doc, const void* /*context*/) {
    return new Record(doc);
}
template <class Record>
void destroy_extension_record(void* record) {
    delete static_cast<Record*>(record);
}

} // namespace orvaneui::detail
