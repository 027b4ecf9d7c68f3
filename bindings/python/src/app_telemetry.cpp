// The frame-telemetry dict; nested dicts are complete before they go in.
#include "app_telemetry.hpp"

namespace py = pybind11;

namespace orvaneui::python {

namespace {

// Turns one FrameTelemetry record into Python dicts: the helpers each build one nested group, and
// telemetry_dict sets the plain fields and then adds the groups. Every value is converted on the
// spot, so the result is a snapshot detached from the record, and the caller must hold the
// interpreter lock. Python dicts keep insertion order, so the order of the assignments is the
// order of the keys.
py::dict stage_dict(const FrameTelemetry& t) {
    py::dict d;
    d["prep"] = t.prep_us;
    d["layout"] = t.layout_us;
    d["dl"] = t.dl_us;
    d["rast"] = t.rast_us;
    d["comp"] = t.comp_us;
    return d;
}

py::dict ops_dict(const FrameTelemetry& t) {
    py::dict d;
    d["cached"] = t.ops_cached;
    d["culled"] = t.ops_culled;
    d["changed"] = t.ops_changed;
    d["rects"] = t.ops_rects;
    // For example, 1234 becomes 12.34.
    d["dirty_pct"] = double(t.dirty_pct_x100) / 100.0;
    return d;
}

py::dict flags_dict(const FrameTelemetry& t) {
    py::dict d;
    // The comparison makes Python see True or False, not a number.
    d["rec"] = t.rec != 0;
    d["dl"] = t.dl != 0;
    d["rast"] = t.rast != 0;
    d["partial"] = t.partial != 0;
    d["direct"] = t.direct != 0;
    d["reused"] = t.reused != 0;
    d["anim"] = t.anim != 0;
    return d;
}

py::dict mem_dict(const FrameTelemetry& t) {
    py::dict d;
    d["live"] = t.mem_live;
    d["blocks"] = t.mem_blocks;
    d["allocs"] = t.mem_allocs;
    d["frees"] = t.mem_frees;
    return d;
}

} // namespace

py::dict telemetry_dict(const FrameTelemetry& t) {
    py::dict d;
    d["v"] = t.v;
    d["frame"] = t.frame;
    d["t_ms"] = t.t_ms;
    d["gap_ms"] = t.gap_ms;
    d["cb_ms"] = t.cb_ms;
    d["skipped"] = t.skipped;
    // Width first, then height.
    d["fb"] = py::make_tuple(t.fb_w, t.fb_h);
    d["dpi"] = double(t.dpi);
    d["stage_us"] = stage_dict(t);
    d["ops"] = ops_dict(t);
    d["flags"] = flags_dict(t);
    d["mem"] = mem_dict(t);
    return d;
}

} // namespace orvaneui::python
