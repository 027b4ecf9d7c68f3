#include "css/cascade/matched_style_equality.hpp"

#include <lexbor/css/property.h>
#include <lexbor/css/rule.h>
#include <lexbor/style/base.h>

#include <array>
#include <cstddef>
#include <string_view>

namespace orvaneui::detail {

namespace {

// The declarations of each element's own style attribute, by position; a
// node of one tree may hold the other's declaration at the same position.
class InlinePairs {
public:
    // False when a list is too long to be paired (then only the same
    // declaration counts as the same).
    bool read(const lxb_dom_element_t* a, const lxb_dom_element_t* b) {
        return read_one(a, a_, a_count_) && read_one(b, b_, b_count_) && a_count_ == b_count_;
    }
    // A pair counts when its declarations are equal, which is asked the
    // first time a tree compare relies on it: a difference (another depth
    // in the style attribute) then ends the compare where it shows.
    bool same(const void* x, const void* y) {
        if (x == y) return true;
        for (std::size_t i = 0; i < a_count_; ++i) {
            if (a_[i] != x) continue;
            if (b_[i] != y) return false;
            if (!checked_[i]) {
                if (!equal_declarations(a_[i], b_[i])) return false;
                checked_[i] = true;
            }
            return true;
        }
        return false;
    }

private:
    static constexpr std::size_t kMax = 8;

    static bool read_one(const lxb_dom_element_t* e, std::array<const void*, kMax>& out, std::size_t& count) {
        count = 0;
        const auto* list = static_cast<const lxb_css_rule_declaration_list_t*>(e->list);
        if (list == nullptr) return true;
        for (const lxb_css_rule_t* r = list->first; r != nullptr; r = r->next) {
            if (r->type != LXB_CSS_RULE_DECLARATION) continue;
            if (count == kMax) return false;
            out[count++] = lxb_css_rule_declaration(r);
        }
        return true;
    }

    static std::string_view text(const lexbor_str_t& s) {
        return s.data != nullptr ? std::string_view(reinterpret_cast<const char*>(s.data), s.length)
                                 : std::string_view();
    }

    // The same custom property, or the same unparsed text for one property,
    // with the same importance: all a resolve reads of either. Parsed
    // values are never compared (their serialisation can lose detail).
    static bool equal_declarations(const void* x, const void* y) {
        const auto* a = static_cast<const lxb_css_rule_declaration_t*>(x);
        const auto* b = static_cast<const lxb_css_rule_declaration_t*>(y);
        if (a->type != b->type || a->important != b->important) return false;
        if (a->type == LXB_CSS_PROPERTY__CUSTOM) {
            const lxb_css_property__custom_t* ca = a->u.custom;
            const lxb_css_property__custom_t* cb = b->u.custom;
            if (ca == nullptr || cb == nullptr) return ca == cb;
            return text(ca->name) == text(cb->name) && text(ca->value) == text(cb->value);
        }
        if (a->type == LXB_CSS_PROPERTY__UNDEF) {
            const lxb_css_property__undef_t* ua = a->u.undef;
            const lxb_css_property__undef_t* ub = b->u.undef;
            if (ua == nullptr || ub == nullptr) return ua == ub;
            return ua->type == ub->type && text(ua->value) == text(ub->value);
        }
        return false;
    }

    std::array<const void*, kMax> a_{};
    std::array<const void*, kMax> b_{};
    std::array<bool, kMax> checked_{};
    std::size_t a_count_ = 0;
    std::size_t b_count_ = 0;
};

bool same_overridden(const lxb_style_weak_t* a, const lxb_style_weak_t* b, InlinePairs& pairs) {
    for (; a != nullptr && b != nullptr; a = a->next, b = b->next) {
        if (a->sp != b->sp || !pairs.same(a->value, b->value)) return false;
    }
    return a == nullptr && b == nullptr;
}

// Recursion depth is the tree height: AVL trees over a few hundred
// properties stay below twenty levels.
bool same_tree(const lexbor_avl_node_t* a, const lexbor_avl_node_t* b, InlinePairs& pairs) {
    if (a == nullptr || b == nullptr) return a == b;
    if (a == b) return true;
    const auto* x = reinterpret_cast<const lxb_style_node_t*>(a);
    const auto* y = reinterpret_cast<const lxb_style_node_t*>(b);
    if (a->type != b->type || x->sp != y->sp || !pairs.same(a->value, b->value)) return false;
    if (!same_overridden(x->weak, y->weak, pairs)) return false;
    return same_tree(a->left, b->left, pairs) && same_tree(a->right, b->right, pairs);
}

} // namespace

bool same_matched_styles(const lxb_dom_element_t* a, const lxb_dom_element_t* b) {
    if (a == nullptr || b == nullptr) return false;
    if (a->condition != LXB_DOM_ELEMENT_CONDITION_OK || b->condition != LXB_DOM_ELEMENT_CONDITION_OK) return false;
    if (a->node.owner_document != b->node.owner_document) return false;
    InlinePairs pairs;
    if (!pairs.read(a, b)) {
        InlinePairs none;
        return same_tree(a->style, b->style, none);
    }
    return same_tree(a->style, b->style, pairs);
}

} // namespace orvaneui::detail
