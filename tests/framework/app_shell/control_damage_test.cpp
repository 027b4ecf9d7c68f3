// A control's change in a docked application redraws the control (and what
// moved), not the window: in a docking workspace of 1200 x 720 whose
// controls keep their values in the application's state (each change asks
// for a rebuild), a checkbox, a switch and a slider are changed with the
// pointer, and the frame that shows the change damages
// and redraws at most 5 % of the window. The pointer rests on the control
// first, so that the frame holds the change alone.
#include "support/app_window.hpp"

#include "orvaneui/view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvaneui {
namespace {

namespace ap = test::app_probe;
using test::WindowRun;

struct Workspace {
    bool visible = true;
    bool locked = false;
    double opacity = 0.2;
};

void build(View& v, Workspace& state, App& app) {
    v.document_view("workspace", [&](View& w) {
        w.document([](View& d) { d.paragraph("The document pane", {}, "doc"); }, "Scene", "image");
        w.dockpanel(
            "Files", DockLocation::docked(Dock::Left, 240), [](View& p) { p.paragraph("files", {}, "files-text"); },
            "folder", "files");
        w.dockpanel(
            "Inspector", DockLocation::docked(Dock::Right, 300),
            [&](View& p) {
                p.input("Name", "Hero");
                p.slider("Opacity", state.opacity, 0.0, 1.0, "opacity").on_change([&](std::string_view value) {
                    state.opacity = std::stod(std::string(value));
                    app.invalidate();
                });
                p.checkbox("Visible", state.visible, "visible").on_change([&](std::string_view value) {
                    state.visible = value == "true" || value == "1";
                    app.invalidate();
                });
                p.toggle("Locked", state.locked, "locked").on_change([&](std::string_view value) {
                    state.locked = value == "true" || value == "1";
                    app.invalidate();
                });
            },
            "eq", "inspector");
        w.dockpanel(
            "Console", DockLocation::docked(Dock::Bottom, 140), [](View& p) { p.paragraph("Ready.", {}, "log"); },
            "info", "console");
    });
}

std::string state_text(const Workspace& s) {
    return std::string(s.visible ? "visible" : "hidden") + (s.locked ? " locked " : " unlocked ") +
           std::to_string(int(s.opacity * 100 + 0.5));
}

TEST(ControlDamage, AControlChangeRedrawsTheControlNotTheWindow) {
    struct Control {
        const char* name;
        const char* selector;
        float across, down; // where in the element the pointer presses, 0 to 1
    };
    const std::vector<Control> controls = {
        {"checkbox", "[role=checkbox]", 0.5f, 0.5f},
        {"switch", "[role=switch]", 0.5f, 0.5f},
        {"slider", "[data-value=0.2]", 0.8f, 0.5f},
    };
    const std::string log = test::in_window_child([&controls](WindowRun& run) {
        App::Config config;
        config.width = 1200;
        config.height = 720;
        App app(config);
        app.document().set_caret_blink_interval(0);
        Workspace state;
        app.set_view([&](View& v) { build(v, state, app); });
        // Per control: rest the pointer on it, press and release, then read
        // the stats of the frames after.
        constexpr int kSettle = 10, kStep = 12;
        int call = 0;
        Point at{};
        std::uint32_t worst_dirty = 0, worst_redrawn = 0;
        app.on_frame([&](double) {
            const int step = (call - kSettle) / kStep, phase = (call - kSettle) % kStep;
            const RenderStats& s = ap::renderer(app).stats();
            if (call >= kSettle && step <= int(controls.size())) {
                if (phase == 0 && step > 0) {
                    run.note("%s: %s, dirty at most %u, redrawn at most %u", controls[std::size_t(step - 1)].name,
                             state_text(state).c_str(), worst_dirty, worst_redrawn);
                }
                if (step == int(controls.size())) {
                    app.quit(0);
                } else if (phase == 0) {
                    const Control& c = controls[std::size_t(step)];
                    const Rect r = app.document().find_element_rect(c.selector);
                    at = Point{r.x + int(float(r.w) * c.across), r.y + int(float(r.h) * c.down)};
                    if (r.w <= 0) run.note("%s: not found", c.name);
                    test::push(test::motion(at.x, at.y));
                } else if (phase == 4) {
                    worst_dirty = worst_redrawn = 0;
                    test::push(test::button(SDL_BUTTON_LEFT, true, at.x, at.y));
                    test::push(test::button(SDL_BUTTON_LEFT, false, at.x, at.y));
                } else if (phase > 4 && s.rec) {
                    worst_dirty = std::max(worst_dirty, s.dirty_pct_x100);
                    worst_redrawn = std::max(worst_redrawn, s.rast ? s.redrawn_pct_x100 : 0u);
                }
            }
            ++call;
        });
        run.note("returned %d", app.run());
    });
    // Each change shows in the state, and costs at most 5 % of the window.
    const std::vector<std::string> expected_states = {"hidden unlocked 20", "hidden locked 20", "hidden locked 80"};
    std::size_t at = 0;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(controls[i].name);
        const std::string head = std::string(controls[i].name) + ": ";
        at = log.find(head, at);
        ASSERT_NE(at, std::string::npos) << log;
        const std::string line = log.substr(at, log.find('\n', at) - at);
        EXPECT_NE(line.find(expected_states[i] + ","), std::string::npos) << line;
        unsigned dirty = 0, redrawn = 0;
        ASSERT_EQ(std::sscanf(line.c_str() + line.find("dirty at most"), "dirty at most %u, redrawn at most %u", &dirty,
                              &redrawn),
                  2)
            << line;
        EXPECT_LE(dirty, 500u) << line;
        EXPECT_LE(redrawn, 500u) << line;
    }
}

} // namespace
} // namespace orvaneui
