// The retained view builder's View. For now only the answer the document
// gives it about virtual scrolling.
#pragma once

#include <cstdint>

namespace orvaneui {

class View {
public:
    // Where a named virtual list stands: its scroll offset and the extent
    // along the asked axis.
    struct ScrollGeometry {
        std::int64_t offset = 0;
        double extent = 0.0;
        bool found = false;
    };
};

} // namespace orvaneui
