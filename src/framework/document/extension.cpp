// A document's extension table: records made on first ask and the calls
// through every installed extension.
#include "document/extension.hpp"

#include <cstdio>
#include <cstdlib>

namespace orvaneui::detail {

// Goes in install order and calls destroy only for records that were made.
Extensions::~Extensions() {
    for (std::size_t i = 0; i < count_; ++i) {
        Entry& entry = entries_[i];
        if (entry.record != nullptr && entry.extension->destroy != nullptr) entry.extension->destroy(entry.record);
        // Once cleared, the slot answers null through existing() while later extensions are being
        // destroyed.
        entry = {};
    }
}

// Keeps the addresses of the extension and its context, not copies, so both must outlive their use
// by this table.
ExtensionSlot Extensions::install(const DocumentExtension& extension, const void* context) {
    // Tested before anything is written. The limit of 8 also fits the masks, which are 8 bits wide
    // with one bit per extension.
    if (count_ == kMaxExtensions) {
        std::fputs("orvaneui: too many document extensions\n", stderr);
        std::abort();
    }
    entries_[count_].extension = &extension;
    entries_[count_].context = context;
    // The third extension finds count_ at 2 and gets bit 4.
    const auto bit = std::uint8_t(1u << count_);
    // The order must be that of the Member enum, because has[m] decides with_[m]. A swapped pair
    // would let each_with call a null member.
    const bool has[kMemberCount] = {
        extension.notify != nullptr,           extension.holds_elements != nullptr,
        extension.element_leaving != nullptr,  extension.displace != nullptr,
        extension.displacing != nullptr,       extension.after_layout_pass != nullptr,
        extension.layout_step != nullptr,      extension.text_control_built != nullptr,
        extension.hit_test_skips != nullptr,   extension.composed_text != nullptr,
        extension.caret_marks != nullptr,
    };
    for (std::size_t m = 0; m < kMemberCount; ++m) {
        // If the first and third extensions have notify, its mask is 1 | 4 = 5, and each_with
        // visits entries 0 and 2.
        if (has[m]) with_[m] |= bit;
    }
    // Returns the index before the increment, so the first install gets slot 0.
    return ExtensionSlot{count_++};
}

void* Extensions::record(ExtensionSlot slot, const DocumentImpl& doc) const {
    // The index is tested first, as an entry beyond count_ has a null extension pointer.
    if (slot.index >= count_ || entries_[slot.index].extension->make == nullptr) {
        // A document not made by the assembly, or a layer asked for a record
        // it does not keep: a fault in the program, not in its input.
        std::fputs("orvaneui: a layer's record was asked of a document without its extension\n", stderr);
        std::abort();
    }
    Entry& entry = entries_[slot.index];
    if (entry.record == nullptr) {
        // The entry stays null until make returns, so a make that asked for its own slot's record
        // would start itself again.
        entry.record = entry.extension->make(doc, entry.context);
        // From here on any_record() is true, and effective_transform_for no longer takes its early
        // identity return.
        ++records_;
    }
    return entry.record;
}

void Extensions::notify(DocumentImpl& doc, DocumentEvent event) const {
    // Returning false keeps each_with going, so every existing record with the member hears the
    // event.
    each_with(kNotify, true, [&](const DocumentExtension& e, void* record) {
        e.notify(record, doc, event);
        return false;
    });
}

bool Extensions::holds_elements() const {
    bool holds = false;
    each_with(kHoldsElements, true, [&](const DocumentExtension& e, void* record) {
        // Assigns and returns the answer at once: the first true ends the visit, and with no
        // record to ask the result stays false.
        return holds = e.holds_elements(record);
    });
    return holds;
}

void Extensions::element_leaving(const lxb_dom_element_t* element) const {
    // Does not stop early, since several records may name the same element.
    each_with(kElementLeaving, true, [&](const DocumentExtension& e, void* record) {
        e.element_leaving(record, element);
        return false;
    });
}

void Extensions::displace(const lxb_dom_element_t* element, int block, Transform2D& m) const {
    // The offsets build up in one matrix: each extension receives what the earlier ones left in m.
    each_with(kDisplace, true, [&](const DocumentExtension& e, void* record) {
        e.displace(record, element, block, m);
        return false;
    });
}

bool Extensions::displacing() const {
    bool any = false;
    each_with(kDisplacing, true, [&](const DocumentExtension& e, void* record) { return any = e.displacing(record); });
    return any;
}

void Extensions::after_layout_pass(DocumentImpl& doc) const {
    // Passing false reaches extensions without a record too, so the record argument may be null
    // and is left unnamed.
    each_with(kAfterLayoutPass, false, [&](const DocumentExtension& e, void*) {
        e.after_layout_pass(doc);
        return false;
    });
}

bool Extensions::layout_step(DocumentImpl& doc, const ChildLists& children) const {
    bool changed = false;
    each_with(kLayoutStep, false, [&](const DocumentExtension& e, void*) {
        // The call stands left of the || so that it runs even after an earlier extension reported
        // a change. With the operands swapped, the first true would skip the remaining steps.
        changed = e.layout_step(doc, children) || changed;
        return false;
    });
    return changed;
}

void Extensions::text_control_built(DocumentImpl& doc, const lxb_dom_element_t* element, Block& control) const {
    // Each extension in turn may alter the same block, so a later one sees the earlier changes.
    each_with(kTextControlBuilt, false, [&](const DocumentExtension& e, void*) {
        e.text_control_built(doc, element, control);
        return false;
    });
}

bool Extensions::hit_test_skips(const Block& block) const {
    bool skips = false;
    // One extension that skips the block is enough; the rest are not asked.
    each_with(kHitTestSkips, false, [&](const DocumentExtension& e, void*) { return skips = e.hit_test_skips(block); });
    return skips;
}

std::string_view Extensions::composed_text(const DocumentImpl& doc, int block, const Block& control) const {
    // The fallback when no extension answers. The result is a view that owns nothing, so the text
    // behind it must outlive its use.
    std::string_view text = control.control().value;
    each_with(kComposedText, false, [&](const DocumentExtension& e, void*) {
        std::string_view composed;
        // Whatever a declining extension wrote into composed is dropped, and the next one starts
        // with an empty view.
        if (!e.composed_text(doc, block, control, composed)) return false;
        text = composed;
        return true;
    });
    return text;
}

TextCaretMarks Extensions::caret_marks(const DocumentImpl& doc, int block, const Block& control) const {
    TextCaretMarks marks;
    each_with(kCaretMarks, false, [&](const DocumentExtension& e, void*) {
        // Fresh marks for each extension, so one that fills in some fields and then declines
        // leaves no trace in the result.
        TextCaretMarks given;
        if (!e.caret_marks(doc, block, control, given)) return false;
        marks = given;
        return true;
    });
    return marks;
}

} // namespace orvaneui::detail
