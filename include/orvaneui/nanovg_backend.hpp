// NanoVG drawing through the framework's GPU layer. Every NanoVG flush becomes
// draws in the GPU pass that is open at that moment, so the target needs a
// stencil buffer (non-convex fills and stencil strokes use it).
#pragma once

#include <cstdint>

struct NVGcontext;

// Create flags (the values of NanoVG's own GL backends).
constexpr int NVSG_ANTIALIAS = 1 << 0;
constexpr int NVSG_STENCIL_STROKES = 1 << 1;

// Image flag of nvsgCreateImageFromHandle: NanoVG never destroys the GPU image.
constexpr int NVSG_IMAGE_NODELETE = 0x10000;

// flags: NanoVG's create flags; 1 antialiasing, 2 stencil strokes, the rest
// ignored. Null when the GPU objects the backend draws with cannot be made.
NVGcontext* nvgCreateSokol(int flags);
// Deletes the context and every GPU object of the backend; null does nothing.
void nvgDeleteSokol(NVGcontext* ctx);
// Wraps a GPU-layer image (and optionally its sampler, 0 for the backend's
// linear clamped one) as an RGBA NanoVG image. Deleting the NanoVG image
// destroys the wrapper's view and the given sampler, and the image too unless
// NVSG_IMAGE_NODELETE is set. Returns 0 when no record could be made.
int nvsgCreateImageFromHandle(NVGcontext* ctx, std::uint32_t image, std::uint32_t sampler, int width, int height,
                              int flags);
// Clears a rectangle of the pass (pixels, origin top left; colour
// transparent, depth 1, stencil 0) in order with the frame's draws, so that
// many small areas are redrawn in one flush. The frame's later draws are
// scissored to it, and the scissor stays set in the pass after the flush.
void nvsgClearRect(NVGcontext* ctx, int x, int y, int width, int height);
// The GPU-layer image behind a NanoVG image id; 0 for an unknown id.
std::uint32_t nvsgImageHandle(NVGcontext* ctx, int image);
