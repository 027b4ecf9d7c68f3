// Views in an App: a built View loaded whole, the installed builder run into
// the persistent View (the first pass loaded as shell and replay, later ones
// diffed into the live document), the host functions through which the
// View reaches the App between passes, and what a failing builder leaves.
#include "support/view_app.hpp"

#include "app/shell/view_host_functions.hpp"
#include "view_builder/replay_view_node.hpp"
#include "support/child_process.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orvaneui {
namespace {

namespace ap = test::app_probe;
using test::StderrCapture;

// A small page: text, a raw-HTML node, a label whose text is the state, a
// button and a slider with their bindings.
struct Page {
    std::string label = "Ready";
    double volume = 0.5;
    std::vector<std::string> log;

    void build(View& v) {
        View::Scope panel = v.panel("main");
        v.heading(2, "Mixer", "", "title");
        v.paragraph(label, "", "label").attr("id", "label");
        v.html("<b>raw</b>", "__raw");
        v.text("plain");
        v.button("Save", true, "save").on_click([this] { log.push_back("save"); });
        v.slider("Volume", volume, 0, 1, "volume").on_change([this](std::string_view s) {
            log.push_back("volume " + std::string(s));
        });
    }
    std::function<void(View&)> builder() {
        return [this](View& v) { build(v); };
    }
};

std::vector<std::string> names(const View::ClickExports& bindings) {
    std::vector<std::string> out;
    for (const auto& b : bindings) out.push_back(b.first);
    return out;
}
std::vector<std::string> names(const View::ValueExports& bindings) {
    std::vector<std::string> out;
    for (const auto& b : bindings) out.push_back(b.first);
    return out;
}

using ViewRebuild = test::ViewApp;

TEST_F(ViewRebuild, WithoutABuilderNothingHappens) {
    ap::dirty(app) = false;
    ap::rebuild_requested(app) = true;
    app.rebuild_view();
    EXPECT_EQ(ap::view(app), nullptr);
    EXPECT_FALSE(ap::dirty(app));
    EXPECT_TRUE(ap::rebuild_requested(app));
    EXPECT_FALSE(ap::view_loaded(app));
}

TEST_F(ViewRebuild, TheFirstRebuildLoadsTheShellAndReplaysEveryNode) {
    Page page;
    app.load_html("<p id=before>before</p>");
    ap::animating(app) = true;
    ap::rebuild_requested(app) = true;
    app.set_view(page.builder());

    ASSERT_NE(ap::view(app), nullptr);
    EXPECT_EQ(view().theme(), ViewTheme::Tavrin);
    EXPECT_TRUE(ap::view_loaded(app));
    EXPECT_EQ(test::by_id_in(document(), "before"), nullptr);
    EXPECT_NE(root_markup().find("Mixer"), std::string::npos);
    EXPECT_EQ(root_markup(), test::parsed_fragment(view().to_html_fragment()));
    EXPECT_TRUE(test::probe::ui_controls(document()));
    EXPECT_EQ(color_word(ap::config(app).clear_color), color_word(view().background_color()));
    EXPECT_EQ(color_word(ap::renderer(app).clear_color()), color_word(view().background_color()));
    EXPECT_EQ(names(ap::click_bindings(app)), std::vector<std::string>{"save"});
    EXPECT_EQ(names(ap::change_bindings(app)), std::vector<std::string>{"volume"});
    EXPECT_TRUE(ap::dirty(app));
    EXPECT_FALSE(ap::animating(app));
    EXPECT_FALSE(ap::rebuild_requested(app));
    EXPECT_EQ(ap::settle_frames(app), 3); // from the shell's load
    EXPECT_TRUE(page.log.empty());
}

// What a pass changed shows in the document as dirty rectangles and
// restyles; a pass that sent nothing leaves none.
struct DocumentTouch {
    bool paint_dirty;
    std::size_t dirty_rects;
};
DocumentTouch take_touch(App& app) {
    app.document().layout(800, 600, nullptr);
    DocumentTouch touch{app.document().take_paint_dirty(), app.document().take_dirty_rects().size()};
    return touch;
}

TEST_F(ViewRebuild, LaterRebuildsSendOnlyTheDifferences) {
    Page page;
    app.set_view(page.builder());
    const DomHandle label = document().weak_handle_for_id("label");
    ASSERT_TRUE(document().weak_handle_valid(label));
    take_touch(app);

    // The same state: nothing reaches the document, yet a frame is asked for.
    ap::dirty(app) = false;
    ap::animating(app) = true;
    ap::rebuild_requested(app) = true;
    app.rebuild_view();
    const DocumentTouch unchanged = take_touch(app);
    EXPECT_FALSE(unchanged.paint_dirty);
    EXPECT_EQ(unchanged.dirty_rects, 0u);
    EXPECT_TRUE(ap::dirty(app));
    EXPECT_FALSE(ap::animating(app));
    EXPECT_FALSE(ap::rebuild_requested(app));

    // One text: the same element takes it.
    page.label = "Saved";
    app.rebuild_view();
    EXPECT_TRUE(document().weak_handle_valid(label));
    EXPECT_NE(root_markup().find(">Saved<"), std::string::npos);
    EXPECT_EQ(root_markup(), test::parsed_fragment(view().to_html_fragment()));
    EXPECT_GT(take_touch(app).dirty_rects, 0u);
    EXPECT_TRUE(ap::view_loaded(app));
}

TEST_F(ViewRebuild, ADockStructureChangeMakesTheNextRebuildAFullLoad) {
    Page page;
    app.set_view(page.builder());
    const DomHandle before = document().weak_handle_for_id("label");
    test::probe::dock_structure_dirty(document()) = true; // as a dock gesture leaves it
    page.label = "Reloaded";
    app.rebuild_view();
    EXPECT_FALSE(document().weak_handle_valid(before)) << "the document was loaded anew";
    EXPECT_FALSE(document().take_dock_structure_changed());
    EXPECT_TRUE(ap::view_loaded(app));
    EXPECT_EQ(root_markup(), test::parsed_fragment(view().to_html_fragment()));

    const DomHandle after = document().weak_handle_for_id("label");
    app.rebuild_view();
    EXPECT_TRUE(document().weak_handle_valid(after)) << "and diffed again afterwards";
}

// A tab dropped where it restructures the workspace leaves the document
// settled without a rematch, the whole view's reload being due: the App asks
// the next frame for it, where a click on a tab (no restructuring) asks for
// nothing. Without the reload a torn-off panel showed as an unstyled box
// beside the workspace until something else rebuilt the view. The providers
// bring the user's arrangement back into the reloaded view.
TEST_F(ViewRebuild, ADockDropAsksTheNextFrameToLoadTheViewWhole) {
    Document& doc = document();
    app.set_view([&doc](View& v) {
        v.set_dock_layout_provider([&doc] { return doc.dock_layout(); });
        v.set_dock_placement_provider([&doc](std::string_view id) { return doc.dock_override(id); });
        v.document_view("ws", [](View& w) {
            w.document([](View& d) { d.paragraph("centre"); });
            w.dockpanel("Files", DockLocation::docked(Dock::Left, 200), {}, {}, "files");
            w.dockpanel("Output", DockLocation::docked(Dock::Bottom), {}, {}, "output");
        });
    });
    ASSERT_TRUE(ap::view_loaded(app));
    const Rect tab = rect("[data-tvr-target=#output-body]");
    const Point from{tab.x + tab.w / 2, tab.y + tab.h / 2};
    mouse_at(EventType::MouseMove, from);
    mouse_at(EventType::MouseDown, from);
    mouse_at(EventType::MouseUp, from);
    EXPECT_FALSE(ap::rebuild_requested(app)) << "a click restructures nothing";
    EXPECT_TRUE(ap::view_loaded(app));

    // Over the document pane, which holds documents: the panel tears off.
    const Point to = centre("pane-__document__");
    mouse_at(EventType::MouseDown, from);
    mouse_at(EventType::MouseMove, {from.x + 10, from.y - 10});
    mouse_at(EventType::MouseMove, to);
    mouse_at(EventType::MouseUp, to);
    EXPECT_TRUE(ap::rebuild_requested(app));
    EXPECT_FALSE(ap::view_loaded(app)) << "the next rebuild loads the view whole";
    app.rebuild_view();
    EXPECT_TRUE(ap::view_loaded(app));
    const Rect floating = rect("float-output");
    const Rect pane = rect("pane-output");
    EXPECT_LT(floating.w, kWidth);
    EXPECT_LE(pane.w, floating.w) << "the pane inside its floating panel";
}

TEST_F(ViewRebuild, EachDiagnosticIsPrintedOncePerApp) {
    int pass = 0;
    const auto builder = [&pass](View& v) {
        // Both claim the name on every pass.
        v.paragraph("a").named("dup");
        v.paragraph("b").named("dup");
        if (++pass == 2) v.element("");
    };
    StderrCapture err;
    app.set_view(builder);
    EXPECT_TRUE(view().diagnostics().empty());
    app.rebuild_view();
    EXPECT_TRUE(view().diagnostics().empty());
    app.rebuild_view();
    EXPECT_TRUE(view().diagnostics().empty());
    EXPECT_EQ(err.text(), "OrvaneUI view diagnostic: Duplicate widget id: dup\n"
                          "OrvaneUI view diagnostic: View::element requires a non-empty tag\n");
    EXPECT_EQ(pass, 3);
    EXPECT_EQ(ap::printed_diagnostics(app).size(), 2u);
}

TEST_F(ViewRebuild, LoadViewLoadsABuiltViewWholeAndOnlyReadsIt) {
    Page page;
    View built(ViewTheme::Tavrin);
    built.begin(nullptr);
    page.build(built);
    built.end();
    const std::string fragment = built.to_html_fragment();

    const auto kept_builder = [](View&) {};
    ap::view_builder(app) = kept_builder;
    ap::held_changes(app).push_back({"volume", "0.1", false});
    ap::settle_frames(app) = 0;
    app.load_view(built);

    EXPECT_EQ(built.to_html_fragment(), fragment);
    EXPECT_EQ(test::parsed_fragment(fragment), root_markup());
    EXPECT_TRUE(test::probe::ui_controls(document()));
    EXPECT_EQ(color_word(ap::config(app).clear_color), color_word(built.background_color()));
    EXPECT_EQ(color_word(ap::renderer(app).clear_color()), color_word(built.background_color()));
    EXPECT_EQ(names(ap::click_bindings(app)), std::vector<std::string>{"save"});
    EXPECT_EQ(names(ap::change_bindings(app)), std::vector<std::string>{"volume"});
    EXPECT_TRUE(ap::held_changes(app).empty());
    EXPECT_EQ(ap::settle_frames(app), 3);
    // The builder, the persistent View and view_loaded are not its business.
    EXPECT_TRUE(ap::view_builder(app));
    EXPECT_EQ(ap::view(app), nullptr);
    EXPECT_FALSE(ap::view_loaded(app));

    // The bindings are the built View's own: a click on the button runs it.
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(page.log, std::vector<std::string>{"save"});
}

// Unkeyed widgets of one call site under one parent get distinct ids from
// their positions, so each change reaches its own element.
TEST_F(ViewRebuild, UnkeyedWidgetsOfOneCallSiteKeepTheirOwnElements) {
    std::vector<std::string> texts{"first", "second"};
    std::vector<WidgetRef> refs;
    app.set_view([&](View& v) {
        refs.clear();
        for (const std::string& t : texts) refs.push_back(v.paragraph(t));
    });
    const auto markup = [&] { return "<p>" + texts[0] + "</p><p>" + texts[1] + "</p>"; };
    ASSERT_EQ(view().root().children.size(), 2u);
    EXPECT_NE(view().root().children[0].dom_id, view().root().children[1].dom_id);
    EXPECT_EQ(root_markup(), markup());

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "after the full load" : "after another full load");
        for (const char* text : {"second, once", "second, twice"}) {
            texts[1] = text;
            app.rebuild_view();
            EXPECT_EQ(root_markup(), markup());
        }
        texts[0] = "first, changed";
        app.rebuild_view();
        EXPECT_EQ(root_markup(), markup());
        // A handle's write between passes takes the same way.
        refs[1].text("second, by handle");
        texts[1] = "second, by handle";
        EXPECT_EQ(root_markup(), markup());

        ap::view_loaded(app) = false;
        texts = {"first", "second"};
        app.rebuild_view();
        EXPECT_EQ(root_markup(), markup());
    }
}

// --- the host functions ---------------------------------------------------------

TEST_F(ViewRebuild, HandleWritesBetweenPassesReachTheDocumentInABatch) {
    Page page;
    WidgetRef label;
    app.set_view([&](View& v) {
        page.build(v);
        label = v.find_widget("label");
    });
    ap::dirty(app) = false;
    ap::animating(app) = true;
    ap::settle_frames(app) = 0;
    label.text("Written");
    EXPECT_NE(root_markup().find(">Written<"), std::string::npos);
    EXPECT_FALSE(test::probe::batch_active(document()));
    EXPECT_TRUE(ap::dirty(app));
    EXPECT_FALSE(ap::animating(app));
    EXPECT_EQ(ap::settle_frames(app), 3);

    // A binding alone refreshes the App's lists and asks for no frame.
    ap::dirty(app) = false;
    label.on_change([](std::string_view) {});
    EXPECT_EQ(names(ap::change_bindings(app)), (std::vector<std::string>{"volume", "label"}));
    EXPECT_FALSE(ap::dirty(app));
    // A click binding also marks its node clickable: a mutation.
    label.on_click([] {});
    EXPECT_EQ(names(ap::click_bindings(app)), (std::vector<std::string>{"save", "label"}));
    EXPECT_TRUE(ap::dirty(app));
}

TEST_F(ViewRebuild, AMutationThatThrowsClosesItsBatchAndPassesOn) {
    Page page;
    app.set_view(page.builder());
    ap::dirty(app) = false;
    ap::settle_frames(app) = 0;
    const std::size_t bindings = ap::click_bindings(app).size();
    WidgetRef panel = view().find_widget("main");
    EXPECT_THROW(panel.append([](View& v) {
        v.paragraph("half");
        throw std::runtime_error("append failed");
    }),
                 std::runtime_error);
    EXPECT_FALSE(test::probe::batch_active(document()));
    EXPECT_FALSE(ap::dirty(app));
    EXPECT_EQ(ap::settle_frames(app), 0);
    EXPECT_EQ(ap::click_bindings(app).size(), bindings);
    // The next write works as before.
    view().find_widget("label").text("After");
    EXPECT_NE(root_markup().find(">After<"), std::string::npos);
}

// The three functions hold the record weakly: installed in a View that
// outlives the record, they act while it lives and do nothing after.
TEST(ViewHostFunctions, ActWhileTheRecordLivesAndDoNothingAfter) {
    auto record = std::make_shared<detail::AppImpl>(test::app_probe::plain_config());
    View view(ViewTheme::Plain);
    view.begin(nullptr);
    WidgetRef label = view.paragraph("one", "", "label");
    view.virtual_list("rows", std::vector<std::string>{"a", "b"});
    view.end();
    record->document.set_html(view.to_html_shell());
    ViewSink* sink = record->document.begin_view_mutations();
    ASSERT_NE(sink, nullptr);
    for (std::size_t i = 0; i < view.root().children.size(); ++i)
        detail::replay_view_node(*sink, view.root().children[i], nullptr, i);
    record->document.end_view_mutations();
    record->view = std::make_unique<View>(ViewTheme::Plain); // only its bindings are read
    detail::install_view_host_functions(view, record);

    record->dirty = false;
    label.text("two");
    EXPECT_NE(test::children_markup(record->document, "orv-root").find(">two<"), std::string::npos);
    EXPECT_TRUE(record->dirty);
    label.on_change([](std::string_view) {});
    EXPECT_TRUE(record->change_bindings.empty()) << "copied from the record's own View";

    const std::weak_ptr<detail::AppImpl> gone = record;
    record.reset();
    ASSERT_TRUE(gone.expired());
    label.text("three"); // reaches nothing, raises nothing
    EXPECT_EQ(label.text_value(), "three");
    label.on_click([] {});
    view.begin(nullptr); // the list asks where it stands: nowhere
    view.paragraph("three", "", "label");
    view.virtual_list("rows", std::vector<std::string>{"a", "b", "c"});
    view.end();
    EXPECT_EQ(view.find_widget("rows").attr_value("data-item-count", ""), "3");
}

TEST(ViewHostFunctions, HoldNoStrongReference) {
    const auto token = std::make_shared<int>(0);
    {
        App app(test::app_probe::plain_config());
        app.set_view([token](View& v) { v.paragraph("x", "", "x"); });
        EXPECT_EQ(token.use_count(), 2);
    }
    EXPECT_EQ(token.use_count(), 1) << "the record went with the App";
}

TEST(ViewHostFunctions, AHandleWriteAfterTheAppNeverReachesItsDocument) {
    WidgetRef label;
    {
        App app(test::app_probe::plain_config());
        app.set_view([&](View& v) { label = v.paragraph("x", "", "label"); });
        ASSERT_TRUE(label);
    }
    EXPECT_FALSE(label);
    label.text("late").attr("title", "late");
    label.on_click([] {});
}

// An App destroyed by its own click callback: the dispatch keeps the record,
// so a write later in the callback reaches the document still alive.
TEST(ViewHostFunctions, AnAppDestroyedInACallbackKeepsItsDocumentUntilTheCallReturns) {
    std::optional<App> app(std::in_place, test::app_probe::plain_config());
    WidgetRef label;
    bool reached = false;
    app->set_view([&](View& v) {
        label = v.paragraph("x", "", "label");
        v.button("Close", false, "close").on_click([&] {
            Document* document = &app->document();
            app.reset();
            label.text("closing");
            reached = test::children_markup(*document, "orv-root").find(">closing<") != std::string::npos;
        });
    });
    app->document().layout(800, 600, nullptr);
    const Rect r = app->document().find_element_rect("close");
    const Point at{r.x + r.w / 2, r.y + r.h / 2};
    App& running = *app;
    running.dispatch(test::mouse(EventType::MouseDown, at.x, at.y));
    running.dispatch(test::mouse(EventType::MouseUp, at.x, at.y));
    EXPECT_FALSE(app.has_value());
    EXPECT_TRUE(reached);
    EXPECT_FALSE(label);
}

// A builder may destroy its App: the rebuild keeps the record to its end
// and, on the first build, loads nothing into the document.
TEST(ViewRebuildLifetime, ABuilderThatDestroysItsAppEndsTheRebuildQuietly) {
    for (const bool loaded_first : {false, true}) {
        SCOPED_TRACE(loaded_first ? "diffing" : "loading");
        std::optional<App> app(std::in_place, test::app_probe::plain_config());
        bool destroy = !loaded_first;
        int passes = 0;
        app->set_view([&](View& v) {
            ++passes;
            v.paragraph("x", "", "x");
            if (destroy) app.reset();
        });
        if (loaded_first) {
            destroy = true;
            app->rebuild_view();
        }
        EXPECT_FALSE(app.has_value());
        EXPECT_EQ(passes, loaded_first ? 2 : 1);
    }
}

// --- a failing builder ------------------------------------------------------------

TEST_F(ViewRebuild, AFailingFirstBuildLeavesTheDocumentAsItWas) {
    app.load_html("<p id=before>before</p>");
    struct Case {
        const char* name;
        int depth; // begin calls the builder makes before it throws
    };
    for (const Case c : {Case{"at the top", 0}, Case{"nested", 2}}) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        StderrCapture err;
        EXPECT_THROW(app.set_view([&, depth = c.depth](View& v) {
            ++calls;
            v.paragraph("never shown", "", "never");
            for (int i = 0; i < depth; ++i) v.begin(nullptr);
            throw std::runtime_error("no view");
        }),
                     std::runtime_error);
        EXPECT_EQ(err.text(), "") << "passed on without a line";
        EXPECT_EQ(calls, 1);
        EXPECT_NE(test::by_id_in(document(), "before"), nullptr);
        EXPECT_FALSE(ap::view_loaded(app));
        EXPECT_TRUE(ap::view_builder(app));
        EXPECT_EQ(view().pass_depth(), 0);
    }
}

TEST_F(ViewRebuild, AFailingIncrementalBuildIsPrintedAndPassedOn) {
    Page page;
    bool fail = false;
    int depth = 0;
    app.set_view([&](View& v) {
        page.build(v);
        for (int i = 0; i < depth; ++i) v.begin(nullptr);
        if (fail) throw std::runtime_error("bad state");
    });
    const struct {
        int depth; // begin calls the builder makes before it throws
        const char* line;
    } cases[] = {
        {0, "OrvaneUI view builder failed: bad state\n"},
        {3, "OrvaneUI view builder failed: bad state\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.depth);
        fail = true;
        depth = c.depth;
        ap::dirty(app) = false;
        ap::rebuild_requested(app) = true;
        ap::click_bindings(app).clear();
        StderrCapture err;
        EXPECT_THROW(app.rebuild_view(), std::runtime_error);
        EXPECT_EQ(err.text(), c.line);
        EXPECT_FALSE(test::probe::batch_active(document()));
        EXPECT_EQ(view().pass_depth(), 0);
        EXPECT_TRUE(ap::view_loaded(app));
        // Bindings and flags stay as they were.
        EXPECT_TRUE(ap::click_bindings(app).empty());
        EXPECT_FALSE(ap::dirty(app));
        EXPECT_TRUE(ap::rebuild_requested(app));

        fail = false;
        depth = 0;
        page.label = "Recovered " + std::to_string(c.depth);
        app.rebuild_view();
        EXPECT_EQ(root_markup(), test::parsed_fragment(view().to_html_fragment()));
        EXPECT_NE(root_markup().find(page.label), std::string::npos);
    }

    // An exception of another kind has the line without text.
    app.set_view([&](View& v) {
        page.build(v);
        if (fail) throw 7;
    });
    fail = true;
    StderrCapture err;
    EXPECT_THROW(app.rebuild_view(), int);
    EXPECT_EQ(err.text(), "OrvaneUI view builder failed\n");
}

// Calls that would load content or build again while the builder runs,
// made from the builder and from the callbacks its View makes: each is
// refused with std::logic_error naming it, and the build goes on.
TEST_F(ViewRebuild, CallsThatWouldPullThePassAwayAreRefusedWhileTheBuilderRuns) {
    using Call = std::pair<const char*, std::function<void(App&)>>;
    const std::vector<Call> calls = {
        {"App::rebuild_view", [](App& a) { a.rebuild_view(); }},
        {"App::set_view", [](App& a) { a.set_view([](View& v) { v.text("other"); }); }},
        {"App::load_view", [](App& a) { a.load_view(View(ViewTheme::Tavrin)); }},
        {"App::load_html", [](App& a) { a.load_html("<p>replaced</p>"); }},
    };
    for (const char* where : {"builder", "on_item_text", "menu"}) {
        for (const auto& [name, call] : calls) {
            SCOPED_TRACE(std::string(where) + " x " + name);
            std::vector<std::string> refused;
            bool done = false;
            const auto hook = [&, call = call] {
                if (done) return;
                done = true;
                try {
                    call(app);
                } catch (const std::logic_error& error) {
                    refused.push_back(error.what());
                }
            };
            VirtualListProvider rows;
            rows.on_item_count = [] { return std::size_t(3); };
            rows.on_item_text = [&](std::size_t i) {
                if (std::string_view(where) == "on_item_text") hook();
                return "row " + std::to_string(i);
            };
            app.set_view([&](View& v) {
                v.heading(1, "title", "", "title");
                if (std::string_view(where) == "builder") hook();
                v.virtual_list("rows", rows);
                v.menu("m", [&](View& m) {
                    if (std::string_view(where) == "menu") hook();
                    m.menu_item("Open", {}, {}, "open");
                });
                v.paragraph("after", "", "after");
            });
            EXPECT_EQ(refused, std::vector<std::string>{std::string(name) + ": the view builder is running"});
            EXPECT_TRUE(ap::view_loaded(app));
            EXPECT_EQ(root_markup(), test::parsed_fragment(view().to_html_fragment()));
            EXPECT_NE(root_markup().find("row 2"), std::string::npos);
            app.rebuild_view();
            EXPECT_EQ(root_markup(), test::parsed_fragment(view().to_html_fragment()));
        }
    }
}

} // namespace
} // namespace orvaneui
