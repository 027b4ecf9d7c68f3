// The frame-telemetry record as a new Python dict, keys in the order of a
// telemetry.frame JSON line: "v", "frame", "t_ms", "gap_ms", "cb_ms",
// "skipped", "fb" (a tuple), "dpi", then the nested dicts "stage_us", "ops"
// (with "dirty_pct" a float, hundredths of a percent over 100), "flags"
// (bools) and "mem".
#pragma once

#include "orvaneui/telemetry.hpp"

#include <pybind11/pybind11.h>

namespace orvaneui::python {

pybind11::dict telemetry_dict(const FrameTelemetry& t);

} // namespace orvaneui::python
