// A block's 2D transform in document coordinates, composed over the block
// and its ancestors from their animated translate, rotate and scale.
#pragma once

namespace orvaneui::detail {

struct DocumentImpl;

// Maps (x, y) to (a*x + c*y + e, b*x + d*y + f).
struct Transform2D {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    // Exact comparison; a NaN anywhere makes it a non-identity.
    bool is_identity() const { return a == 1 && b == 0 && c == 0 && d == 1 && e == 0 && f == 0; }
};

// Identity for an out-of-range index or when nothing transforms the block.
Transform2D effective_transform_for(const DocumentImpl& doc, int block);

} // namespace orvaneui::detail
