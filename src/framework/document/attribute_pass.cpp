// One settle for many attribute writes below one element.
#include "document/attribute_pass.hpp"

#include "document/block_helpers.hpp"
#include "document/class_tokens.hpp"
#include "document/control_attributes.hpp"
#include "document/dirty_rects.hpp"
#include "document/hit_test.hpp"
#include "document/document_impl.hpp"
#include "document/live_mutation.hpp"
#include "document/reveal_tests.hpp"
#include "document/selector_relevance.hpp"
#include "document/settle.hpp"
#include "document/writes.hpp"

#include <lexbor/dom/interfaces/attr.h>

#include <optional>
#include <string>
#include <utility>

namespace orvaneui::detail {

AttributePass::AttributePass(DocumentImpl& doc, lxb_dom_element_t* scope) : doc_(doc) {
    settle_before_scope(doc);
    record_.root = scope != nullptr ? doc.block_index.find(doc, scope) : -1;
    direct_ = record_.root >= 0 && !doc.batch_active;
    if (direct_) {
        outer_scope_ = doc.journal.pass_scope;
        doc.journal.pass_scope = scope;
        doc.journal.hold();
    }
}

AttributePass::~AttributePass() {
    if (direct_) close_scope();
}

void AttributePass::close_scope() {
    direct_ = false;
    lxb_dom_element_t* scope = doc_.journal.pass_scope;
    doc_.journal.pass_scope = outer_scope_;
    // The pass's writes were not noted one by one (writes.cpp): its scope
    // stands for them.
    if (changed_) doc_.journal.note(scope, WriteKind::Attribute);
    doc_.journal.release();
    doc_.journal.settled();
}

void AttributePass::note(lxb_dom_element_t* element, std::string_view name, std::string_view old_value,
                         std::string_view new_value, bool present) {
    changed_ = true;
    // Writes leave the blocks where they are until finish(): one look-up
    // serves the block refresh and the rematch plan. Writes in document
    // order find the next element's block a few blocks on.
    const int block = last_block_ >= 0 ? doc_.block_index.find_near(doc_, element, last_block_, kNearBlocks)
                                       : doc_.block_index.find(doc_, element);
    if (block >= 0) {
        last_block_ = block;
        if (attribute_decides_hit_skips(name)) doc_.hit_index.invalidate();
        // An entry of the block's attribute list follows its write while the
        // block is at hand; a name other fields derive from is copied again
        // from the DOM as it ends up, in finish().
        if (block_metadata_attribute(name)) {
            record_.written.push_back(PassRecord::Written{element, block, std::string(name)});
        } else {
            refresh_block_attribute(doc_.blocks[std::size_t(block)], element, name,
                                    present ? std::optional<std::string_view>(new_value) : std::nullopt);
        }
    }
    if (!attribute_affects_selectors(name)) return;
    if (!record_.generated) record_.generated = attribute_change_hits_generated_content(doc_, name, element, old_value, new_value);
    const NameFacts& facts = facts_for(name);
    if (!facts.referenced) return;
    if (name == "class" && !class_change_referenced_by_sheets(doc_, old_value, new_value)) return;
    using Reach = PassRecord::Reach;
    Reach reach = Reach::Element;
    if (!facts.no_sibling_selectors) {
        reach = Reach::Parent;
    } else if (lxb_dom_interface_node(element)->ns != LXB_NS_HTML || !facts.only_in_subject) {
        reach = Reach::Subtree;
    }
    record_.rematches.push_back(PassRecord::Rematch{element, block, reach});
}

bool AttributePass::shows(std::string_view name) { return facts_for(name).shows; }

void AttributePass::before_showing_write(std::string_view name) {
    if (shown_ || !shows(name)) return;
    shown_ = true;
    record_.old_rect = subtree_visual_rect(doc_, record_.root, record_.root_end);
}

const AttributePass::NameFacts& AttributePass::facts_for(std::string_view name) {
    for (const NameFacts& f : facts_) {
        if (f.name == name) return f;
    }
    NameFacts f;
    f.name = std::string(name);
    f.referenced = attribute_referenced_by_sheets(doc_, name);
    if (f.referenced) {
        f.no_sibling_selectors = attribute_has_no_sibling_selectors(doc_, name);
        f.only_in_subject = attribute_only_in_subject_compound(doc_, name);
    }
    // The row marks passes write, which layout, the painters and hit testing
    // never read: such a write shows only through a selector or generated
    // content.
    const bool mark = name == "aria-selected" || name == "aria-expanded";
    f.shows = !mark || f.referenced || !doc_.styles.generated_content_rules.empty();
    facts_.push_back(std::move(f));
    return facts_.back();
}

bool AttributePass::set(lxb_dom_element_t* element, std::string_view name, std::string_view value) {
    if (element == nullptr) return false;
    if (!direct_) return changed_ |= set_attribute_on_element(doc_, element, name, value);
    // The attribute found here is the one written: one look-up serves both.
    lxb_dom_attr_t* attr = lxb_dom_element_attr_by_name(element, as_lxb(name), name.size());
    std::size_t length = 0;
    const lxb_char_t* old = attr != nullptr ? lxb_dom_attr_value(attr, &length) : nullptr;
    const std::string old_value = old != nullptr ? std::string(reinterpret_cast<const char*>(old), length) : "";
    if (old != nullptr && old_value == value) return false;
    before_showing_write(name);
    const bool written = attr != nullptr ? write_attribute(doc_, element, attr, name, value)
                                         : write_attribute(doc_, element, name, value);
    if (!written) return false;
    note(element, name, old_value, value, true);
    return true;
}

bool AttributePass::remove(lxb_dom_element_t* element, std::string_view name) {
    if (element == nullptr) return false;
    if (!direct_) return changed_ |= remove_attribute_on_element(doc_, element, name);
    // One look-up answers both whether the attribute is there and its value.
    lxb_dom_attr_t* attr = lxb_dom_element_attr_by_name(element, as_lxb(name), name.size());
    if (attr == nullptr) return false;
    before_showing_write(name);
    size_t length = 0;
    const lxb_char_t* data = lxb_dom_attr_value(attr, &length);
    const std::string old_value = data != nullptr ? std::string(reinterpret_cast<const char*>(data), length) : "";
    if (!remove_attribute(doc_, element, attr)) return false;
    note(element, name, old_value, {}, false);
    return true;
}

bool AttributePass::set_class(lxb_dom_element_t* element, std::string_view token, bool on) {
    if (element == nullptr || class_list_contains(element, token) == on) return false;
    return set(element, "class", class_text_with_token(element, token, on));
}

bool AttributePass::finish() {
    if (!direct_) return changed_;
    const bool changed = changed_;
    close_scope();
    // Writes that show nothing owe no settle.
    if (changed && shown_) {
        doc_.journal.set_pass(std::move(record_));
        settle(doc_);
    }
    return changed;
}

} // namespace orvaneui::detail
