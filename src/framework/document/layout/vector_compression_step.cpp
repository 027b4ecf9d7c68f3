// The installed vector-field compression step.
#include "document/layout/vector_compression_step.hpp"

namespace orvaneui::detail {

namespace {
// One pointer serves every document in the process and has no lock, so a later install replaces
// the earlier one for documents already open as well.
VectorCompressionStep installed_step = nullptr;
}

void set_vector_compression_step(VectorCompressionStep step) { installed_step = step; }

bool update_tvr_vec_compression(DocumentImpl& doc, const std::vector<std::vector<int>>& children,
                                std::span<const ComputedStyle> styles) {
    return installed_step != nullptr && installed_step(doc, children, styles);
}

} // namespace orvaneui::detail
