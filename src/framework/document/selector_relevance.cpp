/*
 * Walks the parsed selectors of the attached sheets to tell what a change of one attribute can
 * reach. The sheet questions pass through memoised, then any_complex_selector, then a recursive
 * walk that also enters the lists of :is, :not and their like, so a repeated question costs a map
 * lookup. The memos live in doc.styles and hold only for the current set of sheets. A function the
 * walk does not know, or nesting past its limit, counts as a hit. The style text check and the
 * generated-content check keep no memo: they read their arguments and the rule list directly.
 */
#include "document/selector_relevance.hpp"

#include "core/ascii.hpp"
#include "css/grammar/block_local_property.hpp"

#include "document/block_helpers.hpp"
#include "document/document_impl.hpp"

#include <lexbor/css/css.h>
#include <lexbor/css/rule.h>
#include <lexbor/css/selectors/pseudo_const.h>
#include <lexbor/css/selectors/selector.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <unordered_map>

namespace orvaneui::detail {
namespace {

// The view borrows lexbor's buffer, so it must not outlive the stylesheet that owns the selector.
// A null buffer gives an empty view.
std::string_view str_view(const lexbor_str_t& s) {
    if (s.data == nullptr) return {};
    return {reinterpret_cast<const char*>(s.data), s.length};
}

// Pseudo-classes whose match follows one of the element's attributes, so a
// change of that attribute restyles like an attribute selector's would.
bool pseudo_class_follows(const lxb_css_selector_t* sel, std::string_view name) {
    // The type test has to come first: u is a union, and u.pseudo holds nothing meaningful for an
    // id, class or attribute selector. Functional pseudo-classes have a type of their own and are
    // handled by nested_selectors.
    if (sel->type != LXB_CSS_SELECTOR_TYPE_PSEUDO_CLASS) return false;
    switch (sel->u.pseudo.type) {
    case LXB_CSS_SELECTOR_PSEUDO_CLASS_CHECKED:
    case LXB_CSS_SELECTOR_PSEUDO_CLASS_DEFAULT: return name == "checked";
    case LXB_CSS_SELECTOR_PSEUDO_CLASS_DISABLED:
    case LXB_CSS_SELECTOR_PSEUDO_CLASS_ENABLED: return name == "disabled";
    default: return false;
    }
}

// Looks at this one selector only; the deep walks below add the nested lists. id and class can
// each be tested in two spellings, #x or [id] and .x or [class], and both count. Only names are
// compared, so [data-x="1"] counts for a change of data-x to whatever value.
bool simple_references(const lxb_css_selector_t* sel, std::string_view name) {
    if (pseudo_class_follows(sel, name)) return true;
    const bool is_attr = sel->type == LXB_CSS_SELECTOR_TYPE_ATTRIBUTE;
    if (name == "id") return sel->type == LXB_CSS_SELECTOR_TYPE_ID || (is_attr && str_view(sel->name) == "id");
    if (name == "class") {
        return sel->type == LXB_CSS_SELECTOR_TYPE_CLASS || (is_attr && str_view(sel->name) == "class");
    }
    return is_attr && str_view(sel->name) == name;
}

// With these combinators a change on one element can alter the match of elements outside its
// subtree, so restyling the subtree alone would miss them.
bool is_sibling_combinator(lxb_css_selector_combinator_t c) {
    return c == LXB_CSS_SELECTOR_COMBINATOR_SIBLING || c == LXB_CSS_SELECTOR_COMBINATOR_FOLLOWING ||
           c == LXB_CSS_SELECTOR_COMBINATOR_CELL;
}

// Calls visit(complex selector) for each complex selector of each top-level
// style rule of every attached sheet until it answers true.
template <typename Visit>
bool any_complex_selector(const DocumentImpl& doc, Visit visit) {
    auto style_rule = [&](const lxb_css_rule_t* r) {
        for (const lxb_css_selector_list_t* list = lxb_css_rule_style(r)->selector; list != nullptr;
             list = list->next) {
            // The test for an empty list is what lets a visitor dereference list->first;
            // attribute_only_in_subject_compound does so without checking.
            if (list->first != nullptr && visit(list)) return true;
        }
        return false;
    };
    for (const lxb_css_stylesheet_t* sheet : doc.styles.stylesheets) {
        if (sheet == nullptr || sheet->root == nullptr) continue;
        const lxb_css_rule_t* root = sheet->root;
        // A sheet's root can be a lone style rule instead of a rule list. It is visited directly,
        // since casting it to a list would misread it.
        if (root->type == LXB_CSS_RULE_STYLE) {
            if (style_rule(root)) return true;
            continue;
        }
        if (root->type != LXB_CSS_RULE_LIST) continue;
        for (const lxb_css_rule_t* r = lxb_css_rule_list(root)->first; r != nullptr; r = r->next) {
            if (r->type == LXB_CSS_RULE_STYLE && style_rule(r)) return true;
        }
    }
    return false;
}

// Runs compute only on the first question for a name and stores false answers as well as true
// ones. The cached answer depends on the attached sheets, so it goes stale once their set changes.
// Several questions share one map, which is why some callers pass keys that no attribute name can
// spell.
template <typename Compute>
bool memoised(std::unordered_map<std::string, bool>& memo, std::string_view name, Compute compute) {
    std::string key(name);
    auto it = memo.find(key);
    if (it != memo.end()) return it->second;
    const bool answer = compute();
    memo.emplace(std::move(key), answer);
    return answer;
}

bool is_css_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

std::string_view trim_css_space(std::string_view s) {
    while (!s.empty() && is_css_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_css_space(s.back())) s.remove_suffix(1);
    return s;
}

// pointer-events is no row of the property table: the hit test reads it
// from the element's own style attribute, so it is block-local too.
constexpr std::string_view kPointerEvents = "pointer-events";

// Ignores ASCII case for pointer-events, so "Pointer-Events" in a style attribute is recognised
// too.
bool block_local_property(std::string_view name) {
    return detail::css_property_is_block_local(name) || ascii_iequal(name, kPointerEvents);
}

bool contains(const std::vector<std::string>& list, std::string_view token) {
    return std::find(list.begin(), list.end(), token) != list.end();
}

} // namespace

// Compares exactly, so the name has to come in lower case. The prefix test accepts "data-" itself,
// which is five characters long, but not "data".
bool attribute_affects_selectors(std::string_view name) {
    static constexpr std::array<std::string_view, 7> kFixed = {"id",     "class",   "type",    "role",
                                                               "hidden", "checked", "disabled"};
    if (std::find(kFixed.begin(), kFixed.end(), name) != kFixed.end()) return true;
    return name.size() >= 5 && (name.substr(0, 5) == "aria-" || name.substr(0, 5) == "data-");
}

namespace {

// The selector lists inside a functional pseudo-class (null for one that
// holds none); `known` turns false for a function this walk does not know.
const lxb_css_selector_list_t* nested_selectors(const lxb_css_selector_t* s, bool& known) {
    // Set on each call, so a caller may reuse its flag. A null result means "no lists" only while
    // known is true; callers have to test known before they trust the null.
    known = true;
    switch (s->u.pseudo.type) {
    case LXB_CSS_SELECTOR_PSEUDO_CLASS_FUNCTION_CURRENT:
    case LXB_CSS_SELECTOR_PSEUDO_CLASS_FUNCTION_HAS:
    case LXB_CSS_SELECTOR_PSEUDO_CLASS_FUNCTION_IS:
    case LXB_CSS_SELECTOR_PSEUDO_CLASS_FUNCTION_NOT:
    case LXB_CSS_SELECTOR_PSEUDO_CLASS_FUNCTION_WHERE:
        // The data pointer is untyped, and its real type follows from the function. A function may
        // join this group only if lexbor stores a selector list for it.
        return static_cast<const lxb_css_selector_list_t*>(s->u.pseudo.data);
    case LXB_CSS_SELECTOR_PSEUDO_CLASS_FUNCTION_NTH_CHILD:
    case LXB_CSS_SELECTOR_PSEUDO_CLASS_FUNCTION_NTH_LAST_CHILD: {
        // Here the data is an An+B record, and the list is its optional "of" part: :nth-child(2n
        // of .x) yields the list with .x, :nth-child(2n) yields null.
        const auto* anb = static_cast<const lxb_css_selector_anb_of_t*>(s->u.pseudo.data);
        return anb != nullptr ? anb->of : nullptr;
    }
    case LXB_CSS_SELECTOR_PSEUDO_CLASS_FUNCTION_DIR:
    case LXB_CSS_SELECTOR_PSEUDO_CLASS_FUNCTION_LANG:
    case LXB_CSS_SELECTOR_PSEUDO_CLASS_FUNCTION_LEXBOR_CONTAINS:
    case LXB_CSS_SELECTOR_PSEUDO_CLASS_FUNCTION_NTH_COL:
    case LXB_CSS_SELECTOR_PSEUDO_CLASS_FUNCTION_NTH_LAST_COL:
    case LXB_CSS_SELECTOR_PSEUDO_CLASS_FUNCTION_NTH_LAST_OF_TYPE:
    case LXB_CSS_SELECTOR_PSEUDO_CLASS_FUNCTION_NTH_OF_TYPE:
        return nullptr;
    default:
        known = false;
        return nullptr;
    }
}

// Whether `test` holds for a simple selector of the complex selector,
// looking into the selector lists of functional pseudo-classes (an unknown
// function counts as a hit). Nesting deeper than 32 counts as a hit too.
template <typename Test>
bool any_simple_deep(const lxb_css_selector_list_t* list, Test test, int depth = 0) {
    // Bounds the recursion, so that deeply nested selectors cannot exhaust the stack. Giving up
    // with true costs extra restyling at worst, where false could leave a stale match.
    if (depth > 32) return true;
    for (const lxb_css_selector_t* s = list->first; s != nullptr; s = s->next) {
        // The functional pseudo-class itself is handed to the test before its lists are entered.
        // sheets_have_relational_selectors depends on this to see :has.
        if (test(s)) return true;
        if (s->type != LXB_CSS_SELECTOR_TYPE_PSEUDO_CLASS_FUNCTION) continue;
        bool known = true;
        const lxb_css_selector_list_t* nested = nested_selectors(s, known);
        if (!known) return true;
        for (; nested != nullptr; nested = nested->next) {
            if (any_simple_deep(nested, test, depth + 1)) return true;
        }
    }
    return false;
}

// Whether the complex selector tests the attribute, in its own compounds or
// in the lists of its functional pseudo-classes (:not, :is, ...).
bool list_references(const lxb_css_selector_list_t* list, std::string_view name) {
    return any_simple_deep(list, [&](const lxb_css_selector_t* s) { return simple_references(s, name); });
}

// Whether the simple selector, or a list nested in it, tests the attribute.
bool simple_deep_references(const lxb_css_selector_t* s, std::string_view name) {
    // The counterpart of list_references for a single selector, so that a caller can tell in which
    // compound the attribute is tested. For :not([hidden]) the first test fails, and the walk into
    // the list finds "hidden".
    if (simple_references(s, name)) return true;
    if (s->type != LXB_CSS_SELECTOR_TYPE_PSEUDO_CLASS_FUNCTION) return false;
    bool known = true;
    const lxb_css_selector_list_t* nested = nested_selectors(s, known);
    if (!known) return true;
    for (; nested != nullptr; nested = nested->next) {
        if (nested->first != nullptr && list_references(nested, name)) return true;
    }
    return false;
}

// Whether a list nested in the simple selector, at any depth, joins two
// compounds: then what it tests can lie on another element.
bool nested_lists_combine(const lxb_css_selector_t* s, int depth = 0) {
    if (s->type != LXB_CSS_SELECTOR_TYPE_PSEUDO_CLASS_FUNCTION) return false;
    bool known = true;
    const lxb_css_selector_list_t* nested = nested_selectors(s, known);
    // The answer true makes the caller assume that another element is involved, the careful choice
    // when the lists cannot be read or nest too deep.
    if (!known || depth > 32) return true;
    for (; nested != nullptr; nested = nested->next) {
        if (nested->first == nullptr) continue;
        for (const lxb_css_selector_t* n = nested->first; n != nullptr; n = n->next) {
            // A first selector's own combinator is the descendant default
            // unless it is relative (:has(> x)).
            const bool joins = n != nested->first ? n->combinator != LXB_CSS_SELECTOR_COMBINATOR_CLOSE
                                                  : n->combinator != LXB_CSS_SELECTOR_COMBINATOR_DESCENDANT &&
                                                        n->combinator != LXB_CSS_SELECTOR_COMBINATOR_CLOSE;
            // Each selector carries the combinator that joins it to the one before. In :is(.a [x])
            // the [x] has the descendant combinator, so it joins; in :is(.a.b) the .b has "close"
            // and belongs to the same compound, so it does not.
            if (joins) return true;
            if (nested_lists_combine(n, depth + 1)) return true;
        }
    }
    return false;
}

// Whether a sibling combinator joins two compounds of the complex selector
// or of a list nested in it.
bool has_sibling_combinator_deep(const lxb_css_selector_list_t* list, int depth = 0) {
    if (depth > 32) return true;
    for (const lxb_css_selector_t* s = list->first; s != nullptr; s = s->next) {
        // The first selector is tested as well, since a relative list such as :has(+ .x) carries
        // its sibling combinator there.
        if (is_sibling_combinator(s->combinator)) return true;
        if (s->type != LXB_CSS_SELECTOR_TYPE_PSEUDO_CLASS_FUNCTION) continue;
        bool known = true;
        const lxb_css_selector_list_t* nested = nested_selectors(s, known);
        if (!known) return true;
        for (; nested != nullptr; nested = nested->next) {
            if (nested->first != nullptr && has_sibling_combinator_deep(nested, depth + 1)) return true;
        }
    }
    return false;
}

// Whether some selector names the class token. Memoised beside the
// attribute names under ".token", which no attribute name can spell.
bool class_token_referenced(DocumentImpl& doc, std::string_view token) {
    // The key keeps the token's case though the comparison ignores it: "Foo" and "foo" take two
    // entries with the same answer.
    std::string key = ".";
    key.append(token);
    return memoised(doc.styles.attr_referenced_memo, key, [&] {
        return any_complex_selector(doc, [&](const lxb_css_selector_list_t* list) {
            return any_simple_deep(list, [&](const lxb_css_selector_t* s) {
                return s->type == LXB_CSS_SELECTOR_TYPE_CLASS && ascii_iequal(str_view(s->name), token);
            });
        });
    });
}

// Whether some selector tests the class attribute as an attribute ([class],
// [class~=x], ...), which any change of its text may flip. Memoised under
// "[class".
bool class_attribute_selector_present(DocumentImpl& doc) {
    return memoised(doc.styles.attr_referenced_memo, "[class", [&] {
        return any_complex_selector(doc, [&](const lxb_css_selector_list_t* list) {
            return any_simple_deep(list, [](const lxb_css_selector_t* s) {
                return s->type == LXB_CSS_SELECTOR_TYPE_ATTRIBUTE && ascii_iequal(str_view(s->name), "class");
            });
        });
    });
}

// Calls visit(token) for each whitespace-separated token of `value`.
template <typename Visit>
bool any_token(std::string_view value, Visit visit) {
    std::size_t i = 0;
    while (i < value.size()) {
        while (i < value.size() && is_css_space(value[i])) ++i;
        const std::size_t start = i;
        while (i < value.size() && !is_css_space(value[i])) ++i;
        // The length test drops the empty token that trailing whitespace would leave: "a  b "
        // visits "a" and "b" only.
        if (i > start && visit(value.substr(start, i - start))) return true;
    }
    return false;
}

// Compares exact case, so a change from "Foo" to "foo" counts as one token removed and another
// added.
bool has_token(std::string_view value, std::string_view token) {
    return any_token(value, [&](std::string_view t) { return t == token; });
}

} // namespace

bool attribute_referenced_by_sheets(DocumentImpl& doc, std::string_view name) {
    return memoised(doc.styles.attr_referenced_memo, name, [&] {
        return any_complex_selector(doc, [&](const lxb_css_selector_list_t* list) {
            return list_references(list, name);
        });
    });
}

// Tests the tokens that only one of the two values has. From "a b" to "b c" it asks about "a" and
// "c" and skips "b"; a mere reordering or a repeated token asks about nothing.
bool class_change_referenced_by_sheets(DocumentImpl& doc, std::string_view old_value, std::string_view new_value) {
    // Has to precede the token comparison: a selector such as [class="a b"] reads the whole text,
    // so it can flip even when the set of tokens stays equal.
    if (class_attribute_selector_present(doc)) return true;
    auto changed_and_named = [&](std::string_view other) {
        return [&doc, other](std::string_view token) {
            return !has_token(other, token) && class_token_referenced(doc, token);
        };
    };
    return any_token(old_value, changed_and_named(new_value)) || any_token(new_value, changed_and_named(old_value));
}

bool sheets_have_relational_selectors(DocumentImpl& doc) {
    // "[" starts no attribute name, so the key cannot clash.
    return memoised(doc.styles.attr_referenced_memo, "[:has", [&] {
        return any_complex_selector(doc, [&](const lxb_css_selector_list_t* list) {
            return any_simple_deep(list, [](const lxb_css_selector_t* s) {
                return s->type == LXB_CSS_SELECTOR_TYPE_PSEUDO_CLASS_FUNCTION &&
                       s->u.pseudo.type == LXB_CSS_SELECTOR_PSEUDO_CLASS_FUNCTION_HAS;
            });
        });
    });
}

bool attribute_has_no_sibling_selectors(DocumentImpl& doc, std::string_view name) {
    return memoised(doc.styles.attr_sibling_free_memo, name, [&] {
        return !any_complex_selector(doc, [&](const lxb_css_selector_list_t* list) {
            return has_sibling_combinator_deep(list) && list_references(list, name);
        });
    });
}

// The subject is the compound that the styled element itself has to match. When the attribute is
// tested only there, its change cannot alter the match of a descendant or sibling.
bool attribute_only_in_subject_compound(DocumentImpl& doc, std::string_view name) {
    return memoised(doc.styles.attr_subject_only_memo, name, [&] {
        return !any_complex_selector(doc, [&](const lxb_css_selector_list_t* list) {
            // The subject starts at the last non-first selector joined by
            // anything but "close".
            const lxb_css_selector_t* subject = list->first;
            // For ".a .b.c" the subject moves to .b, joined by a descendant combinator, and stays
            // there, since .c is joined by "close". The loop below then checks .a alone. A
            // selector with one compound keeps its first selector as the subject, and that loop
            // runs zero times.
            for (const lxb_css_selector_t* s = list->first->next; s != nullptr; s = s->next) {
                if (s->combinator != LXB_CSS_SELECTOR_COMBINATOR_CLOSE) subject = s;
            }
            for (const lxb_css_selector_t* s = list->first; s != subject; s = s->next) {
                if (simple_deep_references(s, name)) return true;
            }
            // In the subject's compound, a nested list that joins compounds
            // (:is(.a [x]), say) tests another element too.
            for (const lxb_css_selector_t* s = subject; s != nullptr; s = s->next) {
                if (nested_lists_combine(s) && simple_deep_references(s, name)) return true;
            }
            return false;
        });
    });
}

// Splits at each semicolon, even one inside quotes or parentheses. The extra pieces this makes can
// only turn the answer to false, since each real property name is still checked. An empty text
// gives true.
bool style_change_is_block_local(std::string_view style) {
    std::size_t start = 0;
    // The bound includes size() because substr accepts a start equal to the length. For
    // "color:red;" the last round takes the empty piece at 10, skips it, and moves start to 11,
    // which ends the loop.
    while (start <= style.size()) {
        std::size_t end = style.find(';', start);
        if (end == std::string_view::npos) end = style.size();
        const std::string_view piece = style.substr(start, end - start);
        start = end + 1;
        const std::size_t colon = piece.find(':');
        const std::string_view name = trim_css_space(piece.substr(0, colon));
        // Comes before the colon test, so that blank pieces, such as the one after a final
        // semicolon, are skipped and do not count as malformed.
        if (name.empty()) continue;
        // Text without a colon names no property that could be looked up, so the change is not
        // taken for a local one.
        if (colon == std::string_view::npos) return false;
        if (!block_local_property(name)) return false;
    }
    return true;
}

// For a class change only the tokens in changed_classes count, so a part naming a class the
// element kept is no reference. changed_classes is read for "class" alone; other names match by
// name, whatever value the part asks for.
bool compound_references_attribute(const std::vector<CompoundSelector::Part>& parts, std::string_view name,
                                   const std::vector<std::string>& changed_classes) {
    using Kind = CompoundSelector::Part::Kind;
    for (const CompoundSelector::Part& p : parts) {
        if (name == "class") {
            if (p.kind == Kind::Class && contains(changed_classes, p.name)) return true;
            if (p.kind == Kind::Attribute && p.name == "class") return true;
        } else if (name == "id") {
            if (p.kind == Kind::Id) return true;
            if (p.kind == Kind::Attribute && p.name == "id") return true;
        } else if (p.kind == Kind::Attribute && p.name == name) {
            return true;
        }
    }
    return false;
}

// Asks whether the element could match before or after the change, so parts that test the changed
// attribute are passed over and the rest are read from the live element. For div.open[role=tab]
// and the name "class", a div with role "tab" matches whether or not it has "open". A null element
// matches nothing.
bool compound_matches_element_ignoring(lxb_dom_element_t* element, const CompoundSelector& compound,
                                       std::string_view name) {
    using Kind = CompoundSelector::Part::Kind;
    if (element == nullptr) return false;
    const std::string tag = tag_name(element);
    const std::string id = attr_string(element, "id");
    const std::vector<std::string> classes = split_classes(attr_view(element, "class"));
    for (const CompoundSelector::Part& p : compound.parts) {
        switch (p.kind) {
        case Kind::Tag:
            if (p.name != tag) return false;
            break;
        case Kind::Class:
            if (name != "class" && !contains(classes, p.name)) return false;
            break;
        case Kind::Id:
            if (name != "id" && p.name != id) return false;
            break;
        case Kind::Attribute:
            if (p.name == name) break;
            if (!has_attr(element, p.name)) return false;
            if (p.has_value && attr_view(element, p.name) != p.value) return false;
            break;
        }
    }
    return true;
}

// The two values are read only for "class", where they yield the tokens that came or went; for
// other names a part that tests the attribute is enough.
bool attribute_change_hits_generated_content(DocumentImpl& doc, std::string_view name,
                                             lxb_dom_element_t* element, std::string_view old_value,
                                             std::string_view new_value) {
    std::vector<std::string> changed;
    if (name == "class") {
        const std::vector<std::string> old_tokens = split_classes(old_value);
        const std::vector<std::string> new_tokens = split_classes(new_value);
        for (const std::string& t : old_tokens) {
            if (!contains(new_tokens, t)) changed.push_back(t);
        }
        for (const std::string& t : new_tokens) {
            if (!contains(old_tokens, t)) changed.push_back(t);
        }
        if (changed.empty()) return false;
    }
    // Both halves are needed: the compound has to test what changed, and the element has to fit
    // the rest of it. A compound without parts references nothing, so it is no hit.
    auto hits = [&](const CompoundSelector& c) {
        return compound_references_attribute(c.parts, name, changed) &&
               compound_matches_element_ignoring(element, c, name);
    };
    // Each compound of a rule is tried on the element by itself, without checking that the rule's
    // other compounds match around it. The answer can therefore be true for a rule that applies
    // nowhere near the element, which costs only extra work.
    for (const GeneratedContentRule& rule : doc.styles.generated_content_rules) {
        if (hits(rule.subject)) return true;
        if (rule.has_sibling && hits(rule.sibling)) return true;
        for (const CompoundSelector& c : rule.ancestors) {
            if (hits(c)) return true;
        }
    }
    return false;
}

} // namespace orvaneui::detail
