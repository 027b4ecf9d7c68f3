// A colour field's value: hue in degrees, saturation and value from 0 to 1.
#pragma once

namespace orvaneui {

struct HsvColor {
    double h = 0.0;
    double s = 0.0;
    double v = 0.0;
};

} // namespace orvaneui
