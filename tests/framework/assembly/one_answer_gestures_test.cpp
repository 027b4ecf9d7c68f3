// Every road to a layout gives one answer for what a user and a view do to a
// View-built page: seeded random sequences of control gestures through the
// router (a checkbox clicked, a slider pressed and dragged, a dropdown opened
// and an option chosen), dock gestures (a panel's tab dragged and dropped on
// a pane, a pane's edge or the window's edge) and, in an App, View passes
// (the model changed and the view rebuilt), interleaved. After every step
// the document is laid out, and every element box must be where a fresh load
// of the markup it holds then puts it.
#include "support/document_markup.hpp"

#include "document/block_helpers.hpp"
#include "document/block_rects.hpp"
#include "document/document_impl.hpp"
#include "document/dom_queries.hpp"
#include "document/dom_walk.hpp"
#include "dock/pane_tabs.hpp"
#include "orvaneui/app.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/event.hpp"
#include "orvaneui/view.hpp"
#include "support/app_probe.hpp"
#include "support/document_probe.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace orvaneui {
namespace {

constexpr int kWidth = 900;
constexpr int kHeight = 600;

// What the View passes read; a pass step changes one of them.
struct Model {
    int rows = 2;
    bool wide = false;
    std::string title = "Form";
    bool search_panel = false;
};

void build(View& v, const Model& m) {
    v.document_view("ws", [&m](View& w) {
        w.document([&m](View& d) {
            View::Scope form = d.panel("form");
            d.heading(3, m.title);
            d.checkbox("Wrap lines", false, "wrap");
            d.slider("Volume", 0.5, 0, 1, "volume");
            d.dropdown("Mode", {"Slow", "Fast", "Exact"}, "Fast", "mode");
            for (int i = 0; i < m.rows; ++i) {
                d.paragraph("row " + std::to_string(i) + (i % 2 == 0 ? " with a few more words" : ""),
                            m.wide ? "wide" : "");
            }
        });
        w.dockpanel("Files", DockLocation::docked(Dock::Left, 180),
                    [](View& p) { p.checkbox("Hidden files", true, "hidden-files"); }, {}, "files");
        w.dockpanel("Output", DockLocation::docked(Dock::Bottom), [](View& p) { p.paragraph("log line"); }, {},
                    "output");
        if (m.search_panel) w.dockpanel("Search", DockLocation::docked(Dock::Right, 150), {}, {}, "search");
    });
}

// The element's place in the tree: tag and element index at each level.
std::string dom_path(lxb_dom_element_t* element) {
    std::string path;
    for (lxb_dom_node_t* n = lxb_dom_interface_node(element); n != nullptr && n->type == LXB_DOM_NODE_TYPE_ELEMENT;
         n = n->parent) {
        int index = 0;
        for (lxb_dom_node_t* s = n->prev; s != nullptr; s = s->prev) index += s->type == LXB_DOM_NODE_TYPE_ELEMENT;
        path = "/" + std::string(detail::tag_view(lxb_dom_interface_element(n))) + std::to_string(index) + path;
    }
    return path;
}

// Every element box by its place in the tree.
std::map<std::string, Rect> element_boxes(const Document& document) {
    std::map<std::string, Rect> boxes;
    const auto& store = probe::styles(document).style_store;
    const detail::DocumentImpl& doc = *probe::record_of(document);
    for (const Block& b : probe::blocks(document)) {
        if (lxb_dom_element_t* e = store.element_of(b.element)) boxes.emplace(dom_path(e), detail::block_rect(doc, b));
    }
    return boxes;
}

std::string box_text(const Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

// "" when both agree on every element box, else the first difference. A box
// without area (display none, or inside one) shows nowhere, wherever it sits.
std::string first_difference(const Document& got, const Document& want) {
    const std::map<std::string, Rect> a = element_boxes(got);
    const std::map<std::string, Rect> b = element_boxes(want);
    const auto empty = [](const Rect& r) { return r.w == 0 && r.h == 0; };
    for (const auto& [path, rect] : b) {
        const auto it = a.find(path);
        if (it == a.end()) {
            if (empty(rect)) continue;
            return "no block for " + path + ", a fresh load has one at " + box_text(rect);
        }
        if (empty(rect) && empty(it->second)) continue;
        const Rect& r = it->second;
        if (r.x != rect.x || r.y != rect.y || r.w != rect.w || r.h != rect.h) {
            return path + " is " + box_text(r) + ", a fresh load gives " + box_text(rect);
        }
    }
    for (const auto& [path, rect] : a) {
        if (b.count(path) == 0 && !empty(rect)) return path + " at " + box_text(rect) + " has no block in a fresh load";
    }
    return {};
}

// Where the page lives: an App that builds it from its View (passes diff
// into the document; a dock gesture makes the next frame load the view
// whole), or a Document given the View's page once, whose dock gestures
// settle in place.
enum class Host { App, Document };

class GestureSequence {
public:
    GestureSequence(unsigned seed, Host host) : rng_(seed) {
        if (host == Host::App) {
            app_ = std::make_unique<App>(config());
            // The user's arrangement comes back into each whole load.
            app_->set_view([this](View& v) {
                Document& d = app_->document();
                v.set_dock_layout_provider([&d] { return d.dock_layout(); });
                v.set_dock_placement_provider([&d](std::string_view id) { return d.dock_override(id); });
                v.set_dock_active_tab_provider([&d](std::string_view id) { return d.dock_active_tab(id); });
                build(v, model_);
            });
        } else {
            View view(ViewTheme::Tavrin);
            view.begin(nullptr);
            build(view, model_);
            view.end();
            page_.set_html(view.to_html_document());
            page_.attach_script(DocumentScript::UiControls);
        }
        layout();
    }

    // One random step, logged (a gesture that finds nothing to act on does
    // nothing), and what the frame loop does before the next frame.
    void step() {
        // An open list is mostly chosen from.
        const bool list_open = part_rect("mode", "option").w > 0;
        switch (list_open && pick(2) == 0 ? 3 : pick(app_ != nullptr ? 7 : 6)) {
        case 0: click_checkbox("wrap"); break;
        case 1: click_checkbox("hidden-files"); break;
        case 2: slide(); break;
        case 3: choose(); break;
        case 4:
        case 5: dock_drop(); break;
        case 6: view_pass(); break;
        }
        if (app_ != nullptr && test::app_probe::rebuild_requested(*app_)) {
            app_->rebuild_view();
            log_ += "frame rebuild\n";
        }
        layout();
    }

    // "" when the layout equals a fresh load of the markup, else what differs
    // and the markup.
    std::string compare() {
        Document fresh;
        fresh.set_user_stylesheet(probe::user_css(document()), probe::user_css_base_url(document()));
        const std::string markup = test::serialized_markup(document());
        fresh.set_html(markup);
        fresh.attach_script(DocumentScript::UiControls);
        fresh.layout(kWidth, kHeight, nullptr);
        const auto scrolls = detail::snapshot_scroll_state(*probe::record_of(document()), false);
        if (!scrolls.empty()) {
            detail::restore_scroll_state(*probe::record_of(fresh), scrolls);
            fresh.layout(kWidth, kHeight, nullptr);
        }
        const std::string difference = first_difference(document(), fresh);
        return difference.empty() ? difference : difference + "\n" + markup;
    }

    const std::string& log() const { return log_; }

private:
    // Without the Tavrin bundle: a fresh load per step of its sheet would
    // take most of the time, and the markup's own rules and the base sheet
    // lay out the workspace and the controls.
    static App::Config config() {
        App::Config c;
        c.no_bundle_tavrin = true;
        return c;
    }

    Document& document() { return app_ != nullptr ? app_->document() : page_; }
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    void layout() { document().layout(kWidth, kHeight, nullptr); }

    void mouse(EventType type, Point at) {
        Event e;
        e.type = type;
        e.pos = at;
        e.button = MouseButton::Left;
        layout();
        if (app_ != nullptr) {
            app_->dispatch(e);
        } else {
            page_.dispatch(e);
        }
    }
    void click(Point at) {
        mouse(EventType::MouseMove, at);
        mouse(EventType::MouseDown, at);
        mouse(EventType::MouseUp, at);
    }
    static Point centre(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
    Rect rect(std::string_view selector) {
        layout();
        return document().find_element_rect(selector);
    }

    // The box of the first element with a block below the widget named
    // `name` whose role is `role` (and whose value is `value`, unless that is
    // empty); empty without one.
    Rect part_rect(std::string_view name, std::string_view role, std::string_view value = {}) {
        layout();
        detail::DocumentImpl& doc = *probe::record_of(document());
        lxb_dom_node_t* top = lxb_dom_interface_node(probe::html_document(document()));
        lxb_dom_node_t* scope = nullptr;
        for (lxb_dom_node_t* n = top; n != nullptr && scope == nullptr; n = detail::next_in_subtree(n, top)) {
            if (detail::is_element_node(n) && detail::attr_view(lxb_dom_interface_element(n), "data-orv-name") == name) {
                scope = n;
            }
        }
        for (lxb_dom_node_t* n = scope; n != nullptr; n = detail::next_in_subtree(n, scope)) {
            if (!detail::is_element_node(n)) continue;
            lxb_dom_element_t* e = lxb_dom_interface_element(n);
            if (detail::attr_view(e, "role") != role) continue;
            if (!value.empty() && detail::attr_view(e, "value") != value) continue;
            const int block = detail::block_index_for_exact_element(doc, e);
            if (block >= 0) return detail::block_rect(doc, std::size_t(block));
        }
        return {};
    }

    // The named checkbox clicked on its box, or on its row where the box
    // has no area, when it shows.
    void click_checkbox(std::string_view name) {
        Rect r = part_rect(name, "checkbox");
        if (r.w == 0 || r.h == 0) r = rect(name);
        if (r.w == 0 || r.h == 0) return;
        click(centre(r));
        log_ += "click " + std::string(name) + " (checked: '" + checked(name) + "')\n";
    }

    std::string checked(std::string_view name) {
        lxb_dom_node_t* top = lxb_dom_interface_node(probe::html_document(document()));
        for (lxb_dom_node_t* n = top; n != nullptr; n = detail::next_in_subtree(n, top)) {
            if (!detail::is_element_node(n)) continue;
            lxb_dom_element_t* e = lxb_dom_interface_element(n);
            if (detail::attr_view(e, "data-orv-name") == name) return detail::attr_string(e, "aria-checked");
        }
        return "-";
    }

    // A press somewhere on the slider, sometimes dragged on before release.
    void slide() {
        const Rect r = rect("volume");
        if (r.w == 0 || r.h == 0) return;
        const Point from{r.x + between(0, r.w - 1), r.y + r.h / 2};
        mouse(EventType::MouseMove, from);
        mouse(EventType::MouseDown, from);
        Point to = from;
        if (pick(2) == 0) {
            to.x = r.x + between(-20, r.w + 20);
            mouse(EventType::MouseMove, to);
        }
        mouse(EventType::MouseUp, to);
        log_ += "slide " + std::to_string(from.x - r.x) + " to " + std::to_string(to.x - r.x) + "\n";
    }

    // Opens the dropdown's list, or chooses one of its options when open.
    void choose() {
        const char* options[] = {"Slow", "Fast", "Exact"};
        const std::string option = options[pick(3)];
        const Rect row = part_rect("mode", "option", option);
        if (row.w > 0 && row.h > 0) {
            click(centre(row));
            log_ += "choose " + option + "\n";
            return;
        }
        const Rect select = rect("mode");
        if (select.w == 0 || select.h == 0) return;
        click(centre(select));
        log_ += "open mode\n";
    }

    // A panel's tab dragged past the threshold and dropped on a pane's
    // middle or edge, or on the window's edge.
    void dock_drop() {
        static const char* kPanels[] = {"files", "output", "search"};
        const std::string panel = kPanels[pick(model_.search_panel ? 3 : 2)];
        detail::DocumentImpl& doc = *probe::record_of(document());
        layout();
        const int tab = detail::block_index_for_exact_element(doc, detail::find_dockpane_tab_for_panel_id(doc, panel));
        if (tab < 0) return;
        const Rect t = detail::block_rect(doc, std::size_t(tab));
        if (t.w == 0 || t.h == 0) return;
        Point to;
        std::string where;
        switch (pick(3)) {
        case 0: {
            static const char* kPanes[] = {"pane-files", "pane-output", "pane-__document__", "pane-search"};
            const std::string pane = kPanes[pick(model_.search_panel ? 4 : 3)];
            const Rect p = rect(pane);
            if (p.w == 0 || p.h == 0) return;
            to = centre(p);
            where = pane;
            break;
        }
        case 1: {
            const Rect p = rect("pane-__document__");
            if (p.w == 0 || p.h == 0) return;
            to = pick(2) == 0 ? Point{p.x + 8, p.y + p.h / 2} : Point{p.x + p.w / 2, p.y + p.h - 8};
            where = "document edge";
            break;
        }
        default:
            to = pick(2) == 0 ? Point{4, kHeight / 2} : Point{kWidth - 4, kHeight / 2};
            where = "window edge";
            break;
        }
        const Point from = centre(t);
        mouse(EventType::MouseMove, from);
        mouse(EventType::MouseDown, from);
        mouse(EventType::MouseMove, {from.x + 10, from.y + 10});
        mouse(EventType::MouseMove, to);
        mouse(EventType::MouseUp, to);
        log_ += "drop " + panel + " on " + where + " at " + std::to_string(to.x) + "," + std::to_string(to.y) + "\n";
    }

    // The model changed and the view built again.
    void view_pass() {
        switch (pick(4)) {
        case 0: model_.rows = int(pick(5)); break;
        case 1: model_.wide = !model_.wide; break;
        case 2: model_.title = pick(2) == 0 ? "Form" : "A much longer form title"; break;
        default: model_.search_panel = !model_.search_panel; break;
        }
        app_->rebuild_view();
        log_ += "pass rows=" + std::to_string(model_.rows) + " wide=" + std::to_string(model_.wide) + " title='" +
                model_.title + "' search=" + std::to_string(model_.search_panel) + "\n";
    }

    std::mt19937 rng_;
    Model model_;
    std::unique_ptr<App> app_; // null for a Document host
    Document page_;
    std::string log_;
};

// Each step costs a fresh load: few sequences, one test each, keep the
// sanitizer build fast.
constexpr unsigned kSequences = 3;
constexpr int kSteps = 8;

class OneAnswerGestures : public ::testing::TestWithParam<std::tuple<Host, unsigned>> {};

TEST_P(OneAnswerGestures, EveryStepLaysOutAsAFreshLoadOfTheResultingMarkup) {
    const auto [host, seed] = GetParam();
    GestureSequence sequence(seed, host);
    for (int step = 0; step < kSteps; ++step) {
        sequence.step();
        const std::string difference = sequence.compare();
        ASSERT_EQ(difference, "") << "seed " << seed << " step " << step << "\n" << sequence.log();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, OneAnswerGestures,
                         ::testing::Combine(::testing::Values(Host::App, Host::Document),
                                            ::testing::Range(0u, kSequences)),
                         [](const ::testing::TestParamInfo<std::tuple<Host, unsigned>>& info) {
                             return std::string(std::get<0>(info.param) == Host::App ? "App" : "Document") +
                                    std::to_string(std::get<1>(info.param));
                         });

} // namespace
} // namespace orvaneui
