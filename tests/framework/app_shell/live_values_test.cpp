// What a control shows, what the View last wrote and what the application
// holds agree through rebuilds and user changes: each control kind the View
// builds with a live value is built, rebuilt, changed through App::dispatch
// as a user would, rebuilt, changed again and set by the application; after
// every rebuild the live document draws what a fresh load of the same state
// draws.
#include "support/call_log_painter.hpp"
#include "support/view_app.hpp"

#include "core/tavrin_classes.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui {
namespace {

namespace probe = test::probe;

// Compares whole class names, so a name that is only the start of a longer class does not match.
bool has_class(const Block& b, std::string_view name) {
    for (const std::string& c : b.classes) {
        if (c == name) return true;
    }
    return false;
}

// Returns the first match, or an empty string when the attribute is absent. A missing attribute
// and an empty one therefore look alike here; has_attr tells them apart.
std::string attr_of(const std::vector<std::pair<std::string, std::string>>& attrs, std::string_view name) {
    for (const auto& a : attrs) {
        if (a.first == name) return a.second;
    }
    return {};
}

// Tests presence only, for marker attributes such as data-tvr-slider, whose value does not matter
// to the lookup.
bool has_attr(const std::vector<std::pair<std::string, std::string>>& attrs, std::string_view name) {
    for (const auto& a : attrs) {
        if (a.first == name) return true;
    }
    return false;
}

// The first View node, depth first, that the test accepts.
const WidgetNode* view_node(const WidgetNode& node, const std::function<bool(const WidgetNode&)>& test) {
    // The node is tested before its children, so an outer match wins over one nested inside it.
    // The result points into the tree passed in.
    if (test(node)) return &node;
    for (const WidgetNode& child : node.children) {
        if (const WidgetNode* found = view_node(child, test)) return found;
    }
    return nullptr;
}

// The spelling State::value uses for on and off, so that checkbox and switch can be compared as
// text like the other kinds.
std::string checked_word(bool on) { return on ? "true" : "false"; }

// The application's state: the control's value and a paragraph that other
// changes rebuild the view for.
struct State {
    // Kept as text for every kind, so that one string comparison serves them all; builders that
    // need a number convert it with number().
    std::string value;
    std::string note = "first";
};

// Declared ahead because the functions in Kind take the fixture by reference before the class is
// defined.
class LiveValues;

// One control kind: how it is built from the state, how a user changes it,
// and where the document and the View keep its value.
struct Kind {
    // Goes into the trace of each failure, since one test body runs every kind.
    const char* name;
    std::string start;
    std::string app_value; // what the application sets at the end
    // Runs again at each rebuild, so it has to attach the change callback each time along with the
    // control.
    std::function<void(View&, State&)> build;
    // Has to leave State::value different from what it was, and is run twice in a row, so a kind
    // with fixed choices picks its next value from the current one.
    std::function<void(LiveValues&)> change;
    // Reads the value from the document's blocks, while `held` reads it from the View's node tree.
    // Keeping the two apart lets a failure say which side is out of step.
    std::function<std::string(LiveValues&)> shown;
    std::function<std::string(const View&)> held;
    // Whether the drawing is compared with that of a fresh load.
    bool frame = true;
    // When false, the run ends after the second user change and app_value is not written.
    bool app_sets = true;
};

class LiveValues : public test::ViewApp {
public:
    // Lives in the fixture and is assigned in place, because the callbacks made by store() keep a
    // reference to it across rebuilds.
    State state;

    // The first block the test accepts; -1 when none does.
    int block_where(const std::function<bool(const Block&)>& test) {
        // Lays out first, so that blocks which appeared through an earlier event, such as the
        // options of an opened dropdown, are in the list being searched.
        layout();
        const std::vector<Block>& blocks = probe::blocks(document());
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            if (test(blocks[i])) return int(i);
        }
        // Records the failure without ending the test, so callers get -1 and carry on.
        ADD_FAILURE() << "no such block";
        return -1;
    }
    const Block& block(int index) { return probe::blocks(document())[std::size_t(index)]; }
    int with_class(std::string_view name) {
        return block_where([&](const Block& b) { return has_class(b, name); });
    }
    Point centre_of(int index) {
        // After a failed lookup the gesture still gets a point, a default one; block_where has
        // already reported the failure.
        if (index < 0) return {};
        const Rect r = probe::block_rect(document(), std::size_t(index));
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    void click_at(Point at) {
        // The pointer arrives before it presses, as it would with a real mouse.
        mouse_at(EventType::MouseMove, at);
        mouse_at(EventType::MouseDown, at);
        mouse_at(EventType::MouseUp, at);
    }
    // A press, a move in steps of 2 px to `dx`, `dy` away and a release.
    void drag(Point from, int dx, int dy) {
        mouse_at(EventType::MouseMove, from);
        mouse_at(EventType::MouseDown, from);
        Point at = from;
        for (int step = 1; step <= 10; ++step) {
            // Multiplies before dividing, so integer rounding does not build up and step 10 lands
            // exactly on the target. With dx = 20 the offsets are 2, 4, up to 20; with dy = -30
            // they are -3, -6, down to -30. With both zero, all ten moves stay on the pressed
            // point.
            at = {from.x + dx * step / 10, from.y + dy * step / 10};
            mouse_at(EventType::MouseMove, at);
        }
        mouse_at(EventType::MouseUp, at);
    }
    // The event carries no position, so the field has to be clicked first, as type_into does.
    void type(std::string text) { dispatch(test::text_event(EventType::TextInput, std::move(text))); }
    // The pointer off every control and the focus taken away, as a fresh
    // load has them.
    void rest() {
        // The last pixel of the viewport, bottom right. Without this step hover and focus left by
        // the last change could alter the drawing and fail the comparison with a fresh load.
        mouse_at(EventType::MouseMove, {kWidth - 1, kHeight - 1});
        dispatch(test::key_down(Key::Escape));
    }

    std::vector<std::string> drawn(Document& doc) {
        // Both documents are laid out at the same size, so differing calls come from their content
        // and state, not from the viewport.
        doc.layout(kWidth, kHeight, nullptr);
        test::CallLogPainter painter;
        doc.draw(painter);
        return painter.calls;
    }
};

// The text a block shows, its own or that of the text block inside it.
std::string text_of_class(LiveValues& t, std::string_view name) {
    const int b = t.with_class(name);
    if (b < 0) return {};
    const std::vector<Block>& blocks = probe::blocks(t.document());
    // The block's own text wins. The bounds test also covers a block that is last in the list,
    // where no child can follow.
    if (!blocks[std::size_t(b)].text.empty() || std::size_t(b) + 1 >= blocks.size()) return blocks[std::size_t(b)].text;
    // Looks only at the next block in the list and accepts it only if it is a direct child;
    // otherwise the next block belongs elsewhere and the text counts as empty.
    return blocks[std::size_t(b) + 1].parent == b ? blocks[std::size_t(b) + 1].text : std::string();
}

std::string control_value(LiveValues& t, std::string_view tag) {
    // Asks for text_entry as well as the tag, so an element with the same tag that takes no typing
    // is passed over.
    const int b = t.block_where([&](const Block& block) { return block.tag == tag && block.text_entry; });
    return b < 0 ? std::string() : t.block(b).control().value;
}

std::function<std::string(const View&)> held_attr(std::string_view node_class, std::string_view attr) {
    // Copies both names into strings, because the returned function outlives the views it was made
    // from.
    return [node_class = std::string(node_class), attr = std::string(attr)](const View& v) {
        const WidgetNode* node = view_node(v.root(), [&](const WidgetNode& n) {
            // The spaces around both sides make this a whole-word match: "tvr-knob" is found in "a
            // tvr-knob b" but not in "tvr-knob-ring".
            return (" " + attr_of(n.attrs, "class") + " ").find(" " + node_class + " ") != std::string::npos;
        });
        return node != nullptr ? attr_of(node->attrs, attr) : std::string("<none>");
    };
}

std::function<std::string(const View&)> held_widget(std::string_view widget, std::string_view attr) {
    return [widget = std::string(widget), attr = std::string(attr)](const View& v) {
        // Finds the node by its widget kind, for controls whose value sits on the node carrying
        // that mark rather than on one known by class.
        const WidgetNode* node =
            view_node(v.root(), [&](const WidgetNode& n) { return attr_of(n.attrs, "data-orv-widget") == widget; });
        return node != nullptr ? attr_of(node->attrs, attr) : std::string("<none>");
    };
}

std::function<std::string(const View&)> held_text_child(std::string_view tag) {
    return [tag = std::string(tag)](const View& v) {
        const WidgetNode* node = view_node(v.root(), [&](const WidgetNode& n) { return n.tag == tag; });
        // A textarea keeps its value as the node's text, while an input keeps it in the value
        // attribute.
        return node == nullptr ? std::string("<none>") : tag == "textarea" ? node->text : attr_of(node->attrs, "value");
    };
}

std::function<std::string(const View&)> held_checked(std::string_view widget) {
    return [widget = std::string(widget)](const View& v) {
        const WidgetNode* node =
            view_node(v.root(), [&](const WidgetNode& n) { return attr_of(n.attrs, "data-orv-widget") == widget; });
        return node != nullptr ? checked_word(attr_of(node->attrs, "aria-checked") == "true") : std::string("<none>");
    };
}

std::function<void(std::string_view)> store(State& s) {
    // Holds the State by reference, so a change event writes straight into the fixture's state,
    // and that State must outlive the View that keeps the callback.
    return [&s](std::string_view value) { s.value = std::string(value); };
}

// Empty text counts as 0, because std::stod throws when there is nothing to convert.
double number(const std::string& text) { return text.empty() ? 0.0 : std::stod(text); }

std::vector<Kind> kinds() {
    // Drags 20 px to the right from the centre of the first combo. The number field and the vector
    // field reuse it, as they are found by the same class.
    const auto drag_combo = [](LiveValues& t) { t.drag(t.centre_of(t.with_class(tvr::kCombo)), 20, 0); };
    const auto combo_text = [](LiveValues& t) { return text_of_class(t, tvr::kComboValue); };
    const auto type_into = [](std::string_view tag) {
        return [tag = std::string(tag)](LiveValues& t) {
            // The click comes first so that the field has the focus when the letter is sent.
            t.click_at(t.centre_of(t.block_where([&](const Block& b) { return b.tag == tag && b.text_entry; })));
            t.type("x");
        };
    };
    return {
        {"dropdown", "Name", "Size",
         [](View& v, State& s) { v.dropdown("Sort", {"Name", "Size", "Date"}, s.value, "sort").on_change(store(s)); },
         [](LiveValues& t) {
             // Opens the list; the options are looked up only afterwards, by a second search that
             // lays out again.
             t.click_at(t.centre_of(t.block_where([](const Block& b) { return b.tag == "select"; })));
             // Picks a value other than the current one each time: Name goes to Date, then Date
             // goes to Size.
             const std::string next = t.state.value == "Date" ? "Size" : "Date";
             t.click_at(t.centre_of(t.block_where([&](const Block& b) {
                 return b.tag == "button" && attr_of(b.attrs, "role") == "option" && attr_of(b.attrs, "value") == next;
             })));
         },
         [](LiveValues& t) { return t.block(t.block_where([](const Block& b) { return b.tag == "select"; })).text; },
         held_widget("dropdown", "data-value")},
        {"combo", "5", "2",
         [](View& v, State& s) { v.combo("Amount", number(s.value), 1, "amount").on_change(store(s)); }, drag_combo,
         combo_text, held_attr(tvr::kCombo, "data-value")},
        {"number field", "5", "2",
         [](View& v, State& s) { v.input("Count", s.value, "number", "count").on_change(store(s)); }, drag_combo,
         combo_text, held_attr(tvr::kComboValue, "value")},
        {"text input", "a", "reset",
         [](View& v, State& s) { v.input("Name", s.value, "text", "name").on_change(store(s)); }, type_into("input"),
         [](LiveValues& t) { return control_value(t, "input"); }, held_text_child("input")},
        {"password", "a", "reset",
         [](View& v, State& s) { v.password("Secret", s.value, "secret").on_change(store(s)); }, type_into("input"),
         [](LiveValues& t) { return control_value(t, "input"); }, held_text_child("input")},
        {"textarea", "a", "reset",
         [](View& v, State& s) { v.textarea("Notes", s.value, 3, "notes").on_change(store(s)); },
         type_into("textarea"), [](LiveValues& t) { return control_value(t, "textarea"); },
         held_text_child("textarea")},
        {"checkbox", "false", "false",
         [](View& v, State& s) { v.checkbox("Wrap", s.value == "true", "wrap").on_change(store(s)); },
         [](LiveValues& t) { t.click_at(t.centre_of(t.with_class(tvr::kCheck))); },
         [](LiveValues& t) { return checked_word(attr_of(t.block(t.with_class(tvr::kCheck)).attrs, "aria-checked") == "true"); },
         held_checked("checkbox")},
        {"switch", "false", "false",
         [](View& v, State& s) { v.toggle("Live", s.value == "true", "live").on_change(store(s)); },
         [](LiveValues& t) { t.click_at(t.centre_of(t.with_class(tvr::kSwitch))); },
         [](LiveValues& t) {
             return checked_word(attr_of(t.block(t.with_class(tvr::kSwitch)).attrs, "aria-checked") == "true");
         },
         held_checked("toggle")},
        {"radio group", "Left", "Left",
         [](View& v, State& s) { v.button_group("Align", {"Left", "Centre", "Right"}, s.value, "align").on_change(store(s)); },
         [](LiveValues& t) {
             // Left goes to Right, then Right goes to Centre, so both changes select a button that
             // was not pressed.
             const std::string next = t.state.value == "Right" ? "Centre" : "Right";
             t.click_at(t.centre_of(t.block_where([&](const Block& b) {
                 return b.tag == "button" && attr_of(b.attrs, "value") == next;
             })));
         },
         [](LiveValues& t) {
             const int b = t.block_where([](const Block& block) {
                 return block.tag == "button" && attr_of(block.attrs, "aria-pressed") == "true";
             });
             // The shown value is that of the first pressed button; with none pressed it is empty
             // and fails against the state.
             return b < 0 ? std::string() : attr_of(t.block(b).attrs, "value");
         },
         held_widget("button-group", "data-value")},
        {"slider", "50", "10",
         [](View& v, State& s) { v.slider("Volume", number(s.value), 0, 100, "volume").on_change(store(s)); },
         [](LiveValues& t) {
             const int s = t.block_where([](const Block& b) { return has_attr(b.attrs, "data-tvr-slider"); });
             const Rect r = probe::block_rect(t.document(), std::size_t(s));
             // Aims at a quarter of the width, which on a range of 0 to 100 stands for 25. Once
             // the state holds 25 it aims at three quarters, so the second change cannot land on
             // the same value.
             const int quarter = t.state.value == "25" ? 3 : 1;
             // A drag of no distance: the press at the chosen spot sets the value, and the moves
             // and release stay there.
             t.drag({r.x + r.w * quarter / 4, r.y + r.h / 2}, 0, 0);
         },
         [](LiveValues& t) {
             return attr_of(t.block(t.block_where([](const Block& b) { return has_attr(b.attrs, "data-tvr-slider"); }))
                                .attrs,
                            "data-value");
         },
         held_widget("slider", "aria-valuenow")},
        {"knob", "0.5", "0.1",
         [](View& v, State& s) { v.knob("Pan", number(s.value), 0, 1, false, "pan").on_change(store(s)); },
         [](LiveValues& t) {
             // Drags 30 px upwards, in ten steps of 3 px.
             t.drag(t.centre_of(t.block_where([](const Block& b) { return has_attr(b.attrs, "data-tvr-knob"); })), 0,
                    -30);
         },
         [](LiveValues& t) {
             return attr_of(t.block(t.block_where([](const Block& b) { return has_attr(b.attrs, "data-tvr-knob"); }))
                                .attrs,
                            "data-value");
         },
         held_attr("tvr-knob", "data-value")},
        {"colour field", "#ff0000", "#0000ff",
         [](View& v, State& s) { v.colorfield("Accent", s.value, "accent").on_change(store(s)); },
         [](LiveValues& t) { t.drag(t.centre_of(t.with_class(tvr::kColorfieldChip)), 30, 0); },
         [](LiveValues& t) { return control_value(t, "input"); }, held_widget("colorfield", "data-value")},
        {"vector field", "1", "4",
         [](View& v, State& s) {
             // Only X follows the state; Y is fixed at 0. The first combo in the document is the X
             // one, so the drag and both readers meet the same axis.
             v.vec("Position", {"X", "Y"}, {number(s.value), 0}, "pos");
             // The callback goes on the first component by its own name, which can be found only
             // once vec has built it.
             v.find_widget("pos-0").on_change(store(s));
         },
         drag_combo, combo_text, held_attr(tvr::kCombo, "data-value")},
    };
}

TEST_F(LiveValues, ShownHeldAndStoredValuesAgreeThroughRebuildsAndChanges) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        // Each kind starts with a new App, so no focus, hover or View content carries over from
        // the kind before.
        app = App();
        // Sets only the value; the note falls back to "first", ready to be changed below.
        state = State{kind.start};
        // Reads the state when it runs, not when it is made, so each rebuild picks up whatever the
        // state holds by then. The fresh App uses the same builder, so both documents describe one
        // state.
        const auto builder = [this, &kind](View& v) {
            View::Scope panel = v.panel("main");
            v.paragraph(state.note, "", "note");
            kind.build(v, state);
        };
        // Measures both sides against the application's state rather than each other, so a value
        // that is wrong in both places still fails.
        const auto agree = [&](const char* step) {
            SCOPED_TRACE(step);
            EXPECT_EQ(kind.shown(*this), state.value) << "the document";
            EXPECT_EQ(kind.held(view()), state.value) << "the View";
        };
        // A rebuild as the application's frame makes it; then the document
        // draws what a fresh load of the same state draws.
        const auto rebuild = [&](const char* step) {
            SCOPED_TRACE(step);
            app.rebuild_view();
            // Checked before the pointer and focus are moved away, so it sees the values as the
            // rebuild left them.
            agree("rebuilt");
            rest();
            if (!kind.frame) return;
            App fresh;
            fresh.set_view(builder);
            EXPECT_EQ(drawn(document()), drawn(fresh.document())) << "the frame";
        };

        app.set_view(builder);
        agree("built");
        // Changes only the paragraph, so this rebuild has to leave the control's value alone.
        state.note = "second";
        rebuild("another change rebuilt the view");

        // Copied before the change, since the callback overwrites state.value during dispatch. The
        // test asks only for a different value, as the exact result of a drag is the control's
        // business.
        const std::string before = state.value;
        kind.change(*this);
        EXPECT_NE(state.value, before) << "the application heard of the change";
        // Checked before any rebuild: the document has to show the user's change by itself.
        EXPECT_EQ(kind.shown(*this), state.value) << "the document shows the change";
        rebuild("after the first change");

        const std::string middle = state.value;
        // Acts on a control that has been through rebuilds, so it also shows that the callback is
        // still attached.
        kind.change(*this);
        EXPECT_NE(state.value, middle) << "the application heard of the second change";
        EXPECT_EQ(kind.shown(*this), state.value) << "the document shows the second change";
        rebuild("after the second change");

        if (!kind.app_sets) continue;
        // Written straight into the state without an event, so only the rebuild can bring the
        // value to the View and the document. For the slider this replaces the last dragged value
        // with 10.
        state.value = kind.app_value;
        rebuild("after the application set its value");
    }
}

} // namespace
} // namespace orvaneui
