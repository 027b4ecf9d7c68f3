/*
 * Files each top-level style rule of a sheet under one key per selector, and collects the rules
 * whose keys an element carries. The constructor does all the filing: key_selector picks the
 * simple selector, its type picks the bucket map, and its lowercased name picks the bucket. Rules
 * are filed in sheet order, which keeps each bucket ascending, and both the duplicate check in
 * add_to and the binary searches of the lookups depend on that. A lookup may give too many rules
 * but leaves the decision on a match to its caller.
 */
#include "css/cascade/sheet_rule_index.hpp"

#include "core/ascii.hpp"

#include <algorithm>

namespace orvaneui::detail {

namespace {

// The simple selector whose name keys the complex selector: the rightmost
// compound's id, else its first class, else its first attribute selector,
// else its tag; null for the rest. An attribute selector needs the attribute
// whatever it asks of the value.
const lxb_css_selector_t* key_selector(const lxb_css_selector_list_t& list) {
    // The walk goes from right to left and later finds overwrite earlier ones, so the leftmost of
    // each kind wins: .a.b is keyed by a.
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
        // Tested after the selector is recorded, because the first selector of a compound is the
        // one that carries the combinator. In ul > li.on the walk takes .on, then li, and stops
        // there, so ul can never become the key.
        if (s->combinator != LXB_CSS_SELECTOR_COMBINATOR_CLOSE) break;
    }
    if (id != nullptr) return id;
    if (cls != nullptr) return cls;
    if (attribute != nullptr && attribute->name.length != 0) return attribute;
    // Still null when the compound has none of the four kinds, as with a lone * or a lone
    // pseudo-class; the constructor then files the rule in the rest.
    return tag;
}

} // namespace

SheetRuleIndex::SheetRuleIndex(const lxb_css_stylesheet_t* sheet) {
    if (sheet == nullptr || sheet->root == nullptr) return;
    lxb_css_rule_t* first = sheet->root;
    // The root may be a list or a rule itself; either way the loop follows the next links from the
    // first rule.
    if (first->type == LXB_CSS_RULE_LIST) first = lxb_css_rule_list(first)->first;
    std::string name;
    for (lxb_css_rule_t* rule = first; rule != nullptr; rule = rule->next) {
        if (rule->type != LXB_CSS_RULE_STYLE) continue;
        lxb_css_rule_style_t* style = lxb_css_rule_style(rule);
        // Skipped rules take no position, so positions stay dense and index rules_ and share_safe_
        // alike.
        if (style->selector == nullptr) continue;
        const auto position = std::uint32_t(rules_.size());
        rules_.push_back(style);
        share_safe_.push_back(selector_list_share_safe(style->selector, tested_) ? 1 : 0);
        // Each selector files the rule separately: for ".a, #b" the same position goes under class
        // a and under id b, since matching either one is enough.
        for (const lxb_css_selector_list_t* list = style->selector; list != nullptr; list = list->next) {
            const lxb_css_selector_t* key = key_selector(*list);
            if (key == nullptr) {
                add_to(rest_, position);
                continue;
            }
            Buckets& buckets = key->type == LXB_CSS_SELECTOR_TYPE_ID          ? by_id_
                               : key->type == LXB_CSS_SELECTOR_TYPE_CLASS     ? by_class_
                               : key->type == LXB_CSS_SELECTOR_TYPE_ATTRIBUTE ? by_attribute_
                                                                              : by_tag_;
            name.assign(reinterpret_cast<const char*>(key->name.data), key->name.length);
            // Lookups compare exactly, so the keys of an element have to be lowercased in the same
            // way before they get here.
            for (char& c : name) c = ascii_lower(c);
            auto found = buckets.find(name);
            if (found == buckets.end()) found = buckets.emplace(name, std::vector<std::uint32_t>()).first;
            add_to(found->second, position);
        }
    }
}

void SheetRuleIndex::add_to(std::vector<std::uint32_t>& bucket, std::uint32_t position) {
    // Looking at the last entry is enough, since positions arrive in ascending order: with ".a,
    // .a" as rule 4, the second call finds 4 at the end and adds nothing.
    if (bucket.empty() || bucket.back() != position) bucket.push_back(position);
}

void SheetRuleIndex::add_from(const Buckets& buckets, std::string_view key, std::uint32_t first, std::uint32_t base,
                              std::vector<std::uint32_t>& out) {
    const auto found = buckets.find(key);
    if (found == buckets.end()) return;
    const std::vector<std::uint32_t>& bucket = found->second;
    // `first` is a position within this sheet, compared before `base` is added: a bucket of 1, 4,
    // 9 with first 3 and base 100 gives 104 and 109.
    for (auto it = std::lower_bound(bucket.begin(), bucket.end(), first); it != bucket.end(); ++it) {
        out.push_back(base + *it);
    }
}

void SheetRuleIndex::append_candidates(const ElementKeys& keys, std::uint32_t first, std::uint32_t base,
                                       std::vector<std::uint32_t>& out) const {
    // A rule filed in several buckets is appended once for each that the element hits, so a caller
    // that needs every rule once, in order, has to sort and drop repeats.
    if (first >= rules_.size()) return;
    for (auto it = std::lower_bound(rest_.begin(), rest_.end(), first); it != rest_.end(); ++it) {
        out.push_back(base + *it);
    }
    if (!by_id_.empty() && !keys.id.empty()) add_from(by_id_, keys.id, first, base, out);
    if (!by_class_.empty()) {
        // Bounded by class_count, not by the vector's size: the keys are reused between elements,
        // and strings past the count may be left from an earlier one. The attribute loop below
        // does the same.
        for (std::size_t i = 0; i < keys.class_count; ++i) add_from(by_class_, keys.classes[i], first, base, out);
    }
    if (!by_attribute_.empty()) {
        for (std::size_t i = 0; i < keys.attribute_count; ++i) {
            add_from(by_attribute_, keys.attributes[i], first, base, out);
        }
    }
    if (!by_tag_.empty() && !keys.tag.empty()) add_from(by_tag_, keys.tag, first, base, out);
}

std::size_t SheetRuleIndex::memory_bytes() const {
    std::size_t bytes = rules_.capacity() * sizeof(void*) + rest_.capacity() * sizeof(std::uint32_t);
    for (const Buckets* buckets : {&by_id_, &by_class_, &by_attribute_, &by_tag_}) {
        bytes += buckets->bucket_count() * sizeof(void*);
        for (const auto& [key, bucket] : *buckets) {
            // An estimate of one map node: the key and vector objects, two pointers for the node's
            // own fields, then the heap storage behind both.
            bytes += sizeof(*buckets->begin()) + 2 * sizeof(void*) + key.capacity() +
                     bucket.capacity() * sizeof(std::uint32_t);
        }
    }
    return bytes;
}

} // namespace orvaneui::detail
