// Resident memory of a window, against a bare SDL window with an OpenGL 3.3
// core context on the same driver (SDL's offscreen one, Mesa's software
// GL), each measured in a forked child of this run:
//
// - BM_BareWindowRss: the bare window at 1024x768, ten cleared frames
//   swapped: rss_mb (VmRSS), anon_mb and file_mb (RssAnon, RssFile).
// - BM_BareTriangleWindowRss: the same window drawing one triangle in every
//   frame through a two-line shader pair; ratio, over the bare window: the
//   floor of any window that draws with shaders here.
// - BM_HelloAppRss: an App (the default 1024x768 window) with a heading and
//   a button, ten frames after its first rendered one; ratio, its RSS over
//   the bare window's.
// - BM_DockedAppRss: the docking workspace of examples/docking_view.hpp
//   in the same App; ratio likewise.
//
// Goals: hello App <= 1.25x the bare window, docked workspace <= 1.5x.
#include "child_figures.hpp"
#include "docking_view.hpp"
#include "orvaneui/app.hpp"
#include "orvaneui/view.hpp"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <SDL.h>

#include <benchmark/benchmark.h>


#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace {

using namespace orvaneui;

// Kilobytes of the named lines of /proc/self/status.
struct Resident {
    double rss_kb = 0, anon_kb = 0, file_kb = 0;
};

Resident resident_now() {
    Resident r;
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        const auto value = [&line] { return std::strtod(line.c_str() + line.find(':') + 1, nullptr); };
        if (line.rfind("VmRSS:", 0) == 0) r.rss_kb = value();
        if (line.rfind("RssAnon:", 0) == 0) r.anon_kb = value();
        if (line.rfind("RssFile:", 0) == 0) r.file_kb = value();
    }
    return r;
}

// `body` in a forked child on the offscreen driver; what it measured, or
// nothing (rss 0) when it failed.
Resident in_child(const std::function<bool(Resident&)>& body) {
    return bench::figures_from_child<Resident>([&](Resident& r) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        return body(r);
    });
}

// One triangle in one colour through a two-line shader pair, made once and
// left bound: what any window that draws with shaders pays on this driver
// (its shader compiler) beyond the bare one.
bool bind_one_triangle() {
    const char* vs = "#version 330 core\nlayout(location=0) in vec2 p;\nvoid main(){gl_Position=vec4(p,0.0,1.0);}\n";
    const char* fs = "#version 330 core\nout vec4 c;\nvoid main(){c=vec4(0.2,0.4,0.8,1.0);}\n";
    const auto stage = [](GLenum kind, const char* text) {
        const GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        return s;
    };
    const GLuint program = glCreateProgram();
    glAttachShader(program, stage(GL_VERTEX_SHADER, vs));
    glAttachShader(program, stage(GL_FRAGMENT_SHADER, fs));
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) return false;
    const float points[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.0f, 0.5f};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof points, points, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);
    glUseProgram(program);
    return true;
}

// The bare window; with `draw`, each frame draws one triangle too.
bool bare_window(Resident& out, bool draw) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!window) return false;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return false;
    if (draw && !bind_one_triangle()) return false;
    for (int i = 0; i < 10; ++i) {
        glClearColor(0.9f, 0.9f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (draw) glDrawArrays(GL_TRIANGLES, 0, 3);
        SDL_GL_SwapWindow(window);
    }
    glFinish();
    out = resident_now();
    return true;
}

// An App with `view`, measured ten frames after its first rendered one.
bool app_window(Resident& out, const std::function<void(App&)>& view) {
    App app{App::Config{}};
    view(app);
    int after = -1;
    app.on_frame([&](double) {
        if (after < 0 && app.frame_telemetry().frame >= 1) after = 0;
        if (after >= 0 && ++after == 10) {
            out = resident_now();
            app.quit(0);
        }
    });
    return app.run() == 0 && out.rss_kb > 0;
}

void report(benchmark::State& state, const Resident& r, const Resident& bare) {
    if (r.rss_kb <= 0 || bare.rss_kb <= 0) {
        state.SkipWithError("a window could not be opened");
        return;
    }
    state.counters["rss_mb"] = r.rss_kb / 1024.0;
    state.counters["anon_mb"] = r.anon_kb / 1024.0;
    state.counters["file_mb"] = r.file_kb / 1024.0;
    state.counters["ratio"] = r.rss_kb / bare.rss_kb;
}

Resident bare_once() {
    static const Resident bare = in_child([](Resident& out) { return bare_window(out, false); });
    return bare;
}

void BM_BareWindowRss(benchmark::State& state) {
    for (auto _ : state) report(state, bare_once(), bare_once());
}
BENCHMARK(BM_BareWindowRss)->Iterations(1);

void BM_BareTriangleWindowRss(benchmark::State& state) {
    for (auto _ : state)
        report(state, in_child([](Resident& out) { return bare_window(out, true); }), bare_once());
}
BENCHMARK(BM_BareTriangleWindowRss)->Iterations(1);

void BM_HelloAppRss(benchmark::State& state) {
    for (auto _ : state) {
        const Resident r = in_child([](Resident& out) {
            return app_window(out, [](App& app) {
                app.set_view([](View& v) {
                    v.heading(1, "Hello, OrvaneUI");
                    v.button("Clicked 0 times", true, "count");
                });
            });
        });
        report(state, r, bare_once());
    }
}
BENCHMARK(BM_HelloAppRss)->Iterations(1);

void BM_DockedAppRss(benchmark::State& state) {
    for (auto _ : state) {
        const Resident r = in_child([](Resident& out) {
            return app_window(out, [](App& app) {
                app.set_view([&app, installed = false](View& v) mutable {
                    if (!installed) {
                        Document& document = app.document();
                        v.set_dock_layout_provider([&document] { return document.dock_layout(); });
                        v.set_dock_placement_provider(
                            [&document](std::string_view id) { return document.dock_override(id); });
                        v.set_dock_active_tab_provider(
                            [&document](std::string_view id) { return document.dock_active_tab(id); });
                        installed = true;
                    }
                    demo::docking_workspace(v);
                });
            });
        });
        report(state, r, bare_once());
    }
}
BENCHMARK(BM_DockedAppRss)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
