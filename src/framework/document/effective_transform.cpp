#include "document/effective_transform.hpp"

#include "document/document_impl.hpp"

#include <cmath>
#include <cstddef>

namespace orvaneui::detail {
namespace {

// outer applied after inner.
Transform2D compose(const Transform2D& outer, const Transform2D& inner) {
    return {outer.a * inner.a + outer.c * inner.b,
            outer.b * inner.a + outer.d * inner.b,
            outer.a * inner.c + outer.c * inner.d,
            outer.b * inner.c + outer.d * inner.d,
            outer.a * inner.e + outer.c * inner.f + outer.e,
            outer.b * inner.e + outer.d * inner.f + outer.f};
}

// Translation, then rotation and scale about the origin, all within the box.
Transform2D own_transform(const AnimatedStyle& s, const Rect& box) {
    const float w = float(box.w);
    const float h = float(box.h);
    const float tx = s.translate_x + s.translate_x_percent * w / 100.0f;
    const float ty = s.translate_y + s.translate_y_percent * h / 100.0f;
    if (s.rotate == 0 && s.scale_x == 1 && s.scale_y == 1) return {1, 0, 0, 1, tx, ty};
    const float ox = float(box.x) + s.origin_x + s.origin_x_percent * w / 100.0f;
    const float oy = float(box.y) + s.origin_y + s.origin_y_percent * h / 100.0f;
    const float cs = std::cos(s.rotate);
    const float sn = std::sin(s.rotate);
    // T(t) * T(o) * R * S * T(-o)
    Transform2D rs{cs * s.scale_x, sn * s.scale_x, -sn * s.scale_y, cs * s.scale_y, 0, 0};
    rs.e = ox - (rs.a * ox + rs.c * oy) + tx;
    rs.f = oy - (rs.b * ox + rs.d * oy) + ty;
    return rs;
}

} // namespace

Transform2D effective_transform_for(const DocumentImpl& doc, int block) {
    Transform2D m;
    const int n = int(doc.blocks.size());
    for (int i = block; i >= 0 && i < n; i = doc.blocks[std::size_t(i)].parent) {
        const Block& b = doc.blocks[std::size_t(i)];
        m = compose(own_transform(doc.style_store.animated(b.element), b.rect), m);
    }
    return m;
}

} // namespace orvaneui::detail
