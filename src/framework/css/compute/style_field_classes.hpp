// What the cascade and restyle need to know about each style-record field:
// whether an element inherits it and whether a change of it needs layout.
// The classes come from tools/css_property_names.py, which takes them from
// the property table's columns (or from the field itself where no property
// sets it), so a new property or field cannot be forgotten in either list.
//
// Invariant: style_field_classes.inc lists every field of ComputedStyle and
// AnimatedStyle; the counts below fail the build when a field is added to a
// record without being classified there.
#pragma once

#include "css/compute/animated_style.hpp"
#include "css/compute/computed_style.hpp"
#include "css/compute/style_field_classes.inc"

#include <cstddef>
#include <utility>

namespace orvaneui::detail {

namespace style_field_count {

// Converts to any field type, so T{AnyField{}, ...} compiles exactly while
// the list is no longer than T's fields.
struct AnyField {
    template <class T>
    constexpr operator T() const noexcept {
        return T{};
    }
};

template <class T, std::size_t... I>
constexpr bool takes(std::index_sequence<I...>) {
    return requires { T{(void(I), AnyField{})...}; };
}

template <class T, std::size_t N = 0>
consteval std::size_t of() {
    if constexpr (takes<T>(std::make_index_sequence<N + 1>{})) {
        return of<T, N + 1>();
    } else {
        return N;
    }
}

#define ORV_STYLE_FIELD_ONE(field, inherited, layout) +1
constexpr std::size_t kComputedListed = 0 ORV_COMPUTED_STYLE_FIELDS(ORV_STYLE_FIELD_ONE);
constexpr std::size_t kAnimatedListed = 0 ORV_ANIMATED_STYLE_FIELDS(ORV_STYLE_FIELD_ONE);
#undef ORV_STYLE_FIELD_ONE

} // namespace style_field_count

static_assert(style_field_count::of<ComputedStyle>() == style_field_count::kComputedListed,
              "a ComputedStyle field is not classified: add it to COMPUTED_FIELDS in "
              "tools/css_property_names.py and run it");
static_assert(style_field_count::of<AnimatedStyle>() == style_field_count::kAnimatedListed,
              "an AnimatedStyle field is not classified: add it to ANIMATED_FIELDS in "
              "tools/css_property_names.py and run it");

// The defaults of an element nothing applied to, with the inherited fields
// taken from `parent`.
inline ComputedStyle inherited_part(const ComputedStyle& parent) {
    ComputedStyle c;
#define ORV_STYLE_FIELD_INHERIT(field, inherited, layout)                                                    \
    if constexpr (inherited != 0) c.field = parent.field;
    ORV_COMPUTED_STYLE_FIELDS(ORV_STYLE_FIELD_INHERIT)
    return c;
}

inline AnimatedStyle inherited_part(const AnimatedStyle& parent) {
    AnimatedStyle c;
    ORV_ANIMATED_STYLE_FIELDS(ORV_STYLE_FIELD_INHERIT)
#undef ORV_STYLE_FIELD_INHERIT
    return c;
}

// Whether inherited_part of `a` and of `b` differ, field by field as their
// == compares (a NaN differs), without building either.
inline bool inherited_fields_differ(const ComputedStyle& a, const ComputedStyle& b) {
#define ORV_STYLE_FIELD_INHERITED_DIFFERS(field, inherited, layout) || (inherited != 0 && !(a.field == b.field))
    return false ORV_COMPUTED_STYLE_FIELDS(ORV_STYLE_FIELD_INHERITED_DIFFERS);
}

inline bool inherited_fields_differ(const AnimatedStyle& a, const AnimatedStyle& b) {
    return false ORV_ANIMATED_STYLE_FIELDS(ORV_STYLE_FIELD_INHERITED_DIFFERS);
#undef ORV_STYLE_FIELD_INHERITED_DIFFERS
}

// Whether a field that can move or resize boxes differs.
inline bool layout_fields_differ(const ComputedStyle& a, const ComputedStyle& b) {
#define ORV_STYLE_FIELD_DIFFERS(field, inherited, layout) || (layout != 0 && a.field != b.field)
    return false ORV_COMPUTED_STYLE_FIELDS(ORV_STYLE_FIELD_DIFFERS);
#undef ORV_STYLE_FIELD_DIFFERS
}

// Whether a field that changes only how a box is drawn differs (the fields
// layout_fields_differ leaves out).
inline bool paint_fields_differ(const ComputedStyle& a, const ComputedStyle& b) {
#define ORV_STYLE_FIELD_PAINT_DIFFERS(field, inherited, layout) || (layout == 0 && a.field != b.field)
    return false ORV_COMPUTED_STYLE_FIELDS(ORV_STYLE_FIELD_PAINT_DIFFERS);
#undef ORV_STYLE_FIELD_PAINT_DIFFERS
}

} // namespace orvaneui::detail
