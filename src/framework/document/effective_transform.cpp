#include "document/effective_transform.hpp"

#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/document_impl.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvaneui {

Transform2D local_transform_for(const detail::AnimatedStyle& s, const RectF& box) {
    if (!detail::has_local_transform(s)) return {};
    const float ox = box.x + s.origin_x + s.origin_x_percent * box.w * 0.01f;
    const float oy = box.y + s.origin_y + s.origin_y_percent * box.h * 0.01f;
    const float tx = s.translate_x + s.translate_x_percent * box.w * 0.01f;
    const float ty = s.translate_y + s.translate_y_percent * box.h * 0.01f;
    const float cs = std::cos(s.rotate);
    const float sn = std::sin(s.rotate);
    Transform2D m{cs * s.scale_x, sn * s.scale_x, -sn * s.scale_y, cs * s.scale_y, 0, 0};
    m.e = ox + tx - (m.a * ox + m.c * oy);
    m.f = oy + ty - (m.b * ox + m.d * oy);
    return m;
}

Transform2D effective_transform_for(const detail::DocumentImpl& doc, int block) {
    const int n = int(doc.blocks.size());
    if (block < 0 || block >= n) return {};
    // The chain from the block upwards; parents point backwards, anything
    // else ends it.
    constexpr std::size_t kFixedChain = 128;
    std::array<int, kFixedChain> nearest{};
    std::vector<int> further;
    const detail::StyleStore& store = doc.styles.style_store;
    // A chain without a transform of its own and without a dock gesture
    // moving a box composes to the identity: the common case is one light
    // look up the chain, without the scroll offsets composed below.
    if (!doc.extensions.any_record()) {
        // No slot in the document transforms its box: nothing to walk.
        if (store.transformed_slots() == 0) return {};
        bool any_local = false;
        for (int i = block; !any_local;) {
            any_local = detail::has_local_transform(store.animated(doc.blocks[std::size_t(i)].element));
            const int parent = doc.blocks[std::size_t(i)].parent;
            if (parent < 0 || parent >= i) break;
            i = parent;
        }
        if (!any_local) return {};
    }
    std::size_t length = 0;
    for (int i = block;;) {
        if (length < kFixedChain) {
            nearest[length] = i;
        } else {
            further.push_back(i);
        }
        ++length;
        const int parent = doc.blocks[std::size_t(i)].parent;
        if (parent < 0 || parent >= i) break;
        i = parent;
    }
    // The scroll offsets come down the chain with the transform: only the
    // outermost block walks up for its own.
    Transform2D m;
    int scroll = 0;
    int from_above = -1;
    auto extend = [&](int i) {
        const Block& b = doc.blocks[std::size_t(i)];
        scroll = from_above < 0 ? detail::scroll_offset_y_for(doc.blocks, store, i)
                                : detail::child_scroll_offset_y(doc.blocks, store, from_above, scroll, i);
        from_above = i;
        const bool local = detail::has_local_transform(store.animated(b.element));
        m = detail::extend_transform(doc, i, m, local ? float(scroll) : 0.0f);
    };
    for (auto it = further.rbegin(); it != further.rend(); ++it) extend(*it);
    for (std::size_t k = length < kFixedChain ? length : kFixedChain; k-- > 0;) extend(nearest[k]);
    return m;
}

namespace detail {

Transform2D compose_transforms(const Transform2D& m, const Transform2D& t) {
    return {m.a * t.a + m.c * t.b,
            m.b * t.a + m.d * t.b,
            m.a * t.c + m.c * t.d,
            m.b * t.c + m.d * t.d,
            m.a * t.e + m.c * t.f + m.e,
            m.b * t.e + m.d * t.f + m.f};
}

Transform2D translation_between(const Point& to, const Point& from) {
    return {1, 0, 0, 1, float(std::int64_t(to.x) - from.x), float(std::int64_t(to.y) - from.y)};
}

Transform2D extend_transform(const DocumentImpl& doc, int block, const Transform2D& outer, float scroll_y) {
    const Block& b = doc.blocks[std::size_t(block)];
    Transform2D m = outer;
    if (const lxb_dom_element_t* element = doc.styles.style_store.element_of(b.element)) {
        // A dock gesture moving the box.
        if (doc.extensions.any_record()) doc.extensions.displace(element, block, m);
    }
    RectF box = block_rectf(doc, std::size_t(block));
    box.y -= scroll_y;
    return compose_transforms(m, local_transform_for(doc.styles.style_store.animated(b.element), box));
}

std::vector<Transform2D> effective_transforms(const DocumentImpl& doc, const std::vector<int>& scroll) {
    std::vector<Transform2D> out(doc.blocks.size());
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        const int p = doc.blocks[i].parent;
        const Block& b = doc.blocks[i];
        // As the chain effective_transform_for follows: it ends at a parent
        // that does not point backwards.
        const Transform2D outer = p >= 0 && std::size_t(p) < i ? out[std::size_t(p)] : Transform2D{};
        const bool local = has_local_transform(doc.styles.style_store.animated(b.element));
        out[i] = extend_transform(doc, int(i), outer, local ? float(scroll[i]) : 0.0f);
    }
    return out;
}

} // namespace detail
} // namespace orvaneui
