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

// Lowercases into `buffer` (reused: no allocation once it is large enough).
std::string_view lowered(const void* data, std::size_t len, std::string& buffer) {
    buffer.assign(static_cast<const char*>(data), len);
    for (char& c : buffer) c = ascii_lower(c);
    return buffer;
}

std::string_view str_view(const lexbor_str_t& s) {
    return s.data != nullptr ? std::string_view(reinterpret_cast<const char*>(s.data), s.length) : std::string_view();
}

std::string_view attr_value(const lxb_dom_attr_t* attr) {
    return attr != nullptr && attr->value != nullptr ? str_view(*attr->value) : std::string_view();
}

bool is_html_ws(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// The simple selector whose name keys the complex selector: the rightmost
// compound's id, else its first class, else its first attribute selector,
// else its tag; null for the rest. An attribute selector needs the attribute
// whatever it asks of the value.
const lxb_css_selector_t* key_selector(const lxb_css_selector_list_t& list) {
    const lxb_css_selector_t* id = nullptr;
    const lxb_css_selector_t* cls = nullptr;
    const lxb_css_selector_t* attribute = nullptr;
    const lxb_css_selector_t* tag = nullptr;
    // A selector's combinator joins it to the one before it; CLOSE means the
    // same compound.
    for (const lxb_css_selector_t* s = list.last; s != nullptr; s = s->prev) {
        if (s->type == LXB_CSS_SELECTOR_TYPE_ID) id = s;
        else if (s->type == LXB_CSS_SELECTOR_TYPE_CLASS) cls = s;
        else if (s->type == LXB_CSS_SELECTOR_TYPE_ATTRIBUTE) attribute = s;
        else if (s->type == LXB_CSS_SELECTOR_TYPE_ELEMENT) tag = s;
        if (s->combinator != LXB_CSS_SELECTOR_COMBINATOR_CLOSE) break;
    }
    if (id != nullptr) return id;
    if (cls != nullptr) return cls;
    if (attribute != nullptr && attribute->name.length != 0) return attribute;
    return tag;
}

lxb_status_t append_rule(lxb_dom_element_t* element, const lxb_css_rule_style_t* rule,
                         lxb_css_selector_specificity_t spec) {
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
        const lxb_status_t status = append_rule(element, index.rule(ordinal), spec);
        if (status != LXB_STATUS_OK) return status;
    }
    return LXB_STATUS_OK;
}

lxb_selectors_t* document_selectors(const lxb_dom_document_t* document) {
    return document != nullptr && document->css != nullptr ? document->css->selectors : nullptr;
}

} // namespace

void RuleIndex::add_to(std::vector<std::uint32_t>& bucket, std::uint32_t ordinal) {
    if (bucket.empty() || bucket.back() != ordinal) bucket.push_back(ordinal);
}

void RuleIndex::add_sheet(const lxb_css_stylesheet_t* sheet) {
    if (sheet == nullptr || sheet->root == nullptr) return;
    lxb_css_rule_t* first = sheet->root;
    if (first->type == LXB_CSS_RULE_LIST) first = lxb_css_rule_list(first)->first;
    std::string buffer;
    for (lxb_css_rule_t* rule = first; rule != nullptr; rule = rule->next) {
        if (rule->type != LXB_CSS_RULE_STYLE) continue;
        lxb_css_rule_style_t* style = lxb_css_rule_style(rule);
        if (style->selector == nullptr) continue;
        const auto ordinal = std::uint32_t(rules_.size());
        rules_.push_back(style);
        share_safe_.push_back(selector_list_share_safe(style->selector, tested_) ? 1 : 0);
        for (const lxb_css_selector_list_t* list = style->selector; list != nullptr; list = list->next) {
            const lxb_css_selector_t* key = key_selector(*list);
            if (key == nullptr) {
                add_to(rest_, ordinal);
                continue;
            }
            Buckets& buckets = key->type == LXB_CSS_SELECTOR_TYPE_ID          ? by_id_
                               : key->type == LXB_CSS_SELECTOR_TYPE_CLASS     ? by_class_
                               : key->type == LXB_CSS_SELECTOR_TYPE_ATTRIBUTE ? by_attribute_
                                                                              : by_tag_;
            const std::string_view name = lowered(key->name.data, key->name.length, buffer);
            auto found = buckets.find(name);
            if (found == buckets.end()) found = buckets.emplace(std::string(name), std::vector<std::uint32_t>()).first;
            add_to(found->second, ordinal);
        }
    }
}

void RuleIndex::clear() {
    rules_.clear();
    share_safe_.clear();
    tested_.clear();
    by_id_.clear();
    by_class_.clear();
    by_attribute_.clear();
    by_tag_.clear();
    rest_.clear();
}

void RuleIndex::add_from(const Buckets& buckets, std::string_view key, std::uint32_t first,
                         std::vector<std::uint32_t>& out) const {
    const auto found = buckets.find(key);
    if (found == buckets.end()) return;
    const std::vector<std::uint32_t>& bucket = found->second;
    out.insert(out.end(), std::lower_bound(bucket.begin(), bucket.end(), first), bucket.end());
}

void RuleIndex::candidates(const lxb_dom_element_t* element, std::uint32_t first,
                           std::vector<std::uint32_t>& out) const {
    out.clear();
    if (first >= rules_.size()) return;
    out.insert(out.end(), std::lower_bound(rest_.begin(), rest_.end(), first), rest_.end());
    thread_local std::string buffer;
    if (!by_id_.empty()) {
        const std::string_view id = attr_value(element->attr_id);
        if (!id.empty()) add_from(by_id_, lowered(id.data(), id.size(), buffer), first, out);
    }
    if (!by_class_.empty()) {
        const std::string_view classes = attr_value(element->attr_class);
        std::size_t i = 0;
        while (i < classes.size()) {
            while (i < classes.size() && is_html_ws(classes[i])) ++i;
            const std::size_t start = i;
            while (i < classes.size() && !is_html_ws(classes[i])) ++i;
            if (i > start) add_from(by_class_, lowered(classes.data() + start, i - start, buffer), first, out);
        }
    }
    if (!by_attribute_.empty()) {
        auto* owner = const_cast<lxb_dom_element_t*>(element);
        for (lxb_dom_attr_t* attr = lxb_dom_element_first_attribute(owner); attr != nullptr;
             attr = lxb_dom_element_next_attribute(attr)) {
            size_t local_len = 0;
            const lxb_char_t* local = lxb_dom_attr_local_name(attr, &local_len);
            if (local != nullptr) add_from(by_attribute_, lowered(local, local_len, buffer), first, out);
            size_t qualified_len = 0;
            const lxb_char_t* qualified = lxb_dom_attr_qualified_name(attr, &qualified_len);
            if (qualified != nullptr &&
                (local == nullptr || qualified_len != local_len || std::memcmp(qualified, local, local_len) != 0)) {
                add_from(by_attribute_, lowered(qualified, qualified_len, buffer), first, out);
            }
        }
    }
    if (!by_tag_.empty()) {
        size_t len = 0;
        const lxb_char_t* name = lxb_dom_element_local_name(const_cast<lxb_dom_element_t*>(element), &len);
        if (name != nullptr) add_from(by_tag_, lowered(name, len, buffer), first, out);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

std::size_t RuleIndex::memory_bytes() const {
    std::size_t bytes = rules_.capacity() * sizeof(void*) + rest_.capacity() * sizeof(std::uint32_t);
    for (const Buckets* buckets : {&by_id_, &by_class_, &by_attribute_, &by_tag_}) {
        bytes += buckets->bucket_count() * sizeof(void*);
        for (const auto& [key, bucket] : *buckets) {
            bytes += sizeof(*buckets->begin()) + 2 * sizeof(void*) + key.capacity() +
                     bucket.capacity() * sizeof(std::uint32_t);
        }
    }
    return bytes;
}

lxb_status_t apply_rules_element_major(lxb_dom_document_t* document, const RuleIndex& index, std::uint32_t first,
                                       bool share_matches) {
    lxb_selectors_t* selectors = document_selectors(document);
    if (selectors == nullptr) return LXB_STATUS_ERROR_WRONG_ARGS;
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
                if (trying) share.finish(safe);
            }
            if (status != LXB_STATUS_OK) return status;
        }
        if (n->first_child != nullptr) {
            n = n->first_child;
            continue;
        }
        while (n != root && n->next == nullptr) n = n->parent;
        n = n == root ? nullptr : n->next;
    }
    return LXB_STATUS_OK;
}

lxb_status_t append_element_matches(lxb_dom_element_t* element, const RuleIndex& index) {
    lxb_selectors_t* selectors = document_selectors(element->node.owner_document);
    if (selectors == nullptr) return LXB_STATUS_ERROR_WRONG_ARGS;
    std::vector<std::uint32_t> candidates;
    bool safe = false;
    return append_matches(selectors, element, index, 0, candidates, nullptr, safe);
}

} // namespace orvaneui::detail
