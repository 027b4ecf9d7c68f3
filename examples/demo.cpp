// First real use of the framework: load a small settings page through
// Document::set_html, lay it out at 1024 x 768 and print the block tree, each
// block with its rectangle and its style.
//
//   tools/demo.sh [page.html]
#include "orvaneui/document.hpp"
#include "orvaneui/memory.hpp"

#include "css/compute/computed_style.hpp"
#include "document/document_impl.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

using namespace orvaneui;

namespace {

const char* display_name(std::uint8_t display) {
    static const char* const names[] = {"block", "inline", "inline-block", "flex", "inline-flex",
                                        "grid", "inline-grid", "none", "table", "table-row-group",
                                        "table-row", "table-cell", "list-item"};
    return display < sizeof names / sizeof names[0] ? names[display] : "?";
}

std::string color_text(std::uint32_t word) {
    char text[16];
    if ((word & 0xffu) == 0xffu) {
        std::snprintf(text, sizeof text, "#%06x", word >> 8);
    } else {
        std::snprintf(text, sizeof text, "#%08x", word);
    }
    return text;
}

// Four box sides as "t r b l", or one number when all are equal.
std::string sides(int top, int right, int bottom, int left) {
    if (top == right && right == bottom && bottom == left) return std::to_string(top);
    return std::to_string(top) + " " + std::to_string(right) + " " + std::to_string(bottom) + " " +
           std::to_string(left);
}

std::string short_text(std::string_view text) {
    std::string out(text.substr(0, 40));
    if (text.size() > 40) out += "...";
    return "\"" + out + "\"";
}

void print_blocks(const Document& document) {
    const detail::DocumentImpl& doc = *document.impl;
    for (std::size_t i = 0; i < doc.blocks.size(); ++i) {
        const Block& block = doc.blocks[i];
        int depth = 0;
        for (int p = block.parent; p >= 0; p = doc.blocks[std::size_t(p)].parent) ++depth;

        std::string name = block.tag.empty() ? "(inline run)" : block.tag;
        if (!block.id.empty()) name += "#" + block.id;
        for (const std::string& c : block.classes) name += "." + c;
        std::printf("%3zu %*s%s  (%d, %d) %d x %d", i, depth * 2, "", name.c_str(), block.rect.x, block.rect.y,
                    block.rect.w, block.rect.h);
        if (block.content_h > block.rect.h) std::printf(", content %d", block.content_h);
        if (!block.text.empty()) std::printf(" %s", short_text(block.text).c_str());
        if (block.anonymous_run) {
            // A run only groups the inline pieces below it; it has no style of its own.
            std::printf("\n");
            continue;
        }

        const detail::ComputedStyle& s = doc.styles.style_store.computed(block.element);
        const detail::AnimatedStyle& a = doc.styles.style_store.animated(block.element);
        std::printf("\n    %*s%s, %dpx/%d %s, color %s", depth * 2, "", display_name(std::uint8_t(s.display)), int(s.font_size),
                    int(s.font_weight), doc.styles.style_store.font_family_of(s.font_family).c_str(),
                    color_text(a.color).c_str());
        if (a.background_color != 0) std::printf(", background %s", color_text(a.background_color).c_str());
        if (s.width >= 0) std::printf(", width %d", int(s.width));
        if (s.width_percent >= 0) std::printf(", width %d.%02d%%", s.width_percent / 100, s.width_percent % 100);
        const std::string margin = sides(s.margin_top, s.margin_right, s.margin_bottom, s.margin_left);
        const std::string padding = sides(s.padding_top, s.padding_right, s.padding_bottom, s.padding_left);
        if (margin != "0") std::printf(", margin %s", margin.c_str());
        if (padding != "0") std::printf(", padding %s", padding.c_str());
        if (s.radius_top_left > 0) std::printf(", radius %d", int(s.radius_top_left));
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : ORVANEUI_DEMO_PAGE;
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return 1;
    }
    std::stringstream html;
    html << file.rdbuf();

    Document document;
    // Pages only name URLs; the host decides what they mean. This one serves
    // nothing and shows what was asked for.
    document.set_resource_loader([](std::string_view url) {
        std::printf("resource loader asked for %.*s\n", int(url.size()), url.data());
        return std::string();
    });
    document.set_html(html.str());
    const detail::DocumentImpl& doc = *document.impl;
    std::printf("loaded %s: %zu bytes, %zu stylesheets, %zu @media blocks, %zu @font-face rules, %zu ::before/::after "
                "rules, %zu blocks\n",
                path.c_str(), doc.html.size(), doc.styles.stylesheets.size(), doc.styles.media_blocks.size(), doc.styles.font_faces.size(),
                doc.styles.generated_content_rules.size(), doc.blocks.size());

    // The first layout tells the document its viewport; @media blocks that
    // match it are attached then. Without a painter text is measured by the
    // fixed rule.
    document.layout(1024, 768, nullptr);
    const Size content = document.content_size();
    std::printf("laid out at 1024 x 768, content %d x %d:\n", content.width, content.height);
    print_blocks(document);

    const mem::Stats stats = mem::stats();
    std::printf("memory: %llu bytes live in %llu blocks, peak %llu bytes\n",
                static_cast<unsigned long long>(stats.live_bytes), static_cast<unsigned long long>(stats.live_blocks),
                static_cast<unsigned long long>(stats.peak_bytes));
    return 0;
}
