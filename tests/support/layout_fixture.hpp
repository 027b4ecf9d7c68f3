// Documents loaded through set_html and laid out through Document::layout
// with real Yoga, without a painter (the fixed measuring rule) unless a test
// hands one in; lookups of block rectangles by id.
#pragma once

#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "orvaneui/document.hpp"
#include "support/document_probe.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

namespace orvaneui {

inline bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

namespace test {

class LaidOutDocument : public ::testing::Test {
protected:
    void load(const std::string& html, int width = 800, int height = 600, Painter* painter = nullptr) {
        document.set_html(html);
        document.layout(width, height, painter);
    }
    detail::DocumentImpl& doc() { return *probe::record_of(document); }
    int index(std::string_view id) {
        const auto& blocks = doc().blocks;
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (blocks[i].id == id) return int(i);
        }
        ADD_FAILURE() << "no block with id " << id;
        return -1;
    }
    Block& block(std::string_view id) {
        const int i = index(id);
        return doc().blocks[std::size_t(i < 0 ? 0 : i)];
    }
    Rect rect(std::string_view id) {
        const int i = index(id);
        return i < 0 ? Rect{} : detail::block_rect(doc(), std::size_t(i));
    }
    RectF rectf(std::string_view id) {
        const int i = index(id);
        return i < 0 ? RectF{} : detail::block_rectf(doc(), std::size_t(i));
    }

    Document document;
};

} // namespace test
} // namespace orvaneui
