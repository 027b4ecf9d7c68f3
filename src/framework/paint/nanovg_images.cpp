// Images of the NanoVG painter: files loaded once per path, RGBA images made,
// updated and deleted for the image registry, source rectangles, and external
// GPU textures wrapped for the frame that draws them.
#include "paint/nanovg_painter.hpp"

#include "paint/image_decode.hpp"

#include "orvaneui/image_handle.hpp"

#include <limits>
#include <string>

namespace orvaneui::detail {

int NanoVGPainter::load_image(std::string_view path) {
    std::string key(path);
    auto it = image_cache_.find(key);
    if (it != image_cache_.end()) return it->second;
    // Decoded here rather than by nvgCreateImage, so the header is checked
    // against the pixel budget before any pixel is.
    DecodedImage decoded;
    if (!decode_image_file_rgba(path, decoded)) return 0; // not cached: tried again next time
    int id = nvgCreateImageRGBA(vg_, decoded.width, decoded.height, 0, decoded.rgba.data());
    if (id <= 0) return 0;
    image_cache_.emplace(std::move(key), id);
    return id;
}

Size NanoVGPainter::image_size(int image) {
    if (image == 0) return {};
    int w = 0, h = 0;
    nvgImageSize(vg_, image, &w, &h);
    return {w, h};
}

void NanoVGPainter::draw_image(int image, const Rect& dst, const Rect& src) {
    if (image == 0 || dst.w <= 0 || dst.h <= 0) return;
    float x = float(dst.x), y = float(dst.y), w = float(dst.w), h = float(dst.h);
    NVGpaint paint = nvgImagePattern(vg_, x, y, w, h, 0.0f, image, 1.0f);
    bool saved = false;
    if (src.w >= 1 && src.h >= 1) {
        int iw = 0, ih = 0;
        nvgImageSize(vg_, image, &iw, &ih);
        if (iw > 0 && ih > 0 && !(src.x == 0 && src.y == 0 && src.w == iw && src.h == ih)) {
            float fx = w / float(src.w), fy = h / float(src.h);
            paint = nvgImagePattern(vg_, x - float(src.x) * fx, y - float(src.y) * fy, float(iw) * fx,
                                    float(ih) * fy, 0.0f, image, 1.0f);
            nvgSave(vg_);
            nvgIntersectScissor(vg_, x, y, w, h);
            saved = true;
        }
    }
    nvgBeginPath(vg_);
    nvgRect(vg_, x, y, w, h);
    nvgFillPaint(vg_, paint);
    nvgFill(vg_);
    if (saved) nvgRestore(vg_);
}

void NanoVGPainter::draw_image_handle(const ImageHandle& image, const Rect& destination, const Rect& source) {
    if (image.is_valid()) draw_image(int(image.backend_id()), destination, source);
}

void NanoVGPainter::draw_texture(std::uint64_t texture, int width, int height, bool flip_y, const Rect& destination) {
    // GPU-layer image ids are 32-bit: a larger value names no image.
    if (texture == 0 || texture > std::numeric_limits<std::uint32_t>::max()) return;
    if (width <= 0 || height <= 0 || destination.w <= 0 || destination.h <= 0 || wrap_texture_ == nullptr) return;
    const int id = wrap_texture_(vg_, std::uint32_t(texture), width, height, flip_y);
    if (id <= 0) return;
    wrapped_textures_.push_back(id);
    draw_image(id, destination, Rect{0, 0, width, height});
}

int NanoVGPainter::create_image_rgba(int width, int height, const std::uint8_t* pixels) {
    if (!pixels || width <= 0 || height <= 0) return 0;
    int id = nvgCreateImageRGBA(vg_, width, height, 0, pixels);
    return id > 0 ? id : 0;
}

void NanoVGPainter::update_image(int image, const std::uint8_t* pixels) {
    if (image != 0 && pixels) nvgUpdateImage(vg_, image, pixels);
}

void NanoVGPainter::delete_image(int image) {
    if (image != 0) nvgDeleteImage(vg_, image);
}

} // namespace orvaneui::detail
