// A 2D affine transform as the painter takes it and as elements are drawn.
#pragma once

namespace orvaneui {

// Maps (x, y) to (a*x + c*y + e, b*x + d*y + f).
struct Transform2D {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    // Exact comparison; a NaN anywhere makes it a non-identity.
    bool is_identity() const { return a == 1 && b == 0 && c == 0 && d == 1 && e == 0 && f == 0; }
};

} // namespace orvaneui
