// Loading img sources through the resource loader or a contained relative
// path, cached per document by source text.
#include "paint/document_images.hpp"
#include "paint/drawing_state.hpp"

#include "paint/display_list_builder.hpp"
#include "paint/image_decode.hpp"

#include <cstdint>
#include <span>
#include <string>

namespace orvaneui::detail {

namespace {

// The painter whose image ids a load through `painter` gives.
const void* image_owner(Painter& painter) {
    // A builder that forwards to a delegate is keyed by that delegate, so recording through
    // another builder over the same delegate keeps the cached ids; one without a delegate stands
    // for itself.
    if (const auto* builder = dynamic_cast<const DisplayListBuilder*>(&painter)) {
        if (builder->delegate() != nullptr) return builder->delegate();
    }
    return &painter;
}

DrawScratch::DrawnImage load_through_loader(const DocumentImpl& doc, Painter& painter, std::string_view src) {
    const std::string bytes = doc.resource_loader(src);
    DecodedImage decoded;
    // No bytes and bytes that do not decode end alike, as id 0, before the painter is asked for an
    // image.
    if (bytes.empty() ||
        !decode_image_rgba(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), decoded)) {
        return {};
    }
    const int id = painter.create_image_rgba(decoded.width, decoded.height, decoded.rgba.data());
    if (id == 0) return {};
    return {id, Size{decoded.width, decoded.height}};
}

DrawScratch::DrawnImage load_contained_file(Painter& painter, std::string_view src) {
    if (!is_contained_relative_path(src)) return {};
    const int id = painter.load_image(src);
    if (id == 0) return {};
    return {id, painter.image_size(id)};
}

} // namespace

bool is_contained_relative_path(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    // Directories below the start: "a/../b" counts 1, 0, 1 and passes, while "a/../../b" reaches
    // -1 at the second ".." and is refused.
    int depth = 0;
    std::size_t start = 0;
    // With <=, a path ending in '/' gets one last pass over an empty part, which leaves the depth
    // alone.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        for (char c : part) {
            if (c == ':' || c == '\\' || c == '\0') return false;
        }
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

DrawScratch::DrawnImage document_image(DocumentImpl& doc, Painter& painter, std::string_view src) {
    DrawScratch& s = drawing_state(doc);
    const void* owner = image_owner(painter);
    if (owner != s.image_owner) {
        // Ids of another painter mean nothing to this one.
        s.images.clear();
        s.image_owner = owner;
    }
    const std::string key(src);
    if (const auto it = s.images.find(key); it != s.images.end()) return it->second;
    // A loader that fails does not fall back to the file system.
    const DrawScratch::DrawnImage image =
        doc.resource_loader ? load_through_loader(doc, painter, src) : load_contained_file(painter, src);
    // Failures are stored too, so a source that does not load is not tried again on each draw,
    // only after the content is forgotten or the owner changes.
    s.images.emplace(key, image);
    return image;
}

} // namespace orvaneui::detail
