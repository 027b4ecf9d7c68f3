// Where a named virtual list stands, as the document answers it and a view
// builder's scroll provider hands it on (View::ScrollGeometry).
#pragma once

#include <cstdint>

namespace orvaneui {

// A named virtual list's scroll offset and its extent along the asked axis;
// found false when no list has the name.
struct ScrollGeometry {
    std::int64_t offset = 0;
    double extent = 0.0;
    bool found = false;
};

} // namespace orvaneui
