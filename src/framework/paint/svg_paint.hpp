// Inline SVG: the svg children of a block's element drawn into its box as
// filled and stroked paths. Shapes path, rect, circle, ellipse, line,
// polyline, polygon; containers g, a and nested svg; presentation attributes
// fill, stroke, opacity, fill-opacity, stroke-opacity, stroke-width,
// stroke-linecap, stroke-linejoin, transform; linear and radial gradients by
// url(#id). Nothing else is drawn, and malformed input draws what it can.
#pragma once

#include "css/compute/animated_style.hpp"
#include "css/compute/computed_style.hpp"
#include "orvaneui/painter.hpp"
#include "orvaneui/types.hpp"

#include <lexbor/dom/interfaces/element.h>

#include <cstddef>
#include <optional>
#include <string_view>

namespace orvaneui {

struct Block;

namespace detail {

struct DocumentImpl;
struct SvgPath;
struct SvgMatrix;

// Every direct child named exactly "svg", in document order, stretched from
// its viewBox (else the rectangle itself) to the rectangle. An svg whose
// viewBox has no positive width and height is not drawn. Colours resolve
// against the block's style (currentColor, var()).
void paint_direct_child_svgs(DocumentImpl& doc, const Block& block, const Rect& rect, const ComputedStyle& computed,
                             const AnimatedStyle& animated, Painter& painter, lxb_dom_element_t* element);

// Shapes whose local paths the document keeps.
std::size_t cached_svg_shapes(const DocumentImpl& doc);

// An attribute as a number: `fallback` when absent, empty or not a number; a
// '%' right after the number divides it by 100.
double svg_number_attr(lxb_dom_element_t* element, std::string_view name, double fallback);

} // namespace detail
} // namespace orvaneui
