// Renders example pages to PNG files without a display: a real OpenGL 3.3
// core context from SDL's offscreen driver, the renderer initialised on it as
// an embedding host would, each page drawn into a framebuffer object of the
// image's size and read back. Prints where each image went and the stats of
// the first frame and of a second, unchanged one; fails when a picture is
// blank (fewer than 1 % of its pixels differ from the first one).
//
//   tools/demo.sh [--out DIR] [--size WxH] [page.html ...]
#include "orvaneui/document.hpp"
#include "orvaneui/renderer.hpp"

#include "blank_picture.hpp"
#include "offscreen_gl.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace orvaneui;

namespace {

void print_stats(int frame, const RenderStats& s) {
    std::printf("  frame %d: prep %u us (layout %u, record+diff %u), raster %u us, composite %u us | ops %u, changed "
                "%u, dirty rects %u (%u.%02u%%) | rec %d dl %d rast %d direct %d reused %d | layer %ux%u%s, "
                "target %ux%u\n",
                frame, s.prep_us, s.layout_us, s.dl_us, s.rast_us, s.comp_us, s.ops_cached, s.ops_changed,
                s.dirty_rects, s.dirty_pct_x100 / 100, s.dirty_pct_x100 % 100, s.rec, s.dl, s.rast, s.direct,
                s.reused, s.layer_width, s.layer_height, s.layer_allocated ? " (new)" : "", s.target_width,
                s.target_height);
}

std::string read_file(const std::string& path) {
    std::ifstream file(path);
    if (!file) return {};
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char** argv) {
    std::string out_dir = "build/demo";
    int width = 960, height = 800;
    std::vector<std::string> pages;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out_dir = argv[++i];
        } else if (arg == "--size" && i + 1 < argc) {
            if (!demo::parse_size(argv[++i], width, height)) return 2;
        } else {
            pages.push_back(arg);
        }
    }
    if (pages.empty()) pages = {ORVANEUI_DEMO_PAGES};

    Renderer renderer;
    if (!demo::start_offscreen_renderer(renderer)) return 1;

    std::filesystem::create_directories(out_dir);
    int failures = 0;
    for (const std::string& page : pages) {
        const std::string html = read_file(page);
        if (html.empty()) {
            std::fprintf(stderr, "cannot read %s\n", page.c_str());
            ++failures;
            continue;
        }
        Document document;
        // Pages only name URLs; this host serves none of them.
        document.set_resource_loader([](std::string_view) { return std::string(); });
        document.set_html(html);

        demo::Framebuffer target(width, height);
        const FrameTarget frame = demo::frame_target(target, width, height);
        const std::string name = std::filesystem::path(page).stem().string();
        const std::string out = (std::filesystem::path(out_dir) / (name + ".png")).string();
        std::printf("%s -> %s (%d x %d)\n", page.c_str(), out.c_str(), width, height);
        renderer.render_to(document, frame);
        print_stats(1, renderer.stats());
        renderer.render_to(document, frame);
        print_stats(2, renderer.stats());

        const std::vector<unsigned char> pixels = target.read(width, height);
        if (!stbi_write_png(out.c_str(), width, height, 4, pixels.data(), width * 4)) {
            std::fprintf(stderr, "cannot write %s\n", out.c_str());
            ++failures;
        }
        if (demo::blank(pixels)) {
            std::fprintf(stderr, "the picture of %s is blank\n", page.c_str());
            ++failures;
        }
    }
    renderer.shutdown();
    return failures == 0 ? 0 : 1;
}
