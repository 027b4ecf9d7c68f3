// The drawing interface documents paint through. Only the font registration
// that stylesheets need is declared so far.
#pragma once

#include <string_view>

namespace orvaneui {

class Painter {
public:
    virtual ~Painter() = default;

    // Makes the font in `data` known for the family, weight and italic flag.
    // True when the painter now has such a face (also when it had it before),
    // false when the data cannot be used.
    virtual bool register_font_face(std::string_view family, int weight, bool italic, std::string_view data) = 0;
};

} // namespace orvaneui
