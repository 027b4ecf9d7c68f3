// The document's cascade engine: one element plus its parent's style in, the
// element's resolved style out.
#pragma once

#include "css/compute/resolved_style.hpp"

#include <lexbor/css/rule.h>
#include <lexbor/dom/interfaces/element.h>
#include <lexbor/html/interfaces/document.h>

#include <array>
#include <cstddef>
#include <memory>

namespace orvaneui::detail {

// Byte 0 is 1 once any value used a width-relative unit (vw, vi, vmin, vmax),
// byte 1 once any used a height-relative one (vh, vb, vmin, vmax).
using ViewportFlags = std::array<char, 2>;

class StyleResolver {
public:
    virtual ~StyleResolver() = default;

    // The element's style; `element` may be null, which gives the parent with
    // the non-inherited properties reset (and caches nothing). A cached
    // element ignores `parent`: callers clear the cache whenever an element's
    // rules, attributes, tree position or parent style may have changed.
    virtual ResolvedStyle resolve(lxb_dom_element_t* element, const ResolvedStyle& parent) = 0;
    // The same result, but a style not cached yet is not kept: for passes
    // that visit every element once (building the block list), where keeping
    // a copy of each style would only cost memory and time.
    virtual ResolvedStyle resolve_once(lxb_dom_element_t* element, const ResolvedStyle& parent) {
        return resolve(element, parent);
    }

    // Applies the list on top of `style`, in list order (may be null). Only
    // `style` changes; the cache is not touched.
    virtual void apply_declarations(const lxb_css_rule_declaration_list_t* list,
                                    ResolvedStyle& style) = 0;

    // Both drop every cached style; the element does not narrow it.
    virtual void invalidate_cache(lxb_dom_element_t* element) = 0;
    virtual void clear_cache() = 0;

    virtual ViewportFlags viewport_dependency() const = 0;

    // Stores the size without touching cache or flags; the caller decides
    // from viewport_dependency whether styles must be resolved again.
    virtual void set_viewport(int width, int height) = 0;
};

// Matching and rule order come from lexbor's style walk over the sheets
// attached to `document` (not owned); viewport sizes are CSS px.
std::unique_ptr<StyleResolver> make_lexbor_resolver(lxb_html_document_t* document,
                                                    int viewport_width, int viewport_height);

} // namespace orvaneui::detail
