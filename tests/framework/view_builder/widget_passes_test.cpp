// The widget catalogue across passes into a recording sink: a pass that
// changes nothing sends nothing, and a changed state sends exactly its
// attributes, taking boolean states and unwanted marks back.
#include "orvaneui/view.hpp"
#include "support/recording_view_sink.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

// Every control once, with the state that a pass may change.
struct FormState {
    bool checked = false;
    double volume = 0.5;
    std::string mode = "Fast";
    int depth = 2;
};

// Explicit keys keep the names distinct and let a later pass meet the same nodes, so neither the
// keys nor the order of calls may depend on the state.
void whole_form(View& v, const FormState& s) {
    {
        // The block closes the bar before the panel opens, so the two are siblings. The panel's
        // scope lasts to the end of the function and holds everything after it.
        View::Scope bar = v.menu_bar("bar");
        v.menu_brand("App", "tavrin");
        v.menu_button(
            "File",
            [](View& m) {
                m.menu_item("Open", "folder-open", "Ctrl+O", "open");
                m.menu_separator();
                m.submenu(
                    "Recent", [](View& r) { r.menu_item("a.txt", "", "", "recent-a"); }, "timeline");
            },
            "file");
        v.menu_spacer();
        v.menu_meta("Ready");
    }
    View::Scope panel = v.panel("form");
    v.checkbox("Wrap", s.checked, "wrap");
    v.toggle("Live", s.checked, "live");
    v.input("Name", "Ada", "text", "name");
    v.input("Gain", "0.5", "number", "gain");
    v.password("Secret", "x", "secret");
    v.textarea("Notes", "n", 3, "notes");
    v.dropdown("Mode", {"Fast", "Slow"}, s.mode, "mode");
    v.button_group("Align", {"Left", "Right"}, "Left", "align");
    v.slider("Volume", s.volume, 0, 1, "volume");
    v.knob("Pan", 0, -1, 1, true, "pan");
    v.colorfield("Base", "#4d9fff", "base");
    v.color_field("Tint", "#f00", {"#f00", "#0f0"}, "tint");
    v.combo("Step", 0.1, 0.01, "step");
    v.vec("Pos", {"X", "Y", "Z"}, {1, 2, 3}, "pos");
    {
        View::Scope tools = v.floating_toolbar({false, true, "parent", {}}, "tools");
        v.icon_button("cog", "cog");
    }
    {
        View::Scope more = v.foldout("Advanced", false, "advanced");
        View::Scope outline = v.tree("outline");
        v.tree_row("Scene", TreeRowOptions{0, false, "cube", true, true, false, "eye"}, "scene");
        v.tree_row("Mesh", true, s.depth, "mesh");
    }
}

// The sink's lines with each dom id replaced by the node's tag and first
// class ("div.tvr-check"), which reads better than hashes.
std::vector<std::string> readable(const View& view, std::vector<std::string> calls) {
    // The walk keeps its own stack; its order does not matter because the labels end up in a map
    // keyed by dom id. Only nodes in the finished tree get a label, so a line about a node that
    // the pass removed keeps its raw id.
    std::map<std::string, std::string> names;
    std::vector<const WidgetNode*> pending{&view.root()};
    while (!pending.empty()) {
        const WidgetNode* n = pending.back();
        pending.pop_back();
        std::string label = n->tag;
        for (const auto& [name, value] : n->attrs) {
            // With a single class find gives npos and substr takes the whole value. A button of
            // class "tvr-menu__item tvr-menu__item--active" becomes button.tvr-menu__item, so
            // siblings can share a label.
            if (name == "class") label += "." + value.substr(0, value.find(' '));
        }
        names[n->dom_id] = label;
        for (const WidgetNode& child : n->children) pending.push_back(&child);
    }
    for (std::string& call : calls) {
        for (const auto& [id, label] : names) {
            const std::size_t at = call.find(id);
            if (at != std::string::npos) call.replace(at, id.size(), label);
        }
    }
    return calls;
}

class WidgetPasses : public ::testing::TestWithParam<ViewTheme> {
protected:
    // One pass into the sink; returns its calls, readable.
    std::vector<std::string> pass(const FormState& state) {
        view_.begin(&sink_);
        whole_form(view_, state);
        view_.end();
        // take() hands over the calls gathered so far and leaves the sink empty for the next pass.
        // The labels come from the tree as it stands after end().
        return readable(view_, sink_.take());
    }

    View view_{GetParam()};
    test::RecordingViewSink sink_;
};

TEST_P(WidgetPasses, AnUnchangedFormSendsNothing) {
    // The first pass creates the form and its calls are thrown away; only the second is measured.
    pass({});
    EXPECT_EQ(pass({}), std::vector<std::string>{});
    EXPECT_EQ(view_.diagnostics(), std::vector<std::string>{});
}

TEST_P(WidgetPasses, AChangedSliderValueSendsAtMostSixMutations) {
    pass({});
    FormState moved;
    moved.volume = 0.75;
    const std::vector<std::string> calls = pass(moved);
    // Bounds, not an exact list: the test runs for three personalities, whose markup may differ.
    EXPECT_LE(calls.size(), 6u);
    EXPECT_GE(calls.size(), 2u); // the field's aria-valuenow and the input's value at least
}

INSTANTIATE_TEST_SUITE_P(Personalities, WidgetPasses,
                         ::testing::Values(ViewTheme::Plain, ViewTheme::Bootstrap, ViewTheme::Tavrin),
                         [](const ::testing::TestParamInfo<ViewTheme>& info) {
                             // The returned text becomes part of the test name, so it must be
                             // unique and hold only letters, digits or underscores.
                             switch (info.param) {
                             case ViewTheme::Plain: return "Plain";
                             case ViewTheme::Bootstrap: return "Bootstrap";
                             case ViewTheme::Tavrin: return "Tavrin";
                             }
                             return "Other";
                         });

TEST(WidgetPassesTavrin, CheckingAndUncheckingAddsAndRemovesTheStates) {
    View view(ViewTheme::Tavrin);
    test::RecordingViewSink sink;
    const auto pass = [&](bool checked) {
        view.begin(&sink);
        view.checkbox("Wrap", checked, "wrap");
        view.end();
        return readable(view, sink.take());
    };
    pass(false);
    // One state is marked in three places: the field, the box and the input. Unchecked means that
    // the attributes are absent, not false, so the way back is three removals in the same order.
    EXPECT_EQ(pass(true), (std::vector<std::string>{
                              "set_attribute div.tvr-field aria-checked=true",
                              "set_attribute div.tvr-check aria-checked=true",
                              "set_attribute input.tvr-check__input checked=checked",
                          }));
    EXPECT_EQ(pass(false), (std::vector<std::string>{
                               "remove_attribute div.tvr-field aria-checked",
                               "remove_attribute div.tvr-check aria-checked",
                               "remove_attribute input.tvr-check__input checked",
                           }));
    // The calls show what the sink was sent; this checks that the view's own tree has dropped the
    // mark too.
    EXPECT_EQ(view.to_html_fragment().find("aria-checked"), std::string::npos);
}

TEST(WidgetPassesTavrin, ASliderMoveSendsTheValueTheFillAndTheThumb) {
    View view(ViewTheme::Tavrin);
    test::RecordingViewSink sink;
    const auto pass = [&](double value) {
        view.begin(&sink);
        view.slider("Volume", value, 0, 10, "volume");
        view.end();
        return readable(view, sink.take());
    };
    pass(5);
    // On a range of 0 to 10, 7.5 is 75%, which the fill takes as its width and the thumb as its
    // left. The comparison is exact in order too, so writing the attributes in another sequence
    // fails it.
    EXPECT_EQ(pass(7.5), (std::vector<std::string>{
                             "set_attribute div.tvr-field aria-valuenow=7.5",
                             "set_attribute div.tvr-slider value=7.5",
                             "set_attribute div.tvr-slider data-value=7.5",
                             "set_attribute div.tvr-slider__fill style=width:75%",
                             "set_attribute div.tvr-slider__thumb style=left:75%",
                         }));
}

// The repaired tree row: a row that keeps its identity drops the depth style
// and "draggable" once they are no longer wanted.
TEST(WidgetPassesTavrin, ATreeRowTakesBackItsDepthAndDragMark) {
    View view(ViewTheme::Tavrin);
    test::RecordingViewSink sink;
    // Of the positional options, the first is the depth, the second the selection and the sixth
    // the drag mark. The key stays mesh in each pass, so the same row is updated rather than made
    // anew.
    const auto pass = [&](const TreeRowOptions& options) {
        view.begin(&sink);
        {
            View::Scope tree = view.tree("outline");
            view.tree_row("Mesh", options, "mesh");
        }
        view.end();
        return readable(view, sink.take());
    };
    pass(TreeRowOptions{2, true, {}, false, true, true, {}});
    // Depth 0 is shown by having no style, so going from 2 to 0 removes the attribute instead of
    // writing --depth:0.
    EXPECT_EQ(pass(TreeRowOptions{0, true, {}, false, true, false, {}}),
              (std::vector<std::string>{"remove_attribute div.tvr-tree__row draggable",
                                        "remove_attribute div.tvr-tree__row style"}));
    // A depth of -3 counts as 0, so no style is sent. Losing the selection writes
    // aria-selected=false, unlike the checkbox, where the attribute is removed.
    EXPECT_EQ(pass(TreeRowOptions{-3, false, {}, false, true, true, {}}),
              (std::vector<std::string>{"set_attribute div.tvr-tree__row aria-selected=false",
                                        "set_attribute div.tvr-tree__row draggable=true"}));
    EXPECT_EQ(pass(TreeRowOptions{1, false, {}, false, true, true, {}}),
              (std::vector<std::string>{"set_attribute div.tvr-tree__row style=--depth:1"}));

    // The short form, depth 2 then 0.
    view.begin(&sink);
    // This pass also removes the outline built above; the take() after it throws those calls away,
    // so that only the change of depth is compared.
    view.tree_row("Leaf", true, 2, "leaf");
    view.end();
    sink.take();
    view.begin(&sink);
    view.tree_row("Leaf", true, 0, "leaf");
    view.end();
    EXPECT_EQ(readable(view, sink.take()), (std::vector<std::string>{"remove_attribute div.tvr-tree__row style"}));
}

TEST(WidgetPassesTavrin, ADropdownChoiceMovesTheMarks) {
    View view(ViewTheme::Tavrin);
    test::RecordingViewSink sink;
    const auto pass = [&](const char* selected) {
        view.begin(&sink);
        view.dropdown("Mode", {"Fast", "Slow"}, selected, "mode");
        view.end();
        return readable(view, sink.take());
    };
    pass("Fast");
    // The choice is kept twice, in the select's options and in the menu's buttons, and both must
    // move. In each list Fast loses its marks before Slow gains them, in the order of the options.
    // The two option lines are different nodes with one label, and so are the two pairs of button
    // lines. The class is rewritten, not removed, since the base class stays.
    EXPECT_EQ(pass("Slow"), (std::vector<std::string>{
                                "set_attribute label.tvr-field data-value=Slow",
                                "set_attribute select.tvr-select value=Slow",
                                "remove_attribute option selected",
                                "set_attribute option selected=selected",
                                "set_attribute button.tvr-menu__item class=tvr-menu__item",
                                "remove_attribute button.tvr-menu__item aria-selected",
                                "set_attribute button.tvr-menu__item class=tvr-menu__item tvr-menu__item--active",
                                "set_attribute button.tvr-menu__item aria-selected=true",
                            }));
}

} // namespace
} // namespace orvaneui
