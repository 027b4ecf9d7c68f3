// The per-block walk that hit testing and the hit index share.
#include "document/hit_inheritance.hpp"

#include "document/block_helpers.hpp"
#include "document/document_impl.hpp"
#include "document/effective_transform.hpp"

#include <algorithm>

namespace orvaneui::detail {

std::int64_t inherit_for_hit(const DocumentImpl& doc, std::size_t i, std::vector<HitInheritance>& chain,
                             bool displaced) {
    const Block& b = doc.blocks[i];
    const ComputedStyle& style = doc.styles.style_store.computed(b.element);
    const HitInheritance* up = (b.parent >= 0 && std::size_t(b.parent) < i) ? &chain[std::size_t(b.parent)] : nullptr;
    const bool fixed = style.position == ComputedStyle::Position::Fixed;
    const std::int64_t scroll = fixed || up == nullptr ? 0 : up->scroll_from_here;

    HitInheritance& own = chain[i];
    own.scroll_from_here = (overflow_scrolls(style.overflow) ? b.scroll_y : 0) + scroll;
    own.z_index = std::max<int>(up != nullptr ? up->z_index : 0, style.z_index);
    const bool local = has_local_transform(doc.styles.style_store.animated(b.element));
    own.transform = Transform2D{};
    if (displaced || local || (up != nullptr && !up->transform.is_identity())) {
        own.transform = extend_transform(doc, int(i), up != nullptr ? up->transform : Transform2D{},
                                         local ? float(scroll) : 0.0f);
    }
    return scroll;
}

} // namespace orvaneui::detail
