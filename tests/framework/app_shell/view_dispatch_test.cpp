// Events through an App whose view was built with set_view: the capture,
// pointer-capture, document and ordinary phases, and the activation, change
// and scroll queues turned into the View's click, change and commit
// bindings, with what callbacks may do meanwhile and how their failures read.
#include "support/view_app.hpp"

#include "app/shell/binding_calls.hpp"
#include "support/child_process.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui {
namespace {

namespace ap = test::app_probe;
namespace probe = test::probe;
using Change = Document::WidgetChange;
using Log = std::vector<std::string>;

// Turns the event types the tests log into short words. Handlers put a tag in front, so a line
// reads "capture 1 down"; a type without a case here shows as "other" and has to be added before a
// test can tell it apart.
const char* type_name(EventType type) {
    switch (type) {
    case EventType::MouseMove: return "move";
    case EventType::MouseDown: return "down";
    case EventType::MouseUp: return "up";
    case EventType::KeyUp: return "keyup";
    default: return "other";
    }
}

// Two buttons sharing the name "save", a slider, a colour field and a long
// virtual list, each bound to a line of the log.
struct Page {
    // The bindings below append here through a captured this, so the order of the lines is the
    // order in which callbacks ran, and a Page must stay in place while its bindings can be
    // called.
    Log log;
    VirtualListProvider rows;

    Page() {
        // The provider answers by index on request, so 500 rows need no stored text.
        rows.on_item_count = [] { return std::size_t(500); };
        rows.on_item_text = [](std::size_t i) { return "Row " + std::to_string(i); };
    }
    void build(View& v) {
        // The scope object keeps the panel open until it is destroyed. As a named local it lasts
        // to the end of build, so what follows lies inside the panel, and the list's scope, made
        // later, closes first.
        View::Scope panel = v.panel("main");
        v.button("Save", true, "save").on_click([this] { log.push_back("save 1"); });
        v.button("Save as", false, "save").on_click([this] { log.push_back("save 2"); });
        // Tests find this slider by its starting value of 0.5, so another start value here needs
        // another selector in along_slider.
        v.slider("Volume", 0.5, 0, 1, "volume")
            .on_change([this](std::string_view s) { log.push_back("change volume " + std::string(s)); })
            .on_commit([this](std::string_view s) { log.push_back("commit volume " + std::string(s)); });
        v.colorfield("Accent", "#ff0000", "accent")
            .on_change([this](std::string_view s) { log.push_back("change accent " + std::string(s)); })
            .on_commit([this](std::string_view s) { log.push_back("commit accent " + std::string(s)); });
        // The tests put changes for this name into the queue by hand; it serves as a second name
        // next to the accent field.
        v.paragraph("Other", "", "other").on_change([this](std::string_view s) { log.push_back("change other " + std::string(s)); });
        View::Scope list = v.container("", "list-box");
        // The fixed height is far less than 500 rows need, which is what makes the list scroll.
        list.attr("style", "height:200px;display:flex;flex-direction:column");
        v.virtual_list("rows", rows, Axis::Vertical, "orv-virtual-host");
    }
};

class ViewDispatch : public test::ViewApp {
public:
    Page page;

    // The builder is kept by the App and called again on a rebuild, so it builds from the
    // fixture's page instead of a local one.
    void SetUp() override { app.set_view([this](View& v) { page.build(v); }); }

    // A handler that logs "<tag> <event>" and answers `take`.
    App::EventHandler handler(std::string tag, bool take) {
        // The tag and the answer are captured by value, because the handler outlives the call that
        // made it. Answering true means that the handler took the event.
        return [this, tag, take](const Event& e, const std::vector<Document::HoverInfo>&) {
            page.log.push_back(tag + " " + type_name(e.type));
            return take;
        };
    }
    // This event changes nothing by itself, so tests use it to make a dispatch deliver what is
    // already queued.
    static Event key_up() {
        Event e;
        e.type = EventType::KeyUp;
        return e;
    }
    // Writes straight into the document's queue, as if a widget had reported the value. Live marks
    // a value still being changed, and a final one has it false.
    void queue_change(std::string name, std::string value, bool live) {
        probe::widget_changes(document()).push_back(Change{std::move(name), std::move(value), live});
    }
    std::size_t queued_changes() { return probe::widget_changes(document()).size(); }
    // A point inside the slider's track, `fraction` of the way along it
    // (found by its starting value).
    Point along_slider(double fraction) {
        const Rect r = rect("[data-value=0.5]");
        // Adding 0.5 before the cast rounds to the nearest pixel: a track 150 wide at 0.25 gives
        // 37.5, and so pixel 38.
        return {r.x + int(r.w * fraction + 0.5), r.y + r.h / 2};
    }
};

TEST_F(ViewDispatch, Phases) {
    struct Row {
        const char* name;
        std::function<void(ViewDispatch&)> arrange;
        std::function<bool(ViewDispatch&)> act; // the last event's answer
        bool answer;
        Log log;
        std::function<void(ViewDispatch&)> check;
    };
    const Row rows[] = {
        {"two capture handlers taking the event both run; the document sees nothing",
         [](ViewDispatch& t) {
             t.app.on_event_capture(t.handler("capture 1", true));
             t.app.on_event_capture(t.handler("capture 2", true));
             t.app.on_event(t.handler("event", false));
             t.queue_change("volume", "0.3", false);
         },
         [](ViewDispatch& t) { return t.click("save"); },
         true,
         {"capture 1 move", "capture 2 move", "capture 1 down", "capture 2 down", "capture 1 up", "capture 2 up"},
         [](ViewDispatch& t) {
             // The move of the click was taken in the capture phase, so the document never learned
             // where the pointer is.
             EXPECT_FALSE(t.document().hovered_info().valid);
             // The queues are delivered after the handler phases, so a taken event leaves the
             // change waiting instead of dropping it.
             EXPECT_EQ(t.queued_changes(), 1u);
         }},
        {"pointer capture offers a move before and after the document",
         [](ViewDispatch& t) {
             // With the pointer captured, one move reaches the ordinary handler twice, which is
             // why the log below holds two equal lines.
             t.app.capture_pointer();
             t.app.on_event(t.handler("event", false));
         },
         [](ViewDispatch& t) { return t.mouse_at(EventType::MouseMove, t.centre("save")); },
         true, // the hover moved
         {"event move", "event move"},
         nullptr},
        {"a Left release runs every click binding of the name, in order", nullptr,
         [](ViewDispatch& t) { return t.click("save"); }, true, {"save 1", "save 2"}, nullptr},
        {"a Right release empties the activation queue and runs nothing",
         [](ViewDispatch& t) {
             // Puts the pointer where the release will happen, so the release does not move the
             // hover and the expected answer of false depends on the activation alone.
             t.mouse_at(EventType::MouseMove, {790, 590});
             // Queued by hand, so there is an activation that the Right release must discard
             // without running the save bindings.
             probe::activated_widgets(t.document()).push_back("save");
         },
         [](ViewDispatch& t) { return t.mouse_at(EventType::MouseUp, {790, 590}, MouseButton::Right); },
         false,
         {},
         [](ViewDispatch& t) { EXPECT_TRUE(probe::activated_widgets(t.document()).empty()); }},
        {"a release an event handler takes drops the activations and keeps the changes",
         [](ViewDispatch& t) {
             t.app.on_event(t.handler("event", true));
             t.queue_change("volume", "0.3", false);
         },
         [](ViewDispatch& t) {
             const Point at = t.centre("save");
             t.mouse_at(EventType::MouseDown, at);
             return t.mouse_at(EventType::MouseUp, at);
         },
         true,
         {"event down", "event up"},
         [](ViewDispatch& t) {
             // An activation left behind would run the save bindings at some later release, so it
             // is dropped; a change carries a value the host still has to learn, so it stays.
             EXPECT_TRUE(probe::activated_widgets(t.document()).empty());
             EXPECT_EQ(t.queued_changes(), 1u);
         }},
        {"live values run the change bindings, the final one the commit bindings too",
         [](ViewDispatch& t) {
             // Outside a colour drag, changes of the same name are not merged: the three entries
             // give three change calls, and the final one adds the commit call.
             t.queue_change("volume", "0.2", true);
             t.queue_change("volume", "0.4", true);
             t.queue_change("volume", "0.5", false);
         },
         [](ViewDispatch& t) { return t.dispatch(key_up()); }, true,
         {"change volume 0.2", "change volume 0.4", "change volume 0.5", "commit volume 0.5"}, nullptr},
        {"a slider dragged by hand",
         nullptr,
         [](ViewDispatch& t) {
             // Both points are computed before the press. They are found through the starting
             // value, and the press moves the slider away from it.
             const Point from = t.along_slider(0.2);
             const Point to = t.along_slider(0.4);
             t.mouse_at(EventType::MouseMove, from);
             t.mouse_at(EventType::MouseDown, from); // jumps there
             t.mouse_at(EventType::MouseMove, to);
             // The release reports 0.4 once more as the final value, so the change binding runs
             // with it a second time before the commit binding.
             return t.mouse_at(EventType::MouseUp, to);
         },
         true,
         {"change volume 0.2", "change volume 0.4", "change volume 0.4", "commit volume 0.4"},
         nullptr},
        {"a scroll with a builder asks for a rebuild", nullptr,
         [](ViewDispatch& t) {
             const Point at = t.centre("rows");
             return t.dispatch(test::wheel(at.x, at.y, -10));
         },
         true, {},
         [](ViewDispatch& t) {
             // The dispatch only notes that a rebuild is wanted; the builder is not run inside it.
             EXPECT_TRUE(ap::scroll_rebuild(t.app));
             EXPECT_TRUE(ap::rebuild_requested(t.app));
             EXPECT_TRUE(probe::widget_scrolls(t.document()).empty());
         }},
        {"an event that changed nothing answers false", nullptr,
         [](ViewDispatch& t) { return t.dispatch(key_up()); }, false, {}, nullptr},
    };
    // Each row starts from a fresh App, so handlers, queues and pointer capture of the row before
    // are gone. The view has to be set again for the same reason.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        app = App();
        page.log.clear();
        app.set_view([this](View& v) { page.build(v); });
        if (row.arrange) row.arrange(*this);
        // Cleared after arrange, which may dispatch events of its own, so the flag checked below
        // comes from act.
        ap::dirty(app) = false;
        EXPECT_EQ(row.act(*this), row.answer);
        EXPECT_EQ(page.log, row.log);
        // In these rows the answer and the request for a frame agree: an event that changed
        // something needs a new picture, and one that did not must not cost a frame.
        EXPECT_EQ(ap::dirty(app), row.answer);
        if (row.check) row.check(*this);
    }
}

TEST_F(ViewDispatch, ScrolledListsShowTheirNewWindowAfterTheRebuild) {
    const Point at = centre("rows");
    ASSERT_TRUE(dispatch(test::wheel(at.x, at.y, -10)));
    ASSERT_TRUE(ap::rebuild_requested(app));
    // The scroll itself leaves the markup alone, so the first row is still there until the view is
    // rebuilt.
    EXPECT_NE(root_markup().find(">Row 0<"), std::string::npos);
    app.rebuild_view(); // as the frame loop does
    layout();
    EXPECT_EQ(root_markup().find(">Row 0<"), std::string::npos) << "the list asked the document where it stands";
}

TEST_F(ViewDispatch, WithoutABuilderAScrollOnlyEmptiesTheQueue) {
    // Built by hand between begin and end and handed over finished, so the App has no function it
    // could call to build the view again.
    View built(ViewTheme::Tavrin);
    built.begin(nullptr);
    page.build(built);
    built.end();
    App loaded;
    loaded.load_view(built);
    loaded.document().layout(kWidth, kHeight, nullptr);
    const Rect list = loaded.document().find_element_rect("rows");
    // A list without height would let the wheel event miss it, and the expectations below would
    // then prove nothing.
    ASSERT_GT(list.h, 0);
    loaded.dispatch(test::wheel(list.x + list.w / 2, list.y + list.h / 2, -10));
    EXPECT_TRUE(probe::widget_scrolls(loaded.document()).empty());
    EXPECT_FALSE(ap::scroll_rebuild(loaded));
    // A request would be pointless here, as there is no builder to serve it; the queue still has
    // to be emptied, or it would grow with each scroll.
    EXPECT_FALSE(ap::rebuild_requested(loaded));
}

// The drag of a colour field reports final changes held until it ends; the
// first event after it delivers them merged by name with its own.
TEST_F(ViewDispatch, ChangesHeldDuringAColourDragArriveMergedAfterIt) {
    // Found by its starting colour and kept as a point, since the drag changes that colour.
    const Point chip = centre("[data-tvr-color=#ff0000]");
    mouse_at(EventType::MouseMove, chip);
    mouse_at(EventType::MouseDown, chip);
    // Queued after the press, so these final changes arrive while the drag is under way and have
    // to be held back.
    queue_change("accent", "#111111", false);
    queue_change("other", "first", false);
    EXPECT_TRUE(mouse_at(EventType::MouseMove, {chip.x + 30, chip.y}));
    ASSERT_EQ(page.log.size(), 1u) << "the live value goes at once";
    // The exact colour depends on the layout of the picker, so the test checks only how the line
    // starts.
    EXPECT_EQ(page.log[0].rfind("change accent #", 0), 0u);
    EXPECT_EQ(ap::held_changes(app).size(), 2u);

    queue_change("accent", "#222222", false);
    queue_change("other", "second", false);
    EXPECT_TRUE(mouse_at(EventType::MouseMove, {chip.x + 60, chip.y}));
    ASSERT_EQ(page.log.size(), 2u);
    // Held changes are appended and not yet merged: two from the first move and two from this one
    // make four.
    EXPECT_EQ(ap::held_changes(app).size(), 4u);
    // Cuts off the 14 characters in front of the value, leaving the colour that the release is
    // expected to settle on.
    const std::string last = page.log[1].substr(std::string("change accent ").size());
    page.log.clear();

    // The release settles the field on its last colour: one entry per name,
    // the accent's with the settled value and final, so committed too.
    EXPECT_TRUE(mouse_at(EventType::MouseUp, {chip.x + 60, chip.y}));
    EXPECT_TRUE(ap::held_changes(app).empty());
    // The held entries were accent, other, accent, other, followed by the accent's settled value.
    // Merged by name, accent keeps the first place with the last colour, and other follows with
    // "second" in place of "first".
    EXPECT_EQ(page.log, (Log{"change accent " + last, "commit accent " + last, "change other second"}));
}

// Whatever else an event did, it ends by taking the scroll queue: also a
// colour drag's event that delivered no live change.
TEST_F(ViewDispatch, AColourDragEventStillTakesTheScrollQueue) {
    const Point chip = centre("[data-tvr-color=#ff0000]");
    mouse_at(EventType::MouseMove, chip);
    // Put into the queue before the press, so one event has both a scroll to take and a change to
    // hold.
    probe::widget_scrolls(document()).push_back(Change{"rows", "240", false});
    queue_change("other", "held", false);
    EXPECT_TRUE(mouse_at(EventType::MouseDown, chip)); // begins the drag: no live change
    EXPECT_TRUE(page.log.empty());
    // The press begins the drag, so the change queued before it is already held and not delivered
    // with this event.
    EXPECT_EQ(ap::held_changes(app).size(), 1u);
    EXPECT_TRUE(probe::widget_scrolls(document()).empty());
    EXPECT_TRUE(ap::scroll_rebuild(app));
    EXPECT_TRUE(ap::rebuild_requested(app));
}

TEST_F(ViewDispatch, HandlersSeeTheHoveredElementsDeepestFirst) {
    std::vector<std::string> seen;
    app.on_event([&](const Event&, const std::vector<Document::HoverInfo>& chain) {
        for (const Document::HoverInfo& info : chain) {
            const auto name = std::find_if(info.attrs.begin(), info.attrs.end(),
                                           [](const auto& a) { return a.first == "data-orv-name"; });
            // Elements without a name are skipped, so the expected list holds just the button and
            // the panel around it.
            if (name != info.attrs.end()) seen.push_back(name->second);
        }
        return false;
    });
    mouse_at(EventType::MouseMove, centre("save"));
    EXPECT_EQ(seen, (std::vector<std::string>{"save", "main"}));
}

TEST_F(ViewDispatch, AResizeAsksForAFrame) {
    ap::dirty(app) = false;
    Event resize;
    resize.type = EventType::Resize;
    // Here the answer and the dirty flag differ: no handler or widget took the resize, but the
    // picture has to be drawn again at the new size.
    EXPECT_FALSE(dispatch(resize));
    EXPECT_TRUE(ap::dirty(app));
}

// Callbacks work on the App from copies of the lists: what they change
// takes effect from the next event on.
TEST_F(ViewDispatch, CallbacksMayLoadHtmlAndRegisterHandlers) {
    // Both handlers registered below count here, so the next event must add exactly two.
    int late_calls = 0;
    app.set_view([&](View& v) {
        v.button("Save", true, "save").on_click([&] {
            page.log.push_back("first");
            // Clears the list that holds the running binding. The second binding still runs,
            // because the dispatch works through its copy.
            app.load_html("<p>replaced</p>"); // empties the binding lists
            app.on_event_capture([&](const Event&, const std::vector<Document::HoverInfo>&) {
                ++late_calls;
                return false;
            });
            app.on_event([&](const Event&, const std::vector<Document::HoverInfo>&) {
                ++late_calls;
                return false;
            });
        });
        v.button("Again", false, "save").on_click([&] { page.log.push_back("second"); });
    });
    EXPECT_TRUE(click("save"));
    EXPECT_EQ(page.log, (Log{"first", "second"}));
    EXPECT_EQ(late_calls, 0);
    EXPECT_TRUE(ap::click_bindings(app).empty());
    dispatch(key_up());
    // One call from each phase: the capture handler answers false, so the event goes on to the
    // ordinary handler.
    EXPECT_EQ(late_calls, 2);
}

TEST_F(ViewDispatch, AHandlerRegisteredInThePointerPhaseWaitsForTheNextEvent) {
    int late_calls = 0;
    // With the pointer captured, the ordinary handlers get two passes over one move. The outer
    // handler registers a new one in the first pass, and the second pass must not pick it up.
    app.capture_pointer();
    app.on_event([&](const Event&, const std::vector<Document::HoverInfo>&) {
        app.on_event([&](const Event&, const std::vector<Document::HoverInfo>&) {
            ++late_calls;
            return false;
        });
        return false;
    });
    mouse_at(EventType::MouseMove, {5, 5});
    EXPECT_EQ(late_calls, 0) << "neither after the document in the same event";
}

TEST_F(ViewDispatch, AThrowingHandlerEndsTheDispatchAndLeavesTheQueues) {
    struct Case {
        const char* name;
        bool capture;
    };
    for (const Case c : {Case{"capture", true}, Case{"ordinary", false}}) {
        SCOPED_TRACE(c.name);
        app = App();
        page.log.clear();
        app.set_view([this](View& v) { page.build(v); });
        // The return type is written out because the body only throws; a deduced type would be
        // void and would not fit the handler.
        const auto thrower = [](const Event&, const std::vector<Document::HoverInfo>&) -> bool {
            throw std::runtime_error("handler failed");
        };
        if (c.capture) {
            app.on_event_capture(thrower);
            // Would log a line if the dispatch went on after the exception, so the empty log below
            // shows that it did not.
            app.on_event_capture(handler("after", true));
        } else {
            app.on_event(thrower);
            app.on_event(handler("after", true));
        }
        const Point at = centre("save");
        // The document takes each event before the ordinary handlers fail.
        if (!c.capture) {
            // The press has to reach the document, or the release could activate nothing. It
            // throws as well, but after the document has taken it.
            EXPECT_THROW(mouse_at(EventType::MouseDown, at), std::runtime_error);
        }
        queue_change("volume", "0.3", false);
        // The exception passes out of the dispatch to the caller; handlers are not guarded the way
        // bound callbacks are.
        EXPECT_THROW(mouse_at(EventType::MouseUp, at), std::runtime_error);
        EXPECT_TRUE(page.log.empty());
        EXPECT_EQ(queued_changes(), 1u);
        // A throw in the capture phase comes before the document, so nothing was activated. An
        // ordinary handler throws after it, so the activation of the release is still in the
        // queue.
        EXPECT_EQ(probe::activated_widgets(document()).size(), c.capture ? 0u : 1u);
    }
}

TEST_F(ViewDispatch, ATabSwitchTellsOnLayoutChanged) {
    App::Config config;
    int layout_calls = 0;
    int late_calls = 0;
    // What it registers takes part from the next event on.
    config.on_layout_changed = [&] {
        ++layout_calls;
        // The lambda refers to the fixture's app. The assignment below replaces the contents of
        // that same object, so the reference stays good.
        app.on_event([&](const Event&, const std::vector<Document::HoverInfo>&) {
            ++late_calls;
            return false;
        });
    };
    app = App(config);
    app.set_view([](View& v) {
        v.document_view("workspace", [](View& d) {
            d.document([](View& c) { c.paragraph("Scene text", "", "scene"); }, "Scene");
            // Docked as a tab next to the scene, which gives the test a tab that is not in front
            // and can be switched to.
            d.dockpanel("Notes", DockLocation::tab(), [](View& c) { c.paragraph("Notes text", "", "notes"); }, {},
                        "notes");
        });
    });
    const Point tab = centre("[data-tvr-target=#notes-body]");
    mouse_at(EventType::MouseMove, tab);
    // Cleared after the move, so the flag below belongs to the press that switches the tab.
    ap::dirty(app) = false;
    EXPECT_TRUE(mouse_at(EventType::MouseDown, tab));
    EXPECT_EQ(layout_calls, 1);
    EXPECT_TRUE(ap::dirty(app));
    // The callback ran during the press, so the handler it registered must wait for the key event
    // after it.
    EXPECT_EQ(late_calls, 0);
    dispatch(key_up());
    EXPECT_EQ(late_calls, 1);
}

TEST_F(ViewDispatch, FailingCallbacksArePrintedAndTheNextOneRuns) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* line;
    };
    // The second row throws an int, which has no message to print, so its line ends right after
    // "failed".
    const Case cases[] = {
        {"a standard exception", [] { throw std::runtime_error("no disk"); }, "failed: no disk\n"},
        {"another kind", [] { throw 42; }, "failed\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App::Config config;
        config.on_layout_changed = c.fail;
        app = App(config);
        page.log.clear();
        app.set_view([&](View& v) {
            // The failing binding comes first under the shared name, so the log line of the next
            // one shows that the failure did not stop the rest.
            v.button("Save", true, "save").on_click(c.fail);
            v.button("Again", false, "save").on_click([&] { page.log.push_back("click after"); });
            v.paragraph("Field", "", "field")
                .on_change([&](std::string_view) { c.fail(); })
                .on_commit([&](std::string_view) { c.fail(); });
            v.paragraph("Next", "", "next").on_change([&](std::string_view s) { page.log.push_back("change " + std::string(s)); });
            v.document_view("workspace", [](View& d) {
                d.document([](View& p) { p.paragraph("Scene text"); }, "Scene");
                d.dockpanel("Notes", DockLocation::tab(), [](View& p) { p.paragraph("Notes text"); }, {}, "notes");
            });
        });
        // Starts after the view is set, so it holds only what the events below print.
        test::StderrCapture err;
        EXPECT_TRUE(click("save"));
        // A final change runs both the change and the commit binding, and both fail, so this one
        // entry prints two lines.
        queue_change("field", "1", false);
        queue_change("next", "2", false);
        EXPECT_TRUE(dispatch(key_up()));
        const Point tab = centre("[data-tvr-target=#notes-body]");
        mouse_at(EventType::MouseMove, tab);
        EXPECT_TRUE(mouse_at(EventType::MouseDown, tab)) << "the dispatch goes on";
        // The expected text is in the order of the events: the click, the change, the commit,
        // which is also reported as a change callback, and last the layout callback.
        EXPECT_EQ(err.text(), std::string("OrvaneUI click callback ") + c.line + "OrvaneUI change callback " + c.line +
                                  "OrvaneUI change callback " + c.line + "OrvaneUI on_layout_changed " + c.line);
        EXPECT_EQ(page.log, (Log{"click after", "change 2"}));
    }
}

// The merged entry is live only if each entry of its name was: live, final, live for "a" gives the
// value "3" as final, so the commit bindings still run although the last value was a live one.
TEST(CoalesceByName, LastValueFirstPositionLiveOnlyWhenAllWere) {
    using Changes = std::vector<Change>;
    const struct {
        const char* name;
        Changes in;
        Changes out;
    } cases[] = {
        {"empty", {}, {}},
        {"distinct names keep their order", {{"a", "1", false}, {"b", "2", true}}, {{"a", "1", false}, {"b", "2", true}}},
        {"a repeated name takes the last value at the first position",
         {{"a", "1", true}, {"b", "x", false}, {"a", "2", true}, {"a", "3", true}},
         {{"a", "3", true}, {"b", "x", false}}},
        {"one final change makes the merged entry final",
         {{"a", "1", true}, {"a", "2", false}, {"a", "3", true}},
         {{"a", "3", false}}},
        {"a final change first, live ones after", {{"a", "1", false}, {"a", "2", true}}, {{"a", "2", false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Changes out = detail::coalesce_by_name(c.in);
        // Stops the test on a wrong count, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(out.size(), c.out.size());
        // Compared field by field, so a failure shows whether the name, the value or the live flag
        // is wrong.
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].name, c.out[i].name);
            EXPECT_EQ(out[i].value, c.out[i].value);
            EXPECT_EQ(out[i].live, c.out[i].live);
        }
    }
}

} // namespace
} // namespace orvaneui
