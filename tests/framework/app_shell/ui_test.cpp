// The embeddable Ui without a GPU: its state after construction, ownership
// and the log sink it installs, init, content and the epochs, edits by id,
// whether a frame is due, and the frame callbacks.
#include "support/document_probe.hpp"
#include "support/ui_probe.hpp"

#include "orvaneui/imm_runtime.hpp"
#include "orvaneui/log.hpp"
#include "orvaneui/ui.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

namespace orvaneui {
namespace {

namespace up = test::ui_probe;

// These hold at compile time: a Ui can be handed on but not duplicated, so one record has one
// owner. The moves are noexcept, so a handover cannot stop halfway with an exception.
static_assert(!std::is_copy_constructible_v<Ui>, "a copy would share the record and its log sink");
static_assert(!std::is_copy_assignable_v<Ui>);
static_assert(std::is_nothrow_move_constructible_v<Ui> && std::is_nothrow_move_assignable_v<Ui>);

// Compared as a whole by SinkLog::saw, so a change to the library's wording has to be made here
// too.
constexpr const char* kRefusedBackendLine = "[orvaneui] init_embedded: GpuContext backend does not match the backend "
                                            "OrvaneUI was compiled for; rebuild with the matching ORVANEUI_BACKEND.";

// What a legacy log sink received.
struct SinkLog {
    std::vector<std::pair<int, std::string>> lines;
    // The sink is a plain function pointer, so the instance comes back through the user pointer.
    // The SinkLog must therefore live as long as lines can still reach it. The text is copied into
    // a string and does not depend on the caller's buffer.
    static void sink(int level, const char* text, void* user) {
        static_cast<SinkLog*>(user)->lines.emplace_back(level, text);
    }
    // Looks for an exact level and text at any position, so other lines logged in between do not
    // disturb a test.
    bool saw(int level, std::string_view text) const {
        for (const auto& [l, t] : lines)
            if (l == level && t == text) return true;
        return false;
    }
};

// The description stores the address of the log, not a copy, so the log has to outlive the
// installed sink.
InitDesc sink_desc(SinkLog& log) {
    InitDesc desc;
    desc.log_sink = SinkLog::sink;
    desc.log_user_data = &log;
    return desc;
}

// Keeps the default log outputs quiet while a test logs on purpose, and
// leaves no legacy sink behind.
struct QuietLog {
    // A handler that does nothing is still a handler and takes the records; the empty one set in
    // the destructor removes it again.
    QuietLog() { set_log_handler([](const LogRecord&) {}); }
    // Tests declare this object first, so it is destroyed last, after the Ui has had its chance to
    // remove its own sink.
    ~QuietLog() {
        set_log_handler({});
        // Clearing takes the token of the installed sink, which is not known here. Installing a
        // null sink yields a fresh token, and clearing with that one works whoever installed the
        // sink before.
        detail::clear_log_sink(detail::set_log_sink(nullptr, nullptr));
    }
};

// A Ui with nothing left to show: as after a render.
void settle(Ui& ui) {
    // The immediate-mode view has a dirty state of its own, which this leaves alone: a Ui whose
    // view is dirty still needs a frame after settling.
    up::dirty(ui) = false;
    up::animating(ui) = false;
}

TEST(Ui, NewUiNeedsAFrameAndHoldsNothing) {
    Ui ui;
    // Dirty from the start, so a host that draws only when asked still gets its first frame.
    EXPECT_TRUE(ui.needs_update());
    EXPECT_TRUE(up::dirty(ui));
    EXPECT_FALSE(up::animating(ui));
    EXPECT_EQ(ui.html_epoch(), 0u);
    EXPECT_EQ(ui.render_epoch(), 0u);
    EXPECT_FALSE(ui.pointer_captured());
    // Zero stands for no sink installed by this Ui; an init with a sink makes the token nonzero.
    EXPECT_EQ(up::log_sink_token(ui), 0u);
    EXPECT_TRUE(up::click_handlers(ui).empty());
    EXPECT_TRUE(up::hover_chain(ui).empty());
    EXPECT_FALSE(ui.renderer().ready());
    EXPECT_EQ(color_word(ui.clear_color()), color_word(Color{30, 30, 46, 255}));
    EXPECT_EQ(&ui.document(), &std::as_const(ui).document());
    EXPECT_EQ(&ui.renderer(), &std::as_const(ui).renderer());
}

TEST(Ui, MovesCarryTheRecord) {
    Ui a;
    a.html("<p>a</p>");
    // The tests below compare this address, which shows that a move hands over the same record and
    // does not build a second one.
    const detail::UiImpl* record = detail::ui_impl(a);
    Ui b = std::move(a);
    // A moved-from Ui holds a null record. The tests do no more with one than destroy it or look
    // at this pointer.
    EXPECT_EQ(detail::ui_impl(a), nullptr);
    EXPECT_EQ(detail::ui_impl(b), record);
    Ui c;
    // Here the target already has a record of its own, which gives way to the one moved in.
    c = std::move(b);
    EXPECT_EQ(detail::ui_impl(c), record);
    EXPECT_EQ(c.html_epoch(), 1u);
    // The reference makes this a self-move without the spelling that compilers warn about. An
    // assignment that dropped its own record before taking the other would end with null here.
    Ui& same = c;
    c = std::move(same);
    EXPECT_EQ(detail::ui_impl(c), record);
}

TEST(Ui, ContentMarksDirtyAndHtmlCountsEpochs) {
    struct Case {
        const char* name;
        void (*change)(Ui&);
        std::uint64_t epoch_step;
    };
    // The lambdas capture nothing, so they convert to the plain function pointers of Case. The
    // rows share one Ui and run in this order.
    const Case cases[] = {
        {"html", [](Ui& ui) { ui.html("<p>x</p>"); }, 1},
        {"css", [](Ui& ui) { ui.css("p{color:red}"); }, 0},
        {"mount", [](Ui& ui) { ui.mount([] {}); }, 0},
        {"invalidate", [](Ui& ui) { ui.invalidate(); }, 0},
        {"reset", [](Ui& ui) { ui.reset(); }, 0},
        {"mark_dirty", [](Ui& ui) { ui.mark_dirty(); }, 0},
        {"init without anything", [](Ui& ui) { ui.init(InitDesc{}); }, 0},
    };
    Ui ui;
    for (const Case& c : cases) {
        // Both flags start opposite to the expected result, since each of these changes makes the
        // Ui dirty and ends the animating state.
        up::dirty(ui) = false;
        up::animating(ui) = true;
        const std::uint64_t before = ui.html_epoch();
        c.change(ui);
        EXPECT_TRUE(up::dirty(ui)) << c.name;
        EXPECT_FALSE(up::animating(ui)) << c.name;
        // Measured from the value before the row, so the rows do not depend on a running total:
        // the html row goes from 0 to 1 and the others stay at 1.
        EXPECT_EQ(ui.html_epoch(), before + c.epoch_step) << c.name;
        EXPECT_EQ(ui.render_epoch(), 0u) << c.name;
    }
    ui.css("p{color:blue}");
    EXPECT_EQ(probe::user_css(ui.document()), "p{color:blue}");
    ui.html("<p id=x>y</p>");
    EXPECT_EQ(probe::html(ui.document()), "<p id=x>y</p>");
}

TEST(Ui, SetClearColorSetsDirtyAlone) {
    Ui ui;
    up::dirty(ui) = false;
    // Set beforehand to show the difference from the content changes: a new clear colour asks for
    // a frame but leaves the animating flag standing.
    up::animating(ui) = true;
    ui.set_clear_color(Color{1, 2, 3, 4});
    EXPECT_EQ(color_word(ui.clear_color()), color_word(Color{1, 2, 3, 4}));
    EXPECT_TRUE(up::dirty(ui));
    EXPECT_TRUE(up::animating(ui));
}

TEST(Ui, ResetEmptiesContentAndHandlersAndKeepsTheRest) {
    Ui ui;
    InitDesc desc;
    // Answers for one name only, so "kept" after the reset proves that this same loader is still
    // installed.
    desc.resource_loader = [](std::string_view url) { return url == "kept.css" ? std::string("kept") : std::string(); };
    ui.init(desc);
    ui.set_clear_color(Color{9, 8, 7, 255});
    ui.html("<p id=a>one</p>");
    ui.css("p{color:red}");
    int view_runs = 0;
    ui.mount([&] { ++view_runs; });
    ui.on_click("#a", [] {});
    ui.on_event_capture([](const Event&, const std::vector<Document::HoverInfo>&) { return false; });
    ui.on_event([](const Event&, const std::vector<Document::HoverInfo>&) { return false; });
    ui.on_frame([](double) {});
    // Filled by hand, so the test has a hover chain to lose without a layout or pointer events.
    up::hover_chain(ui).resize(2);
    ui.capture_pointer();
    // Clears the dirty flag that the calls above set, so the dirty state found after the reset is
    // the reset's own.
    settle(ui);

    ui.reset();
    EXPECT_EQ(probe::html(ui.document()), "");
    EXPECT_EQ(probe::user_css(ui.document()), "");
    EXPECT_FALSE(ui.document().imm_dirty()); // no view function left to run
    // Would run a view that was still mounted. The count of 0 also shows that mount stores the
    // function without running it.
    ui.document().tick_imm();
    EXPECT_EQ(view_runs, 0);
    EXPECT_TRUE(up::click_handlers(ui).empty());
    EXPECT_TRUE(up::capture_handlers(ui).empty());
    EXPECT_TRUE(up::event_handlers(ui).empty());
    EXPECT_TRUE(up::frame_callbacks(ui).empty());
    EXPECT_TRUE(up::hover_chain(ui).empty());
    EXPECT_FALSE(ui.pointer_captured());
    EXPECT_TRUE(up::dirty(ui));
    EXPECT_EQ(color_word(ui.clear_color()), color_word(Color{9, 8, 7, 255}));
    EXPECT_EQ(probe::resource_loader(ui.document())("kept.css"), "kept");
    // The epochs go on from before the reset.
    EXPECT_EQ(ui.html_epoch(), 1u);
    ui.html("<p>two</p>");
    EXPECT_EQ(ui.html_epoch(), 2u);
}

TEST(Ui, EditsByIdAskForAFrameOnlyWhenTheyChangeSomething) {
    Ui ui;
    // The element "a" holds a span and "p" holds only text, which is the difference the set_text
    // rows depend on.
    ui.html("<div id=a class=x><span>t</span></div><p id=p>text</p>");
    struct Case {
        const char* name;
        bool (*edit)(Ui&);
        bool changed;
    };
    // The rows edit one document in turn: set_attr replaces class x by y, and remove_attr then
    // takes that class away.
    const Case cases[] = {
        {"set_attr on an unknown id", [](Ui& ui) { return ui.set_attr("nope", "k", "v"); }, false},
        {"remove_attr on an unknown id", [](Ui& ui) { return ui.remove_attr("nope", "k"); }, false},
        {"set_text on an unknown id", [](Ui& ui) { return ui.set_text("nope", "t"); }, false},
        {"set_text on an element holding another", [](Ui& ui) { return ui.set_text("a", "t"); }, false},
        {"set_attr", [](Ui& ui) { return ui.set_attr("a", "class", "y"); }, true},
        {"remove_attr", [](Ui& ui) { return ui.remove_attr("a", "class"); }, true},
        {"set_text", [](Ui& ui) { return ui.set_text("p", "new"); }, true},
    };
    for (const Case& c : cases) {
        up::dirty(ui) = false;
        up::animating(ui) = true;
        EXPECT_EQ(c.edit(ui), c.changed) << c.name;
        EXPECT_EQ(up::dirty(ui), c.changed) << c.name;
        // A successful edit clears the animating flag like other new content, and a refused one
        // must leave it set, hence the negation.
        EXPECT_EQ(up::animating(ui), !c.changed) << c.name;
    }
}

TEST(Ui, NeedsUpdateWhenDirtyAnimatingOrTheViewIsDirty) {
    Ui ui;
    ui.html("<p>x</p>");
    const struct {
        const char* name;
        bool dirty, animating, view_dirty;
    } cases[] = {
        {"nothing", false, false, false},
        {"dirty", true, false, false},
        {"animating", false, true, false},
        {"the immediate-mode view", false, false, true},
    };
    for (const auto& c : cases) {
        // Removes the view that an earlier row may have mounted; otherwise its dirty state would
        // count in this row too.
        ui.reset();
        if (c.view_dirty) ui.mount([] {});
        // The flags are written last because reset and mount both set dirty themselves and would
        // overwrite the row's values.
        up::dirty(ui) = c.dirty;
        up::animating(ui) = c.animating;
        EXPECT_EQ(ui.needs_update(), c.dirty || c.animating || c.view_dirty) << c.name;
        // Asking must neither clear the flag nor set it: in the row with a dirty view the answer
        // is true while this flag stays false.
        EXPECT_EQ(up::dirty(ui), c.dirty) << c.name << ": a query";
    }
}

// A blinking caret makes a frame due, and needs_update advances the blink.
TEST(Ui, NeedsUpdateAdvancesTheCaretBlink) {
    Ui ui;
    ui.html("<input id=f type=text value=abc style='width:200px;height:30px'>");
    // The field has no rectangle to aim at before a layout has run.
    ui.document().layout(800, 600, nullptr);
    const Rect field = ui.document().find_element_rect("#f");
    Event press;
    press.type = EventType::MouseDown;
    // Five pixels in from the left edge and half-way down, so the press lands well inside the
    // field.
    press.pos = Point{field.x + 5, field.y + field.h / 2};
    ui.dispatch(press);
    press.type = EventType::MouseUp;
    ui.dispatch(press);
    // Without an active text input there is no caret to blink, and the loop below would wait for
    // nothing.
    ASSERT_TRUE(ui.text_input_active());

    // A short interval against steps of 7 ms: 100 tries give the blink at least 700 ms, and the
    // loop ends at the first flip, so a slow machine does not fail the test.
    ui.document().set_caret_blink_interval(20);
    bool flipped = false;
    for (int i = 0; i < 100 && !flipped; ++i) {
        // Settled again on each pass, so a true answer can come only from the caret.
        settle(ui);
        std::this_thread::sleep_for(std::chrono::milliseconds(7));
        flipped = ui.needs_update();
    }
    EXPECT_TRUE(flipped);
    EXPECT_TRUE(up::dirty(ui));
}

TEST(Ui, InitInstallsTheLoaderAndTheLogSinkInOrder) {
    QuietLog quiet;
    Ui ui;
    SinkLog first;
    InitDesc desc = sink_desc(first);
    desc.resource_loader = [](std::string_view url) { return "served " + std::string(url); };
    // A new Ui is dirty already; settling first makes the flag below a result of init.
    settle(ui);
    ui.init(desc);
    EXPECT_TRUE(up::dirty(ui));
    EXPECT_EQ(probe::resource_loader(ui.document())("a.css"), "served a.css");
    EXPECT_NE(up::log_sink_token(ui), 0u);
    log(LogLevel::Warn, "to the first");
    EXPECT_TRUE(first.saw(int(LogLevel::Warn), "to the first"));

    // A second init with a sink replaces the first; without a loader the
    // document keeps its loader.
    SinkLog second;
    const std::uint64_t first_token = up::log_sink_token(ui);
    ui.init(sink_desc(second));
    // Tokens grow with each installation, so the token of a replaced sink cannot be mistaken for
    // that of the current one.
    EXPECT_GT(up::log_sink_token(ui), first_token);
    EXPECT_EQ(probe::resource_loader(ui.document())("b.css"), "served b.css");
    log(LogLevel::Info, "to the second");
    // The second sink takes the place of the first instead of being added to it, so the first must
    // not receive this line.
    EXPECT_FALSE(first.saw(int(LogLevel::Info), "to the second"));
    EXPECT_TRUE(second.saw(int(LogLevel::Info), "to the second"));

    // An init without a sink keeps the installed one.
    ui.init(InitDesc{});
    // The second half of the pair is the user pointer, which tells the two logs apart although
    // both use the same sink function.
    EXPECT_EQ(detail::legacy_log_sink().second, &second);
}

TEST(Ui, InitWithAnotherBackendLogsAndLeavesTheRendererNotReady) {
    QuietLog quiet;
    Ui ui;
    SinkLog sink;
    // Only the backend is filled in, since that field is what the refusal is about.
    GpuContext metal;
    metal.backend = kGpuBackendMetal;
    InitDesc desc = sink_desc(sink);
    desc.gpu = &metal;
    ui.init(desc);
    // The line arrives at the sink given in the same call, so init has to install the sink before
    // it deals with the GPU context. The other way round, the host would not see why its renderer
    // is not ready.
    EXPECT_TRUE(sink.saw(int(LogLevel::Error), kRefusedBackendLine));
    EXPECT_FALSE(ui.renderer().ready());
    EXPECT_TRUE(ui.needs_update());
}

TEST(Ui, AGoneUiRemovesItsLogSinkOnlyWhileItIsTheInstalledOne) {
    QuietLog quiet;
    SinkLog log_a, log_b, other;
    {
        Ui a;
        a.init(sink_desc(log_a));
        EXPECT_EQ(detail::legacy_log_sink().second, &log_a);
    }
    EXPECT_EQ(detail::legacy_log_sink().first, nullptr);

    {
        Ui b;
        b.init(sink_desc(log_b));
        // Makes the token held by b an old one. Its destructor must compare before it clears, or
        // it would remove a sink that belongs to someone else.
        detail::set_log_sink(SinkLog::sink, &other); // someone else's since
    }
    EXPECT_EQ(detail::legacy_log_sink().second, &other);

    // The sink moves with the record: a moved-from Ui removes nothing, the
    // owner does, and so does assigning over the owner.
    auto moved = std::make_unique<Ui>();
    moved->init(sink_desc(log_a));
    Ui owner = std::move(*moved);
    // Destroys the moved-from Ui while the record lives on in owner; the sink must survive this.
    moved.reset();
    EXPECT_EQ(detail::legacy_log_sink().second, &log_a);
    // Assigning an empty Ui drops the old record, and its sink goes with it.
    owner = Ui();
    EXPECT_EQ(detail::legacy_log_sink().first, nullptr);
}

TEST(Ui, FrameCallbacksRunInOrderFromACopy) {
    Ui ui;
    std::vector<std::string> calls;
    ui.on_frame([&](double dt) { calls.push_back("first " + std::to_string(int(dt * 1000))); });
    ui.on_frame([&](double) {
        calls.push_back("second");
        // Grows the list while the callbacks run, which would invalidate an iteration over the
        // list itself. The second frame registers another one in the same way, so "added" still
        // appears just once there.
        ui.on_frame([&](double) { calls.push_back("added"); }); // from the next frame on
    });
    ui.run_frame_callbacks(0.016);
    // 0.016 seconds are logged as 16, which shows that the step reaches the callbacks unchanged.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 16", "second"}));
    calls.clear();
    ui.run_frame_callbacks(0.001);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second", "added"}));
}

TEST(Ui, AFrameCallbackMayDestroyItsUiAndExceptionsPassThrough) {
    auto ui = std::make_unique<Ui>();
    int after = 0;
    // Destroys the Ui, and with it the list this callback was registered in, while the callback
    // runs. run_frame_callbacks must therefore work from its copy and not touch the record
    // afterwards.
    ui->on_frame([&](double) { ui.reset(); });
    ui->on_frame([&](double) { ++after; }); // copied before the first ran
    ui->run_frame_callbacks(0.0);
    EXPECT_EQ(ui, nullptr);
    EXPECT_EQ(after, 1);

    Ui throwing;
    int later = 0;
    throwing.on_frame([](double) { throw std::runtime_error("host"); });
    throwing.on_frame([&](double) { ++later; });
    EXPECT_THROW(throwing.run_frame_callbacks(0.0), std::runtime_error);
    // The exception leaves at once: callbacks registered after the one that threw are skipped for
    // this frame.
    EXPECT_EQ(later, 0);
}

TEST(Ui, ReadsThroughToTheDocument) {
    Ui ui;
    ui.html("<div id=a style='width:300px;height:900px'></div>");
    ui.document().layout(800, 600, nullptr);
    EXPECT_EQ(ui.content_size().height, ui.document().content_size().height);
    // The element is taller than the 600 pixels of the layout, so this is the size of the content
    // and not of the viewport.
    EXPECT_GE(ui.content_size().height, 900);
    // Throws away what the first layout left, so the next take returns the rectangles of the edit
    // alone.
    ui.take_dirty_rects();
    ASSERT_TRUE(ui.set_attr("a", "style", "width:300px;height:900px;background:red"));
    EXPECT_FALSE(ui.take_dirty_rects().empty());
    // Taking empties the list, so a second call without a change in between finds nothing.
    EXPECT_TRUE(ui.take_dirty_rects().empty());
    EXPECT_EQ(ui.hovered_cursor(), int(CursorCode::Default));
    EXPECT_FALSE(ui.text_input_active());
    EXPECT_EQ(ui.caret_rect().w, 0);
    EXPECT_TRUE(ui.hovered_info_chain().empty());
}

} // namespace
} // namespace orvaneui
