/*
 * Merges the rule indexes of several sheets into one run of ordinals and uses it to append
 * matching declarations to elements. An element's id, classes, tag and attribute names select
 * candidate rules, lexbor then tests each candidate's selector, and matches are appended in
 * ordinal order. An element found alike to an earlier one skips this and takes over that element's
 * matches or its whole style tree. The sharing record needs a fixed order: visit first, then
 * matching into the record, then finish.
 */
#include "css/cascade/rule_index.hpp"

#include "core/ascii.hpp"
#include "css/cascade/share_budget.hpp"
#include "css/cascade/style_tree_copy.hpp"

#include <lexbor/selectors/selectors.h>
#include <lexbor/style/dom/interfaces/document.h>
#include <lexbor/style/dom/interfaces/element.h>

#include <algorithm>
#include <cstring>

namespace orvaneui::detail {

namespace {

std::string_view str_view(const lexbor_str_t& s) {
    return s.data != nullptr ? std::string_view(reinterpret_cast<const char*>(s.data), s.length) : std::string_view();
}

std::string_view attr_value(const lxb_dom_attr_t* attr) {
    return attr != nullptr && attr->value != nullptr ? str_view(*attr->value) : std::string_view();
}

bool is_html_ws(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// Lowercases into `slot` (reused: no allocation once it is large enough).
void lower_into(const void* data, std::size_t len, std::string& slot) {
    // Keys are lowercased on this side, so elements whose names differ only in case get the same
    // candidates; the selector test decides the real match.
    slot.assign(static_cast<const char*>(data), len);
    for (char& c : slot) c = ascii_lower(c);
}

// Appends a lowercased key into the next slot of `slots`.
void add_key(const void* data, std::size_t len, std::vector<std::string>& slots, std::size_t& count) {
    // Slots are never removed, so the vector may hold strings left from an earlier element. Only
    // the first count entries are valid.
    if (count == slots.size()) slots.emplace_back();
    lower_into(data, len, slots[count++]);
}

// The element's keys, read once for the indexes of all its sheets; attribute
// names only when some sheet keys rules by them.
void read_keys(const lxb_dom_element_t* element, bool attributes, ElementKeys& keys) {
    const std::string_view id = attr_value(element->attr_id);
    lower_into(id.data(), id.size(), keys.id);
    keys.class_count = 0;
    const std::string_view classes = attr_value(element->attr_class);
    std::size_t i = 0;
    while (i < classes.size()) {
        while (i < classes.size() && is_html_ws(classes[i])) ++i;
        const std::size_t start = i;
        while (i < classes.size() && !is_html_ws(classes[i])) ++i;
        if (i > start) add_key(classes.data() + start, i - start, keys.classes, keys.class_count);
    }
    keys.attribute_count = 0;
    if (attributes) {
        auto* owner = const_cast<lxb_dom_element_t*>(element);
        for (lxb_dom_attr_t* attr = lxb_dom_element_first_attribute(owner); attr != nullptr;
             attr = lxb_dom_element_next_attribute(attr)) {
            size_t local_len = 0;
            const lxb_char_t* local = lxb_dom_attr_local_name(attr, &local_len);
            if (local != nullptr) add_key(local, local_len, keys.attributes, keys.attribute_count);
            size_t qualified_len = 0;
            const lxb_char_t* qualified = lxb_dom_attr_qualified_name(attr, &qualified_len);
            // A prefixed attribute gets two keys, such as href and xlink:href, while equal names
            // are added once.
            if (qualified != nullptr &&
                (local == nullptr || qualified_len != local_len || std::memcmp(qualified, local, local_len) != 0)) {
                add_key(qualified, qualified_len, keys.attributes, keys.attribute_count);
            }
        }
    }
    size_t len = 0;
    const lxb_char_t* name = lxb_dom_element_local_name(const_cast<lxb_dom_element_t*>(element), &len);
    if (name != nullptr) {
        lower_into(name, len, keys.tag);
    } else {
        keys.tag.clear();
    }
}

lxb_status_t append_rule(lxb_dom_element_t* element, const lxb_css_rule_style_t* rule,
                         lxb_css_selector_specificity_t spec) {
    // A rule without a declaration list still counts as matched, but adds nothing to the element.
    if (rule->declarations == nullptr) return LXB_STATUS_OK;
    return lxb_dom_element_style_list_append(element, rule->declarations, spec);
}

// A match of one candidate: appended, and kept for alike elements when
// `kept` is set.
struct MatchTarget {
    lxb_css_rule_style_t* rule = nullptr;
    std::uint32_t ordinal = 0;
    std::vector<MatchShare::Match>* kept = nullptr;
};

lxb_status_t append_matched_rule(lxb_dom_node_t* node, lxb_css_selector_specificity_t spec, void* ctx) {
    auto* target = static_cast<MatchTarget*>(ctx);
    // Recorded by ordinal and specificity, which is all that take_matches needs to repeat the
    // append on another element.
    if (target->kept != nullptr) target->kept->emplace_back(target->ordinal, spec);
    return append_rule(lxb_dom_interface_element(node), target->rule, spec);
}

// Matches the element against its candidates; `kept` (may be null) gets the
// matches. Sets `safe` to whether every candidate is share-safe.
lxb_status_t append_matches(lxb_selectors_t* selectors, lxb_dom_element_t* element, const RuleIndex& index,
                            std::uint32_t first, std::vector<std::uint32_t>& candidates,
                            std::vector<MatchShare::Match>* kept, bool& safe) {
    index.candidates(element, first, candidates);
    safe = true;
    lxb_dom_node_t* node = lxb_dom_interface_node(element);
    for (std::uint32_t ordinal : candidates) {
        // Every candidate counts here, even one that turns out not to match, since its result is
        // part of what an alike element would take over.
        if (!index.share_safe(ordinal)) safe = false;
        MatchTarget target{index.rule(ordinal), ordinal, kept};
        const lxb_status_t status =
            lxb_selectors_match_node(selectors, node, target.rule->selector, append_matched_rule, &target);
        if (status != LXB_STATUS_OK) return status;
    }
    return LXB_STATUS_OK;
}

// The alike element's matches appended again, or, when the element's tree
// is the one the founder had before its appends, the founder's tree copied:
// the same appends would build it.
lxb_status_t take_matches(lxb_dom_element_t* element, const RuleIndex& index, const MatchShare::Alike& alike) {
    if (style_tree_copyable(element, alike.founder) && style_tree_is(element, alike.founder_before)) {
        return copy_style_tree(element, alike.founder);
    }
    for (const auto& [ordinal, spec] : alike.matches) {
        // Ordinals are resolved through the index again, so it must not change between recording
        // matches and taking them over.
        const lxb_status_t status = append_rule(element, index.rule(ordinal), spec);
        if (status != LXB_STATUS_OK) return status;
    }
    return LXB_STATUS_OK;
}

// Null when the document is missing or has no CSS set up; the callers turn that into a
// wrong-arguments status.
lxb_selectors_t* document_selectors(const lxb_dom_document_t* document) {
    return document != nullptr && document->css != nullptr ? document->css->selectors : nullptr;
}

} // namespace

void RuleIndex::add_sheet(const SheetRuleIndex& sheet) {
    if (sheet.size() == 0) return;
    // The base must be taken before the rules are inserted: after a first sheet of 3 rules, rule 0
    // of the next one has ordinal 3. Only the sheet's address is kept, so the sheet must stay
    // alive and in place until clear.
    segments_.push_back({&sheet, size()});
    rules_.insert(rules_.end(), sheet.rules().begin(), sheet.rules().end());
    share_safe_.insert(share_safe_.end(), sheet.share_safe().begin(), sheet.share_safe().end());
    tested_.add(sheet.tested_attributes());
    uses_attributes_ = uses_attributes_ || sheet.uses_attributes();
}

void RuleIndex::clear() {
    segments_.clear();
    rules_.clear();
    share_safe_.clear();
    tested_.clear();
    uses_attributes_ = false;
}

void RuleIndex::candidates(const lxb_dom_element_t* element, std::uint32_t first,
                           std::vector<std::uint32_t>& out) const {
    out.clear();
    if (first >= rules_.size()) return;
    // One set of keys per thread is reused across calls, so its strings keep their storage from
    // element to element.
    thread_local ElementKeys keys;
    read_keys(element, uses_attributes_, keys);
    for (const Segment& segment : segments_) {
        // Skips sheets that lie wholly before first. With base 3 and size 4, first 7 skips the
        // sheet, while first 5 starts at its local rule 2.
        if (segment.base + segment.sheet->size() <= first) continue;
        segment.sheet->append_candidates(keys, first > segment.base ? first - segment.base : 0, segment.base, out);
    }
    // Candidates are gathered sheet by sheet and key by key. Sorting restores rule order for the
    // appends, and removing duplicates keeps a rule found through two keys from being matched
    // twice.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

std::size_t RuleIndex::memory_bytes() const {
    std::size_t bytes =
        rules_.capacity() * sizeof(void*) + share_safe_.capacity() + segments_.capacity() * sizeof(Segment);
    // The sheets' own memory is included although the index only points to them, so adding both
    // figures would count it twice.
    for (const Segment& segment : segments_) bytes += segment.sheet->memory_bytes();
    return bytes;
}

lxb_status_t apply_rules_element_major(lxb_dom_document_t* document, const RuleIndex& index, std::uint32_t first,
                                       bool share_matches) {
    lxb_selectors_t* selectors = document_selectors(document);
    if (selectors == nullptr) return LXB_STATUS_ERROR_WRONG_ARGS;
    // Rules below first are left out of the pass, so a caller can apply newly added sheets without
    // appending the earlier rules again.
    if (first >= index.size()) return LXB_STATUS_OK;
    std::vector<std::uint32_t> candidates;
    MatchShare share(index.tested_attributes());
    ShareBudget budget;
    // Iterative pre-order: documents may nest arbitrarily deep.
    lxb_dom_node_t* root = lxb_dom_interface_node(document);
    lxb_dom_node_t* n = root->first_child;
    while (n != nullptr) {
        if (n->type == LXB_DOM_NODE_TYPE_ELEMENT) {
            lxb_dom_element_t* element = lxb_dom_interface_element(n);
            lxb_status_t status = LXB_STATUS_OK;
            // Once the budget is spent the pass never visits again, so the
            // record's ancestors stay those of the elements it saw.
            const bool trying = share_matches && budget.worth_trying();
            const MatchShare::Alike* alike = trying ? share.visit(element) : nullptr;
            if (alike != nullptr) {
                budget.hit();
                status = take_matches(element, index, *alike);
            } else {
                if (trying) budget.miss();
                bool safe = false;
                status = append_matches(selectors, element, index, first, candidates,
                                        trying ? share.record() : nullptr, safe);
                // Called for each recorded visit, also when matching failed, before the status is
                // looked at.
                if (trying) share.finish(safe);
            }
            // An error ends the pass at once; elements handled before it keep what was appended to
            // them.
            if (status != LXB_STATUS_OK) return status;
        }
        if (n->first_child != nullptr) {
            n = n->first_child;
            continue;
        }
        while (n != root && n->next == nullptr) n = n->parent;
        // The climb stops at the nearest ancestor with a next sibling, or at the document node,
        // which ends the walk.
        n = n == root ? nullptr : n->next;
    }
    return LXB_STATUS_OK;
}

// Matches one element against the full index from ordinal 0, without looking for an alike element
// or recording one.
lxb_status_t append_element_matches(lxb_dom_element_t* element, const RuleIndex& index) {
    lxb_selectors_t* selectors = document_selectors(element->node.owner_document);
    if (selectors == nullptr) return LXB_STATUS_ERROR_WRONG_ARGS;
    std::vector<std::uint32_t> candidates;
    bool safe = false;
    return append_matches(selectors, element, index, 0, candidates, nullptr, safe);
}

// Does the per-element step of the document pass, but keeps the record, budget and candidate
// buffer in the object, so sharing works across separate calls.
lxb_status_t SharedMatching::append(lxb_dom_element_t* element) {
    lxb_selectors_t* selectors = document_selectors(element->node.owner_document);
    if (selectors == nullptr) return LXB_STATUS_ERROR_WRONG_ARGS;
    const bool trying = budget_.worth_trying();
    const MatchShare::Alike* alike = trying ? share_.visit(element) : nullptr;
    if (alike != nullptr) {
        budget_.hit();
        return take_matches(element, index_, *alike);
    }
    if (trying) budget_.miss();
    bool safe = false;
    const lxb_status_t status =
        append_matches(selectors, element, index_, 0, candidates_, trying ? share_.record() : nullptr, safe);
    if (trying) share_.finish(safe);
    return status;
}

} // namespace orvaneui::detail
