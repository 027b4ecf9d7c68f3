// The visual regression suite: every page in tests/visual (and every example
// page) rendered through the renderer at a fixed size and compared with the
// reference PNG beside it, within a per-channel tolerance. A failing page
// leaves its picture and a diff picture (differing pixels in red) in the
// build's visual-diff folder. After an intended change,
// tools/visual_refs.sh writes the references again (this test with
// ORVANEUI_VISUAL_UPDATE=1); check them by eye before committing.
//
// A page is 320 x 240 unless its first line reads <!-- size WxH -->; the
// example pages are 960 x 800, as the README's picture.
#include "orvaneui/document.hpp"
#include "orvaneui/renderer.hpp"

#include "support/renderer_fixture.hpp"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "support/reference_image.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace orvaneui::test {
namespace {

namespace fs = std::filesystem;

// Anti-aliased edges and glyphs may move by a few levels between builds.
constexpr int kTolerance = 24;

struct VisualPage {
    std::string name;      // test name and picture file stem
    fs::path page;         // the HTML
    fs::path reference;    // the PNG compared with
    int width = 320, height = 240;
};

void PrintTo(const VisualPage& p, std::ostream* os) { *os << p.page.string(); }

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<VisualPage> visual_pages() {
    std::vector<VisualPage> pages;
    const fs::path dir = ORVANEUI_VISUAL_DIR;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".html") continue;
        VisualPage p{entry.path().stem().string(), entry.path(), fs::path(entry.path()).replace_extension(".png")};
        std::sscanf(read_file(entry.path()).c_str(), "<!-- size %dx%d", &p.width, &p.height);
        pages.push_back(p);
    }
    for (const auto& entry : fs::directory_iterator(ORVANEUI_EXAMPLES_DIR)) {
        if (entry.path().extension() != ".html") continue;
        const std::string stem = entry.path().stem().string();
        pages.push_back({"example_" + stem, entry.path(), dir / "examples" / (stem + ".png"), 960, 800});
    }
    std::sort(pages.begin(), pages.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (VisualPage& p : pages)
        for (char& c : p.name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return pages;
}

class VisualSuite : public RendererGpuTest, public ::testing::WithParamInterface<VisualPage> {};

TEST_P(VisualSuite, PageMatchesItsReference) {
    const VisualPage& p = GetParam();
    Document document;
    document.set_resource_loader([](std::string_view) { return std::string(); });
    document.set_html(read_file(p.page));
    TargetFramebuffer target(p.width, p.height);
    renderer.render_to(document, target.target());
    RgbaImage actual{p.width, p.height, {}};
    for (const Rgba& c : target.read()) actual.rgba.insert(actual.rgba.end(), {c.r, c.g, c.b, c.a});

    if (const char* update = std::getenv("ORVANEUI_VISUAL_UPDATE"); update && *update == '1') {
        fs::create_directories(p.reference.parent_path());
        ASSERT_TRUE(write_png(p.reference.string(), actual)) << p.reference;
        return;
    }
    RgbaImage reference;
    ASSERT_TRUE(read_png(p.reference.string(), reference)) << "no reference " << p.reference
                                                            << " (tools/visual_refs.sh writes it)";
    const ImageDifference d = compare_images(actual, reference, kTolerance);
    if (d.same_size && d.pixels_over == 0) return;
    const fs::path out = ORVANEUI_VISUAL_OUT_DIR;
    fs::create_directories(out);
    write_png((out / (p.name + ".png")).string(), actual);
    if (d.same_size) write_png((out / (p.name + "-diff.png")).string(), d.diff);
    EXPECT_TRUE(d.same_size) << p.name << ": " << actual.width << "x" << actual.height << " against "
                             << reference.width << "x" << reference.height;
    EXPECT_EQ(d.pixels_over, 0) << p.name << ": worst channel difference " << d.worst << "; pictures in " << out;
}

INSTANTIATE_TEST_SUITE_P(Pages, VisualSuite, ::testing::ValuesIn(visual_pages()),
                         [](const ::testing::TestParamInfo<VisualPage>& info) { return info.param.name; });

} // namespace
} // namespace orvaneui::test
