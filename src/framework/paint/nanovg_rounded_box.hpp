// A rounded box drawn from its distance field: the paint the NanoVG painter
// gives a rounded fill, a ring of one width or a level or upright two-colour
// gradient in a rounded box, and how the backend knows it. Its coverage and
// colour come from each pixel's centre in the box's own frame, never from
// tessellated curves in page coordinates, so a box moved by whole device
// pixels draws the same pixels moved.
#pragma once

#include <nanovg.h>

namespace orvaneui::detail {

// The box (x, y, w, h) with corners of `radius` and a hole inset by `hole`
// (0: none), its colour going from `from` to `to` along (ux, uy), one of the
// four axis directions (equal colours: one colour). The paint's frame is the
// box's, turned so that its y axis runs along the direction; its matrix
// holds only 0 and +-1 besides the centre, so that its inverse is exact.
// NanoVG clamps a box gradient's feather to at least 1, so a negative one
// never comes from its API: here it marks a rounded box, -1 - feather being
// its hole.
inline NVGpaint rounded_box_paint(float x, float y, float w, float h, float radius, float hole, NVGcolor from,
                                  NVGcolor to, float ux, float uy) {
    NVGpaint paint{};
    const float xform[6] = {uy, -ux, ux, uy, x + w * 0.5f, y + h * 0.5f};
    for (int i = 0; i < 6; ++i) paint.xform[i] = xform[i];
    paint.extent[0] = ux != 0 ? h * 0.5f : w * 0.5f;
    paint.extent[1] = ux != 0 ? w * 0.5f : h * 0.5f;
    paint.radius = radius;
    paint.feather = -1.0f - hole;
    paint.innerColor = from;
    paint.outerColor = to;
    paint.image = 0;
    return paint;
}

// The hole's inset of a rounded box paint; below zero for any other paint.
inline float rounded_box_hole(const NVGpaint& paint) {
    return paint.image == 0 && paint.feather < 0.0f ? -1.0f - paint.feather : -1.0f;
}

} // namespace orvaneui::detail
