// Renders example pages to PNG files without a display: a real OpenGL 3.3
// core context from SDL's offscreen driver, the renderer initialised on it as
// an embedding host would, each page drawn into a framebuffer object of the
// image's size and read back. Prints where each image went and the stats of
// the first frame and of a second, unchanged one.
//
//   tools/demo.sh [--out DIR] [--size WxH] [page.html ...]
#include "orvaneui/document.hpp"
#include "orvaneui/renderer.hpp"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>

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

// A hidden window whose GL context the renderer draws with.
SDL_Window* open_offscreen_gl() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("orvaneui-demo", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window || !SDL_GL_CreateContext(window)) return nullptr;
    return window;
}

// A colour and depth-stencil framebuffer object of the image's size.
struct Framebuffer {
    GLuint fbo = 0;
    GLuint buffers[2] = {};
    Framebuffer(int width, int height) {
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(2, buffers);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, buffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, buffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, buffers[1]);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    ~Framebuffer() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(2, buffers);
    }
    // Rows top to bottom, RGBA8.
    std::vector<unsigned char> read(int width, int height) const {
        std::vector<unsigned char> rows(std::size_t(width) * std::size_t(height) * 4);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        std::vector<unsigned char> flipped(rows.size());
        const std::size_t stride = std::size_t(width) * 4;
        for (int y = 0; y < height; ++y)
            std::copy_n(rows.data() + std::size_t(height - 1 - y) * stride, stride,
                        flipped.data() + std::size_t(y) * stride);
        return flipped;
    }
};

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
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width < 1 || height < 1 || width > 8192 ||
                height > 8192) {
                std::fprintf(stderr, "--size wants WxH, each 1 to 8192\n");
                return 2;
            }
        } else {
            pages.push_back(arg);
        }
    }
    if (pages.empty()) pages = {ORVANEUI_DEMO_PAGES};

    if (!open_offscreen_gl()) {
        std::fprintf(stderr, "no OpenGL 3.3 core context: %s\n", SDL_GetError());
        return 1;
    }
    Renderer renderer;
    GpuContext context;
    context.backend = kGpuBackendOpenGL33;
    context.color_format = 1; // RGBA8
    context.depth_format = 4; // depth-stencil
    renderer.init_embedded(context, nullptr);
    if (!renderer.ready()) return 1;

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

        Framebuffer target(width, height);
        FrameTarget frame;
        frame.width = width;
        frame.height = height;
        frame.dpr = 1.0f;
        frame.gl_framebuffer = target.fbo;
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
    }
    renderer.shutdown();
    return failures == 0 ? 0 : 1;
}
