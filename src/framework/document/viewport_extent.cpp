// The viewport size for placing things over the page.
#include "document/viewport_extent.hpp"

#include "document/document_impl.hpp"

#include <algorithm>

namespace orvaneui::detail {

int viewport_width_for_overlay(const DocumentImpl& doc) {
    return doc.viewport_width > 0 ? doc.viewport_width : std::max(laid_out_size(doc).width, 1);
}

int viewport_height_for_overlay(const DocumentImpl& doc) {
    return doc.viewport_height > 0 ? doc.viewport_height : std::max(laid_out_size(doc).height, 1);
}

} // namespace orvaneui::detail
