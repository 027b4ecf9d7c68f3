/*
 * Turns parsed selectors into PseudoRule records that can be matched without lexbor. Each selector
 * is split into compounds at its descendant and child combinators, the single state pseudo-class
 * is taken out, and the compounds are then dealt out as subject, holder and ancestors. A selector
 * with anything the records can't express is dropped whole, while the other selectors of its list
 * are still taken.
 */
#include "css/cascade/pseudo_state_rules.hpp"

#include <lexbor/css/selectors/pseudo_const.h>
#include <lexbor/css/selectors/selector.h>

#include <string>

namespace orvaneui::detail {

namespace {

using Kind = CompoundSelector::Part::Kind;

std::string str_of(const lexbor_str_t& s) {
    return s.data != nullptr ? std::string(reinterpret_cast<const char*>(s.data), s.length)
                             : std::string();
}

// One selector of a list into a rule; false when it yields none.
bool rule_from_selector(const lxb_css_selector_list_t* list, PseudoRule& rule) {
    std::vector<CompoundSelector> compounds(1);
    // Runs parallel to compounds: an entry is true when a child combinator stands before the
    // compound of the same index.
    std::vector<bool> child_before(1, false);
    bool have_pseudo = false;
    std::size_t holder = 0;

    for (const lxb_css_selector_t* sel = list->first; sel != nullptr; sel = sel->next) {
        if (sel != list->first) {
            switch (sel->combinator) {
            // No combinator lies between the two parts, as in .a.b, so the part joins the current
            // compound.
            case LXB_CSS_SELECTOR_COMBINATOR_CLOSE: break;
            case LXB_CSS_SELECTOR_COMBINATOR_DESCENDANT:
            case LXB_CSS_SELECTOR_COMBINATOR_CHILD:
                compounds.emplace_back();
                child_before.push_back(sel->combinator == LXB_CSS_SELECTOR_COMBINATOR_CHILD);
                break;
            default: return false; // sibling and column combinators
            }
        }
        CompoundSelector::Part part;
        switch (sel->type) {
        case LXB_CSS_SELECTOR_TYPE_ELEMENT: part.kind = Kind::Tag; break;
        case LXB_CSS_SELECTOR_TYPE_ID: part.kind = Kind::Id; break;
        case LXB_CSS_SELECTOR_TYPE_CLASS: part.kind = Kind::Class; break;
        case LXB_CSS_SELECTOR_TYPE_ATTRIBUTE: {
            part.kind = Kind::Attribute;
            const lxb_css_selector_attribute_t& attr = sel->u.attribute;
            // Without a value, as in [open], the part asks only for presence; with one, only the
            // plain equals match can be expressed.
            if (attr.value.data != nullptr) {
                if (attr.match != LXB_CSS_SELECTOR_MATCH_EQUAL) return false;
                part.has_value = true;
                part.value = str_of(attr.value);
            }
            break;
        }
        case LXB_CSS_SELECTOR_TYPE_PSEUDO_CLASS: {
            if (have_pseudo) return false;
            switch (sel->u.pseudo.type) {
            case LXB_CSS_SELECTOR_PSEUDO_CLASS_HOVER: rule.pseudo = PseudoRule::Pseudo::Hover; break;
            case LXB_CSS_SELECTOR_PSEUDO_CLASS_ACTIVE: rule.pseudo = PseudoRule::Pseudo::Active; break;
            case LXB_CSS_SELECTOR_PSEUDO_CLASS_FOCUS: rule.pseudo = PseudoRule::Pseudo::Focus; break;
            default: return false;
            }
            have_pseudo = true;
            holder = compounds.size() - 1;
            // The pseudo-class adds no part; only its kind and the index of its compound are kept.
            continue;
        }
        default: return false; // universal, functional pseudo-classes, pseudo-elements
        }
        part.name = str_of(sel->name);
        compounds.back().parts.push_back(std::move(part));
    }

    // A compound left empty by taking out the pseudo-class is refused, so a bare :hover, ".a
    // :hover" and ":hover .a" yield no rule.
    if (!have_pseudo || compounds.back().parts.empty() || compounds[holder].parts.empty()) return false;
    // Copied, not moved, because the same compound is moved below into the subject or the
    // ancestors.
    rule.holder = compounds[holder];
    rule.holder.child = false;
    rule.holder_is_subject = holder + 1 == compounds.size();
    rule.subject = std::move(compounds.back());
    rule.subject.child = false;
    rule.ancestors.clear();
    for (std::size_t k = compounds.size() - 1; k-- > 0;) {
        // The flag moves from the right-hand compound to the left-hand one. For ".a:hover > .b .c"
        // the ancestors become .b with child false, then .a with child true, and the holder is a
        // copy of .a.
        compounds[k].child = child_before[k + 1];
        rule.ancestors.push_back(std::move(compounds[k]));
    }
    return true;
}

void extract_from_style_rule(const lxb_css_rule_style_t* style, std::vector<PseudoRule>& rules) {
    for (const lxb_css_selector_list_t* list = style->selector; list != nullptr; list = list->next) {
        PseudoRule rule;
        if (!rule_from_selector(list, rule)) continue;
        // All rules from one selector list point to the same declarations; nothing is copied.
        rule.declarations = style->declarations;
        rules.push_back(std::move(rule));
    }
}

} // namespace

std::uint8_t pseudo_state_bit(PseudoRule::Pseudo pseudo) {
    switch (pseudo) {
    case PseudoRule::Pseudo::Hover: return 1;
    case PseudoRule::Pseudo::Active: return 2;
    case PseudoRule::Pseudo::Focus: return 4;
    }
    return 0;
}

void extract_pseudo_rules(const lxb_css_stylesheet_t* sheet, std::vector<PseudoRule>& rules) {
    if (sheet == nullptr || sheet->root == nullptr) return;
    const lxb_css_rule_t* root = sheet->root;
    if (root->type == LXB_CSS_RULE_STYLE) {
        extract_from_style_rule(lxb_css_rule_style(root), rules);
        return;
    }
    // Only direct children of the root list are read, so style rules nested in an at-rule are not
    // extracted.
    if (root->type != LXB_CSS_RULE_LIST) return;
    for (const lxb_css_rule_t* r = lxb_css_rule_list(root)->first; r != nullptr; r = r->next) {
        if (r->type == LXB_CSS_RULE_STYLE) extract_from_style_rule(lxb_css_rule_style(r), rules);
    }
}

} // namespace orvaneui::detail
