// Input through a Ui without a GPU: the selector lists of click handlers, the
// phases of a dispatch (capture, pointer capture, document, ordinary, click,
// immediate-mode clicks) and handlers that register, reset or destroy.
#include "support/call_log_painter.hpp"
#include "support/ui_probe.hpp"

#include "app/shell/ui_click_selector.hpp"
#include "orvaneui/imm_runtime.hpp"
#include "orvaneui/ui.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

namespace up = test::ui_probe;
using Chain = std::vector<Document::HoverInfo>;

// --- selector lists ---------------------------------------------------------------

std::string parsed(std::string_view list) {
    // Renders the parsed list as kind:name entries joined by single spaces, so a test can compare
    // one string: " #a , .btn " becomes "id:a class:btn", and a list without usable selectors
    // becomes "".
    std::string out;
    for (const detail::ClickSelector& s : detail::parse_click_selectors(list)) {
        const char* kind = s.kind == detail::ClickSelectorKind::Id      ? "id:"
                           : s.kind == detail::ClickSelectorKind::Class ? "class:"
                                                                        : "tag:";
        // The kind is wrapped in std::string because two plain char pointers cannot be added. The
        // separator depends on out being empty, so the result never starts with a space.
        out += (out.empty() ? "" : " ") + std::string(kind) + s.name;
    }
    return out;
}

// Covers the parser alone: blanks, tabs and line ends around a comma go, while the name itself
// stays as written. DIV keeps its capitals here, and whether it matches a div is decided later, in
// the matching.
TEST(UiClickSelectors, ParseTrimsAndDropsEmptySelectors) {
    const struct {
        std::string_view list;
        std::string_view parsed;
    } cases[] = {
        {"#a", "id:a"},
        {" #a , .btn ", "id:a class:btn"},
        {"\t\r\n.btn\n,DIV\r", "class:btn tag:DIV"},
        {"div,span,p", "tag:div tag:span tag:p"},
        {"", ""},
        {",,", ""},
        {" , \t, ", ""},
        {"#", ""}, // an id is never empty: "#" alone would match every element without one
        {".", ""},
        {"#,.,x", "tag:x"},
        {"#a.b", "id:a.b"},   // one simple selector: no compounds
        {".a b", "class:a b"}, // nor descendants
        {"##a", "id:#a"},
    };
    // The list is quoted in the failure message so that blank and whitespace-only cases can be
    // told apart.
    for (const auto& c : cases) EXPECT_EQ(parsed(c.list), c.parsed) << "\"" << c.list << "\"";
}

TEST(UiClickSelectors, MatchExactlyAndCaseSensitively) {
    // One element with an id and two classes serves the whole table. Prefixes (.bt), extensions
    // (#ab), other capitals and names used under the wrong kind (a, btn) all have to fail against
    // it.
    Document::HoverInfo div;
    div.valid = true;
    div.tag = "div";
    div.elem_id = "a";
    div.classes = {"btn", "wide"};
    const struct {
        std::string_view selector;
        bool matches;
    } cases[] = {
        {"#a", true},     {"#A", false},   {"#ab", false},    {".btn", true},  {".wide", true},
        {".Btn", false},  {".bt", false},  {".btn wide", false}, {"div", true}, {"DIV", false},
        {"span", false},  {"a", false},    {"btn", false},
    };
    for (const auto& c : cases) {
        const std::vector<detail::ClickSelector> selectors = detail::parse_click_selectors(c.selector);
        // Guards the selectors[0] below. Even ".btn wide" parses to one selector, a class named
        // "btn wide", which equals neither "btn" nor "wide".
        ASSERT_EQ(selectors.size(), 1u) << c.selector;
        EXPECT_EQ(detail::click_selector_matches(selectors[0], div), c.matches) << c.selector;
    }
    Document::HoverInfo bare; // no id: "#" and an empty id never meet
    bare.tag = "p";
    // Parsing drops "#" and "." and keeps #a alone. The selector list and the chain then hold one
    // entry each, so the 1 returned lies past the last index and means no match.
    EXPECT_EQ(detail::first_click_match(detail::parse_click_selectors("#,.,#a"), {bare}), 1u);
}

// --- dispatch -------------------------------------------------------------------------

constexpr const char* kButtonPage = R"(<div id="a" class="btn" style="width:100px;height:40px"><span>t</span></div>)"
                                    R"(<p id="other" style="height:40px">elsewhere</p>)";

// The tags of a hover chain, deepest first, without the anonymous boxes.
std::string tags(const Chain& chain) {
    std::string out;
    for (const Document::HoverInfo& element : chain)
        if (!element.tag.empty()) out += (out.empty() ? "" : " ") + element.tag;
    return out;
}

// The button is filled in for moves too, as Left unless given. Fields not set here keep the
// defaults of Event.
Event mouse(EventType type, Point pos, MouseButton button = MouseButton::Left) {
    Event e;
    e.type = type;
    e.pos = pos;
    e.button = button;
    return e;
}

// A Ui showing a page laid out at 800 x 600 without a GPU, and the calls the
// handlers under test log.
struct UiDispatch : ::testing::Test {
    Ui ui;
    // Handlers append here as they run, so comparing the vector checks both which ones ran and in
    // what order. Tests with several phases clear it in between.
    std::vector<std::string> calls;

    // The explicit layout gives the elements their rectangles before inside() asks for them, and a
    // dispatch without a painter then has boxes to hit.
    void show(std::string_view html) {
        ui.html(html);
        ui.document().layout(800, 600, nullptr);
    }
    void SetUp() override { show(kButtonPage); }

    // Two pixels in from the top left corner keeps the point off the edges. On kButtonPage the
    // point for #a also lies over the span's text, so the hover chain there is #text, span, div.
    // The page must be laid out first.
    Point inside(std::string_view selector) const {
        const Rect r = ui.document().find_element_rect(selector);
        return Point{r.x + 2, r.y + 2};
    }
    // A move to `at`, a press and a release of `button` there; the release's answer.
    bool click(Point at, MouseButton button = MouseButton::Left) {
        // The move comes first because it sets the hover chain that the release is matched
        // against. Handlers run on the release; several tests below send it without any press.
        ui.dispatch(mouse(EventType::MouseMove, at));
        ui.dispatch(mouse(EventType::MouseDown, at, button));
        return ui.dispatch(mouse(EventType::MouseUp, at, button));
    }
    // The name is captured by value because the function runs long after this call has returned.
    // It writes through this, so the fixture has to outlive it.
    std::function<void()> logs(std::string name) {
        return [this, name] { calls.push_back(name); };
    }
    // Builds an event handler that logs what was hovered when it ran and gives a fixed answer. An
    // empty chain is spelled out, which shows that the document had not yet seen a move.
    Ui::EventHandler answers(std::string name, bool handled) {
        return [this, name, handled](const Event&, const Chain& chain) {
            calls.push_back(name + (chain.empty() ? " (nothing hovered)" : " over " + tags(chain)));
            return handled;
        };
    }
};

// f1 matches the div by id and by class yet runs once. f3 stays out because DIV is not div, and f5
// because its element is not hovered. f4 comes last although the span lies deeper than the div:
// registration order decides, not depth.
TEST_F(UiDispatch, ALeftReleaseRunsEachMatchingHandlerOnceInOrder) {
    ui.on_click(" #a , .btn ", logs("f1"));
    ui.on_click("#a", logs("f2"));
    ui.on_click("DIV", logs("f3"));
    ui.on_click("span", logs("f4"));
    ui.on_click("#other", logs("f5"));
    const Point over_span = inside("#a");
    ui.dispatch(mouse(EventType::MouseMove, over_span));
    ASSERT_EQ(tags(ui.hovered_info_chain()), "#text span div");

    EXPECT_TRUE(click(over_span));
    EXPECT_EQ(calls, (std::vector<std::string>{"f1", "f2", "f4"}));
    EXPECT_EQ(tags(up::hover_chain(ui)), "#text span div"); // what the clicks were matched on

    calls.clear();
    // The hover chain still matches here, so the button alone keeps the handlers from running.
    EXPECT_FALSE(click(over_span, MouseButton::Right));
    EXPECT_FALSE(click(over_span, MouseButton::Middle));
    EXPECT_TRUE(calls.empty());
}

TEST_F(UiDispatch, HandlersUnderOneListAllRunAndNestedMatchesRunOnce) {
    show(R"(<div id="outer" class="btn"><div id="a" class="btn" style="width:100px;height:40px">t</div></div>)");
    // Both divs in the hover chain carry btn, so this handler has two matches for a single run.
    // Registering the same list again adds a handler instead of replacing the first.
    ui.on_click(".btn", logs("first"));
    ui.on_click(".btn", logs("second"));
    ui.on_click("#outer", logs("outer"));
    EXPECT_TRUE(click(inside("#a")));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "outer"}));
}

TEST_F(UiDispatch, EmptySelectorsMatchNothing) {
    // The span under the pointer has neither id nor class, so a "#" or "." kept with an empty name
    // would find something to match there.
    for (const char* list : {"", ",,", " \t ", "#", "."}) ui.on_click(list, logs(list));
    EXPECT_FALSE(click(inside("#a")));
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(click(Point{790, 590})); // over nothing but the body and the root
    EXPECT_TRUE(calls.empty());
}

TEST_F(UiDispatch, WithoutAMatchTheImmediateModeHandlerTakesTheClick) {
    int clicks = 0;
    // The button is nested in the div and both register a click, so the click has two candidates.
    // Each element must still be open when its text is appended, and is closed after its handler
    // is registered.
    ui.mount([&] {
        detail::ImmRuntime& rt = *detail::imm_active_runtime();
        rt.open_element("div", 1, "pad");
        rt.set_attr(rt.open_element("button", 2), "style", "width:120px;height:30px");
        rt.append_text_to_current("Count " + std::to_string(clicks));
        // Runs after the view function has returned. The reference stays valid because clicks
        // belongs to the test body and not to the view.
        rt.register_click(2, [&] { ++clicks; });
        rt.close_element();
        rt.register_click(1, [&] { calls.push_back("outer imm"); });
        rt.close_element();
    });
    // Running the view creates the elements, and the layout after it gives the button a rectangle.
    // The layout made in SetUp knows nothing of them.
    ui.document().tick_imm();
    ui.document().layout(800, 600, nullptr);
    ui.on_click("#nothing-here", logs("unmatched"));
    const Point button = inside("#orv-imm-0000000000000002");
    EXPECT_TRUE(click(button));
    EXPECT_EQ(clicks, 1); // the deepest element's handler, and only it
    EXPECT_TRUE(calls.empty());
    // Both flags are cleared so that needs_update() can be true only because of the immediate-mode
    // click.
    up::dirty(ui) = false;
    up::animating(ui) = false;
    EXPECT_TRUE(ui.needs_update()); // the view runs again at the next render

    // A matching handler keeps the click from the immediate-mode runtime.
    ui.on_click("button", logs("matched"));
    // The view has not run again, so the same point still hits the same button. The count staying
    // at 1 shows that the runtime was not offered this click.
    EXPECT_TRUE(click(button));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(calls, std::vector<std::string>{"matched"});
}

TEST_F(UiDispatch, AnImmediateModeHandlerMayResetTheUi) {
    ui.mount([&] {
        detail::ImmRuntime& rt = *detail::imm_active_runtime();
        rt.set_attr(rt.open_element("button", 7), "style", "width:120px;height:30px");
        // The reset happens while dispatch is still running this very handler, so dispatch must
        // finish without relying on the view, the page or the hover chain, and still answer true.
        rt.register_click(7, [&] {
            calls.push_back("imm");
            ui.reset();
        });
        rt.close_element();
    });
    ui.document().tick_imm();
    ui.document().layout(800, 600, nullptr);
    EXPECT_TRUE(click(inside("#orv-imm-0000000000000007")));
    EXPECT_EQ(calls, std::vector<std::string>{"imm"});
    EXPECT_TRUE(up::hover_chain(ui).empty());
    EXPECT_FALSE(ui.document().imm_dirty()); // the view function is gone
}

TEST_F(UiDispatch, ACaptureHandlerKeepsTheEventFromTheDocumentAndAsksForNoFrame) {
    // Answering true does not stop the second capture handler, and the second one's false does not
    // undo the first one's true: dispatch returns true for both events.
    ui.on_event_capture(answers("capture 1", true));
    ui.on_event_capture(answers("capture 2", false)); // runs too
    ui.on_event(answers("ordinary", false));
    ui.on_click("#a", logs("click"));
    // Showing the page may have left the flag set, so it is cleared to make the check at the end
    // tell something.
    up::dirty(ui) = false;
    EXPECT_TRUE(ui.dispatch(mouse(EventType::MouseMove, inside("#a"))));
    EXPECT_TRUE(ui.dispatch(mouse(EventType::MouseUp, inside("#a"))));
    EXPECT_EQ(calls, (std::vector<std::string>{"capture 1 (nothing hovered)", "capture 2 (nothing hovered)",
                                               "capture 1 (nothing hovered)", "capture 2 (nothing hovered)"}));
    EXPECT_TRUE(ui.hovered_info_chain().empty()) << "the document never saw the move";
    EXPECT_FALSE(up::dirty(ui));
}

TEST_F(UiDispatch, OrdinaryHandlersSeeTheHoverChainAndMayTakeTheRelease) {
    bool take_release = false;
    // Logs the numeric event type, 1 for a move and 3 for a release. take_release is read by
    // reference, so the test can change the answer between two releases.
    ui.on_event([&](const Event& e, const Chain& chain) {
        calls.push_back(std::to_string(int(e.type)) + " over " + tags(chain));
        return e.type == EventType::MouseUp && take_release;
    });
    ui.on_click("#a", logs("click"));
    up::dirty(ui) = false;
    EXPECT_FALSE(ui.dispatch(mouse(EventType::MouseMove, inside("#a"))));
    EXPECT_TRUE(up::dirty(ui)) << "the hover moved";
    // Both releases return true, this one through the click handler and the next through the event
    // handler. Only the log tells them apart: "click" follows the first "3" and is absent after
    // the second.
    EXPECT_TRUE(ui.dispatch(mouse(EventType::MouseUp, inside("#a"))));
    take_release = true;
    EXPECT_TRUE(ui.dispatch(mouse(EventType::MouseUp, inside("#a"))));
    const std::string over = " over #text span div";
    EXPECT_EQ(calls, (std::vector<std::string>{"1" + over, "3" + over, "click", "3" + over}));
}

TEST_F(UiDispatch, ConsumedEventsSkipTheOrdinaryHandlers) {
    ui.on_event(answers("ordinary", false));
    // Escape is the document's own.
    Event escape;
    escape.type = EventType::KeyDown;
    escape.key = Key::Escape;
    EXPECT_TRUE(ui.dispatch(escape));
    Event other;
    other.type = EventType::KeyDown;
    other.key = Key::F;
    EXPECT_FALSE(ui.dispatch(other));
    // The single entry comes from the F key. Nothing is hovered because no move was ever sent.
    EXPECT_EQ(calls, std::vector<std::string>{"ordinary (nothing hovered)"});
}

TEST_F(UiDispatch, ResizeAsksForAFrame) {
    up::dirty(ui) = false;
    // Starts as true so that a resize that cleared the flag would be noticed.
    up::animating(ui) = true;
    Event resize;
    resize.type = EventType::Resize;
    EXPECT_FALSE(ui.dispatch(resize));
    EXPECT_TRUE(up::dirty(ui));
    EXPECT_TRUE(up::animating(ui)); // sets dirty alone
}

TEST_F(UiDispatch, ACapturedPointerSendsMovesToTheEventHandlersFirst) {
    bool keep = true;
    // Logs the event type and the length of the chain; a length of 0 marks a call made before the
    // document has seen any move.
    ui.on_event([&](const Event& e, const Chain& chain) {
        calls.push_back(std::to_string(int(e.type)) + " " + std::to_string(chain.size()));
        return keep;
    });
    ui.capture_pointer();
    EXPECT_TRUE(ui.pointer_captured());
    EXPECT_TRUE(ui.dispatch(mouse(EventType::MouseMove, inside("#a"))));
    EXPECT_TRUE(ui.hovered_info_chain().empty()) << "kept from the document";
    keep = false; // offered first, then again after the document
    EXPECT_FALSE(ui.dispatch(mouse(EventType::MouseMove, inside("#a"))));
    EXPECT_FALSE(ui.hovered_info_chain().empty());
    ui.release_pointer();
    EXPECT_FALSE(ui.pointer_captured());
    EXPECT_FALSE(ui.dispatch(mouse(EventType::MouseMove, inside("#other"))));
    // One call for the move that was kept, two for the move that was declined (before and after
    // the document), and one after the release of the pointer: 1 + 2 + 1 = 4.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0], "1 0");
    EXPECT_EQ(calls[1], "1 0");
    EXPECT_NE(calls[2], "1 0");
}

TEST_F(UiDispatch, ClickFunctionsMayRegisterResetAndDestroy) {
    ui.on_click("#a", [&] {
        calls.push_back("registers");
        // The functions to run are chosen before the first one is called, so "added" does not
        // appear in this click's log.
        ui.on_click("#a", logs("added")); // from the next release on
    });
    ui.on_click("#a", logs("after"));
    EXPECT_TRUE(click(inside("#a")));
    EXPECT_EQ(calls, (std::vector<std::string>{"registers", "after"}));

    // Chosen functions are copies: a reset by the first leaves the second to run.
    ui.reset();
    // The reset took the page and the handlers with it, so the page has to be shown and laid out
    // again before #a can be found.
    show(kButtonPage);
    calls.clear();
    ui.on_click("#a", [&] {
        calls.push_back("resets");
        ui.reset();
    });
    ui.on_click("#a", logs("still runs"));
    EXPECT_TRUE(click(inside("#a")));
    EXPECT_EQ(calls, (std::vector<std::string>{"resets", "still runs"}));
    // Shows that the reset really emptied the registrations, and that "still runs" came from the
    // copy made for this release.
    EXPECT_TRUE(up::click_handlers(ui).empty());

    // The record outlives a handler that destroys its Ui.
    auto owned = std::make_unique<Ui>();
    owned->html(kButtonPage);
    owned->document().layout(800, 600, nullptr);
    // The point is worked out while the Ui exists, since the document is gone once the first
    // handler has run.
    const Rect a = owned->document().find_element_rect("#a");
    const Point at{a.x + 2, a.y + 2};
    // Captures the pointer by reference and destroys the Ui in the middle of its own dispatch.
    // From here on dispatch may not touch any member of it, not even to work out its return value.
    owned->on_click("#a", [&] { owned.reset(); });
    owned->on_click(".btn", logs("after destruction"));
    owned->dispatch(mouse(EventType::MouseMove, at));
    EXPECT_TRUE(owned->dispatch(mouse(EventType::MouseUp, at)));
    EXPECT_EQ(owned, nullptr);
    // The second handler logs into the fixture's vector, which does not belong to the destroyed
    // Ui. Earlier entries are still there, hence back().
    EXPECT_EQ(calls.back(), "after destruction");
}

// With the host's painter the document lays out with it (measuring text)
// and the same phases follow.
TEST_F(UiDispatch, APainterServesTheDocumentsLayout) {
    ui.on_click("#a", logs("click"));
    // Taken before the page is set again, while the layout from SetUp still holds. The markup is
    // the same, so the point fits the new layout too.
    const Point at = inside("#a");
    ui.html(kButtonPage); // a layout is due again
    test::CallLogPainter painter;
    painter.log_queries = true;
    ui.dispatch(mouse(EventType::MouseMove, at), painter);
    EXPECT_FALSE(painter.calls.empty()) << "the layout measured text with the painter";
    EXPECT_TRUE(ui.dispatch(mouse(EventType::MouseUp, at), painter));
    EXPECT_EQ(calls, std::vector<std::string>{"click"});
}

TEST_F(UiDispatch, ExceptionsFromHandlersPassThrough) {
    ui.on_click("#a", [] { throw std::runtime_error("click"); });
    // Would run second; the exception from the first handler leaves dispatch at once, so the
    // remaining chosen functions are skipped.
    ui.on_click("#a", logs("not reached"));
    ui.dispatch(mouse(EventType::MouseMove, inside("#a")));
    EXPECT_THROW(ui.dispatch(mouse(EventType::MouseUp, inside("#a"))), std::runtime_error);
    EXPECT_TRUE(calls.empty());
    // The return type is spelled out because a body that only throws would be deduced as void,
    // which does not fit a handler that returns bool. That it runs at all shows the Ui still
    // dispatches after the earlier exception.
    ui.on_event_capture([](const Event&, const Chain&) -> bool { throw std::logic_error("capture"); });
    EXPECT_THROW(ui.dispatch(mouse(EventType::MouseMove, inside("#a"))), std::logic_error);
}

} // namespace
} // namespace orvaneui
