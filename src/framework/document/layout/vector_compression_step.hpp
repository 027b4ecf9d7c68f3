// The layout step in which vector-field compression may change the DOM and
// ask for one more run. Compression lives in the interaction layer above
// layout, which installs it here; until then the step changes nothing.
#pragma once

#include "css/compute/computed_style.hpp"

#include <span>
#include <vector>

namespace orvaneui::detail {

struct DocumentImpl;

// True when the DOM changed and the document must be laid out again.
using VectorCompressionStep = bool (*)(DocumentImpl& doc, const std::vector<std::vector<int>>& children,
                                       std::span<const ComputedStyle> styles);

// Installs the step for every document (null removes it). Call on the UI
// thread before documents are laid out.
void set_vector_compression_step(VectorCompressionStep step);

// Runs the installed step; false when none is installed.
bool update_tvr_vec_compression(DocumentImpl& doc, const std::vector<std::vector<int>>& children,
                                std::span<const ComputedStyle> styles);

} // namespace orvaneui::detail
