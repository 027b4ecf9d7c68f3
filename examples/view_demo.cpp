// The example settings page, built with the view builder (settings_view.hpp):
// served under the Tavrin personality, as it comes and with an accent and
// density preset, each loaded into a Document with the built-in controls
// and rendered headless (offscreen OpenGL) to a PNG file, after the File
// menu was opened and its submenu hovered through the document's own
// dispatch. Then it records one pass of a small builder as
// remote patches and prints their JSON, as a renderer outside the document
// would receive them. It fails when a picture is blank.
//
//   tools/demo.sh --view [--out DIR] [--size WxH]
//
// The host serves the Tavrin files compiled into the library (its bundle
// names its fonts as "../fonts/...", folded here before the lookup).
#include "orvaneui/document.hpp"
#include "orvaneui/remote_patch.hpp"
#include "orvaneui/renderer.hpp"
#include "orvaneui/tavrin.hpp"
#include "orvaneui/view.hpp"

#include "blank_picture.hpp"
#include "offscreen_gl.hpp"
#include "settings_view.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdio>
#include <filesystem>
#include <string>

using namespace orvaneui;

namespace {

// Clicks the element's centre and leaves the pointer there.
void click(Renderer& renderer, Document& document, std::string_view selector) {
    const Rect r = document.find_element_rect(selector);
    for (EventType type : {EventType::MouseMove, EventType::MouseDown, EventType::MouseUp}) {
        Event e;
        e.type = type;
        e.pos = Point{r.x + r.w / 2, r.y + r.h / 2};
        renderer.dispatch(document, e);
    }
}

void hover(Renderer& renderer, Document& document, std::string_view selector) {
    const Rect r = document.find_element_rect(selector);
    Event e;
    e.type = EventType::MouseMove;
    e.pos = Point{r.x + r.w / 2, r.y + r.h / 2};
    renderer.dispatch(document, e);
}

// The patch example: a status line and a button.
void transport(View& v) {
    View::Scope bar = v.toolbar("transport");
    v.button("Play", true, "play");
    v.paragraph("Stopped", "", "state");
}

} // namespace

int main(int argc, char** argv) {
    std::string out_dir = "build/demo";
    int width = 1280, height = 460;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out_dir = argv[++i];
        } else if (arg == "--size" && i + 1 < argc) {
            if (!demo::parse_size(argv[++i], width, height)) return 2;
        } else {
            std::fprintf(stderr, "usage: %s [--out DIR] [--size WxH]\n", argv[0]);
            return 2;
        }
    }
    Renderer renderer;
    if (!demo::start_offscreen_renderer(renderer)) return 1;

    std::filesystem::create_directories(out_dir);
    int failures = 0;
    struct Page {
        ViewTheme theme;
        const char* name;
        bool preset; // an accent and density of the Tavrin presets
    };
    const Page pages[] = {{ViewTheme::Tavrin, "tavrin", false}, {ViewTheme::Tavrin, "tavrin-preset", true}};
    const demo::SettingsState state;
    for (const Page& page : pages) {
        View view(page.theme);
        if (page.preset) view.selector("accent", "orange").selector("density", "comfortable");
        view.begin(nullptr);
        demo::settings_page(view, state);
        view.end();

        Document document;
        document.set_resource_loader([](std::string_view url) {
            return tavrin::load(std::filesystem::path(url).lexically_normal().generic_string());
        });
        document.set_html(view.to_html_document());
        document.attach_script(DocumentScript::UiControls);
        // Menus open with an animation: each is shown finished, so the
        // picture does not depend on how fast this machine draws.
        document.set_animation_time_for_testing(60.0);
        renderer.set_clear_color(view.background_color());

        demo::Framebuffer target(width, height);
        const FrameTarget frame = demo::frame_target(target, width, height);
        renderer.render_to(document, frame);
        click(renderer, document, "[data-orv-name=file]");
        renderer.render_to(document, frame);
        hover(renderer, document, "[data-orv-name=recent]");
        renderer.render_to(document, frame);
        const std::string out = (std::filesystem::path(out_dir) / ("view-" + std::string(page.name) + ".png")).string();
        const std::vector<unsigned char> pixels = target.read(width, height);
        if (stbi_write_png(out.c_str(), width, height, 4, pixels.data(), width * 4)) {
            std::printf("%s -> %s (%d x %d)\n", page.name, out.c_str(), width, height);
        } else {
            std::fprintf(stderr, "cannot write %s\n", out.c_str());
            ++failures;
        }
        if (demo::blank(pixels)) {
            std::fprintf(stderr, "the picture %s is blank\n", out.c_str());
            ++failures;
        }
    }
    renderer.shutdown();

    View remote(ViewTheme::Tavrin);
    RemotePatchQueue queue;
    remote.begin(&queue);
    transport(remote);
    remote.end();
    std::printf("remote patches of one pass (%zu):\n%s\n", queue.size(), queue.to_json().c_str());
    return failures == 0 ? 0 : 1;
}
