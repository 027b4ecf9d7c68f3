// The Yoga bridge on its own: CSS through lexbor to a block's Yoga style as
// Yoga's getters read it, a kept tree synced through inserts, moves and
// removals against a fresh one, a kept tree updated in place from the blocks
// whose inputs changed against a fresh one, and rects read back from Yoga's
// layout.
#include "layout/changed_inputs.hpp"
#include "layout/kept_yoga_tree.hpp"
#include "layout/yoga_bridge.hpp"
#include "layout/yoga_style_mapping.hpp"
#include "orvaneui/document.hpp"
#include "support/loaded_document.hpp"

#include <gtest/gtest.h>
#include <yoga/Yoga.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using detail::BlockLayoutInput;
using detail::ComputedStyle;

// --- Yoga styles as text ---------------------------------------------------------

std::string number(float v) {
    // A stream prints up to six significant digits and no trailing zeros, so 40.0f becomes "40"
    // and 2.5f stays "2.5". An unset Yoga float is NaN, which would not equal itself as a number;
    // as text, two unset values match, and style_line() leaves the field out.
    std::ostringstream out;
    out << v;
    return out.str();
}

// Points fall to the default branch and print bare, so 50 and 50% stay apart as "50" and "50%".
// For undefined and auto the number carries no meaning, so the unit alone decides the text.
std::string value_text(YGValue v) {
    switch (v.unit) {
    case YGUnitUndefined: return "undefined";
    case YGUnitAuto: return "auto";
    case YGUnitPercent: return number(v.value) + "%";
    default: return number(v.value);
    }
}

// The node's style fields that differ from a new node's, as "key=value"
// words in a fixed order.
std::string style_line(YGNodeConstRef node) {
    // A new node supplies the defaults to compare with, so expected strings name just what was
    // written and need no copy of Yoga's defaults. For example, position:relative shows no
    // position-type word in the mapping cases. The node belongs to this function and is freed
    // before it returns.
    YGNodeRef fresh = YGNodeNew();
    std::string out;
    // Appends one word if the two texts differ. The separating space is put in front of a word
    // once the line has content, so the result has no leading or trailing space and can be
    // compared whole with a literal.
    auto put = [&](const std::string& key, const std::string& value, const std::string& otherwise) {
        if (value == otherwise) return;
        out += (out.empty() ? "" : " ") + key + "=" + value;
    };
    // Runs one getter on both nodes and turns both results into text with the same converter, so a
    // difference in the text comes from the style and not from the formatting.
    auto each = [&](auto get, auto text) { return std::make_pair(text(get(node)), text(get(fresh))); };
    auto field = [&](const char* key, auto get, auto text) {
        const auto [value, otherwise] = each(get, text);
        put(key, value, otherwise);
    };
    // The order of these calls is the order of words in the result. The expected strings in the
    // test tables are compared as whole lines, so moving a field here means reordering those
    // strings too.
    field("direction", YGNodeStyleGetFlexDirection, YGFlexDirectionToString);
    field("justify", YGNodeStyleGetJustifyContent, YGJustifyToString);
    field("align-items", YGNodeStyleGetAlignItems, YGAlignToString);
    field("align-self", YGNodeStyleGetAlignSelf, YGAlignToString);
    field("wrap", YGNodeStyleGetFlexWrap, YGWrapToString);
    field("position-type", YGNodeStyleGetPositionType, YGPositionTypeToString);
    field("display", YGNodeStyleGetDisplay, YGDisplayToString);
    field("overflow", YGNodeStyleGetOverflow, YGOverflowToString);
    field("box-sizing", YGNodeStyleGetBoxSizing, YGBoxSizingToString);
    field("flex-grow", YGNodeStyleGetFlexGrow, number);
    field("flex-shrink", YGNodeStyleGetFlexShrink, number);
    field("flex-basis", YGNodeStyleGetFlexBasis, value_text);
    field("width", YGNodeStyleGetWidth, value_text);
    field("height", YGNodeStyleGetHeight, value_text);
    field("min-width", YGNodeStyleGetMinWidth, value_text);
    field("max-width", YGNodeStyleGetMaxWidth, value_text);
    field("min-height", YGNodeStyleGetMinHeight, value_text);
    field("max-height", YGNodeStyleGetMaxHeight, value_text);
    // The same order as the CSS shorthands, so padding:1px 2px 3px 4px reads as padding-top=1,
    // padding-right=2, padding-bottom=3, padding-left=4. Insets use the bare edge name; margins,
    // paddings and borders add their prefix to it.
    const std::pair<YGEdge, const char*> edges[] = {
        {YGEdgeTop, "top"}, {YGEdgeRight, "right"}, {YGEdgeBottom, "bottom"}, {YGEdgeLeft, "left"}};
    for (const auto& [edge, name] : edges) {
        put(name, value_text(YGNodeStyleGetPosition(node, edge)), value_text(YGNodeStyleGetPosition(fresh, edge)));
    }
    for (const auto& [edge, name] : edges) {
        put(std::string("margin-") + name, value_text(YGNodeStyleGetMargin(node, edge)),
            value_text(YGNodeStyleGetMargin(fresh, edge)));
    }
    for (const auto& [edge, name] : edges) {
        put(std::string("padding-") + name, value_text(YGNodeStyleGetPadding(node, edge)),
            value_text(YGNodeStyleGetPadding(fresh, edge)));
    }
    for (const auto& [edge, name] : edges) {
        put(std::string("border-") + name, number(YGNodeStyleGetBorder(node, edge)),
            number(YGNodeStyleGetBorder(fresh, edge)));
    }
    // The two gutters are read one by one, so a swapped row and column gap shows: gap:4px 6px must
    // give gap-row=4 and gap-column=6.
    put("gap-row", number(YGNodeStyleGetGap(node, YGGutterRow)), number(YGNodeStyleGetGap(fresh, YGGutterRow)));
    put("gap-column", number(YGNodeStyleGetGap(node, YGGutterColumn)),
        number(YGNodeStyleGetGap(fresh, YGGutterColumn)));
    YGNodeFree(fresh);
    return out;
}

// Gives "x,y wxh", for example "0,30 300x40". rectf_text() uses the same shape, so for whole
// numbers one expected string serves both the integer and the float rects.
std::string rect_text(const Rect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" + std::to_string(r.h);
}

// --- the style mapping -------------------------------------------------------------

// Computed styles of a loaded page, by element id.
struct LoadedStyles {
    // The page is parsed once and the styles are then read from it by id. The body margin is set
    // to zero in front of the given markup, so that the default body margin plays no part. The
    // operator hands back a ComputedStyle by value, which callers keep and point to from their
    // inputs.
    Document doc;
    explicit LoadedStyles(const std::string& body) { doc.set_html("<style>body{margin:0}</style>" + body); }
    ComputedStyle operator[](const char* id) const { return test::computed_of(doc, id); }
};

// One row of the mapping table. The three style strings are put on nested elements, grandparent
// outermost, because the Yoga style of a block can depend on both ancestors. The two flags have
// defaults, so a row spells them out just where it needs another value.
struct MappingCase {
    const char* name;
    const char* grand; // the grandparent's style
    const char* parent;
    const char* own;
    const char* want; // style_line() of the node
    bool in_anonymous_run = false;
    // When false, auto margins are given up: margin:5px auto 7px then yields margin-top=5 and
    // margin-bottom=7 and no left or right margin at all.
    bool keep_auto_margins = true;
};

TEST(YogaBridge, StyleMappingWritesCssThroughYogasSetters) {
    // Some results are computed values instead of copies. With width:50px, min-width:80px and
    // max-width:60px the maximum gives 50 and the minimum then raises it to 80, so the line says
    // width=80; height:40px under max-height:20px becomes 20. The limits themselves are still
    // written to the node.
    const MappingCase cases[] = {
        {"block sizes", "", "", "width:120px;height:40px", "width=120 height=40"},
        {"flex row container", "", "",
         "display:flex;justify-content:center;align-items:center;flex-wrap:wrap;gap:4px 6px",
         "direction=row justify=center align-items=center wrap=wrap gap-row=4 gap-column=6"},
        {"reversed column", "", "", "display:flex;flex-direction:column-reverse;justify-content:space-between",
         "direction=column-reverse justify=space-between"},
        {"grid stacks its rows", "", "", "display:grid;grid-template-columns:40px 1fr;gap:5px 7px",
         "gap-row=5 gap-column=7"},
        {"row item: basis wins over width", "", "display:flex", "flex:2 1 30px;align-self:flex-end;width:90px",
         "align-self=flex-end flex-grow=2 flex-shrink=1 flex-basis=30"},
        {"row item: percentage basis", "", "display:flex", "flex:1 1 20%", "flex-grow=1 flex-shrink=1 flex-basis=20%"},
        {"column item: basis and height", "", "display:flex;flex-direction:column", "flex-basis:30px;height:50px",
         "flex-shrink=1 flex-basis=30 height=50"},
        {"table cell in a row keeps its width", "", "display:flex", "display:table-cell;flex-shrink:3", ""},
        {"auto margins", "", "display:flex", "margin:5px auto 7px",
         "flex-shrink=1 margin-top=5 margin-right=auto margin-bottom=7 margin-left=auto"},
        {"auto margins given up", "", "display:flex", "margin-top:5px;margin-bottom:7px;margin-left:auto;margin-right:auto", "flex-shrink=1 margin-top=5 margin-bottom=7",
         false, false},
        {"auto sides of a shorthand given up count zero", "", "display:flex", "margin:5px auto 7px",
         "flex-shrink=1 margin-top=5 margin-bottom=7", false, false},
        {"content box edges", "", "", "padding:1px 2px 3px 4px;border:2px solid",
         "box-sizing=content-box padding-top=1 padding-right=2 padding-bottom=3 padding-left=4 border-top=2 "
         "border-right=2 border-bottom=2 border-left=2"},
        {"border box edges", "", "", "box-sizing:border-box;padding:3px;width:50px",
         "width=50 padding-top=3 padding-right=3 padding-bottom=3 padding-left=3"},
        {"collapsed table borders", "", "", "display:table;border-collapse:collapse;border:3px solid;width:80px",
         "width=80"},
        {"percentages against a sized parent", "", "height:100px", "width:50%;height:25%", "width=50% height=25%"},
        {"height percentage against an auto height", "", "", "width:50%;height:25%", "width=50%"},
        {"width percentage in a shrink-wrapping row", "display:flex", "display:flex", "width:50%;height:10px",
         "flex-shrink=1 height=10"},
        {"absolute with insets", "", "position:relative", "position:absolute;left:3px;top:10%",
         "position-type=absolute top=10% left=3"},
        {"relative offset", "", "", "position:relative;top:2px", "top=2"},
        {"fixed between opposite insets", "", "", "position:fixed;left:10px;right:30px;top:0;bottom:50%",
         "position-type=absolute width=360 height=150 top=0 right=30 bottom=50% left=10"},
        {"fixed percentages of the viewport", "", "", "position:fixed;width:25%;height:10%",
         "position-type=absolute width=100 height=30"},
        {"sizes clamped, the minimum winning", "", "", "width:50px;min-width:80px;max-width:60px;height:40px;max-height:20px",
         "width=80 height=20 min-width=80 max-width=60 max-height=20"},
        {"display none ends the node", "", "", "display:none;width:10px;padding:4px", "display=none"},
        {"float outside a flex parent", "", "", "float:left;width:50px", "position-type=absolute width=50"},
        {"vertical-align in a line", "", "", "vertical-align:middle", "align-self=center", true},
        {"vertical-align top in a line", "", "", "vertical-align:top", "align-self=flex-start", true},
    };
    // The viewport that fixed boxes resolve against. With left:10px and right:30px the width is
    // 400 - 10 - 30 = 360; with top:0 and bottom:50% the height is 300 - 150 = 150. Likewise
    // width:25% gives 100 and height:10% gives 30. Changing these sizes changes the expected
    // strings of both fixed cases.
    constexpr int kWidth = 400, kHeight = 300;
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The styles go into attributes quoted with single quotes, so a case must not contain a
        // single quote of its own. The text inside the innermost element is part of the page but
        // is not passed on to the mapping.
        const LoadedStyles styles("<div id=g style='" + std::string(c.grand) + "'><div id=p style='" + c.parent +
                                  "'><div id=t style='" + c.own + "'>x</div></div></div>");
        const ComputedStyle grand = styles["g"], parent = styles["p"], own = styles["t"];
        // Of the layout input, just the style and the line flag are filled in; the other fields
        // keep their defaults. The input points at `own`, which therefore has to live until the
        // node has been written.
        BlockLayoutInput in;
        in.style = &own;
        in.in_anonymous_run = c.in_anonymous_run;
        // The parent comes before the grandparent here, the reverse of the order in the table and
        // in the markup. Swapping them would still compile, as both are pointers to the same type.
        const detail::BlockStyleSource source{in, &parent, &grand, kWidth, kHeight, c.keep_auto_margins};
        YGNodeRef node = YGNodeNew();
        // The return value tells whether the block is displayed. For display:none the call writes
        // display=none and leaves the rest alone: the case with width:10px and padding:4px expects
        // neither of them on the node.
        const bool displayed = detail::write_block_style(node, source);
        EXPECT_EQ(displayed, own.display != ComputedStyle::Display::None);
        EXPECT_EQ(style_line(node), c.want);
        YGNodeFree(node);
    }
}

TEST(YogaBridge, RootAndGridTrackStyles) {
    // The flex style is deliberately rich, so that the writers below show what they take over. The
    // root takes direction, alignment and gap; a grid row takes alignment and column gap but lays
    // out as a plain row, not row-reverse; a grid track takes the alignment and no gap.
    const LoadedStyles styles("<div id=f style='display:flex;flex-direction:row-reverse;align-items:flex-end;"
                              "column-gap:6px'>x</div><div id=b>y</div>");
    const ComputedStyle flex = styles["f"], block = styles["b"];
    struct Case {
        const char* name;
        std::function<void(YGNodeRef)> write;
        const char* want;
    };
    // The first number is a width in pixels, the second a share of the free space in hundredths:
    // 250 comes out as flex-grow=2.5. The pixel track is held at 40 by equal minimum and maximum
    // widths, while the flexible one starts from a zero basis and a zero minimum.
    const detail::GridTrackHint px{40, 0}, fr{0, 250};
    const Case cases[] = {
        {"no body", [](YGNodeRef n) { detail::write_root_style(n, nullptr, 300); }, "width=300"},
        {"block body", [&](YGNodeRef n) { detail::write_root_style(n, &block, 300); }, "width=300"},
        {"flex body", [&](YGNodeRef n) { detail::write_root_style(n, &flex, 300); },
         "direction=row-reverse align-items=flex-end width=300 gap-column=6"},
        {"grid row", [&](YGNodeRef n) { detail::write_grid_row_style(n, flex); },
         "direction=row align-items=flex-end gap-column=6"},
        {"grid track", [&](YGNodeRef n) { detail::write_grid_track_style(n, flex); }, "direction=row align-items=flex-end"},
        {"px column", [&](YGNodeRef n) { detail::size_grid_track(n, px); }, "width=40 min-width=40 max-width=40"},
        {"fr column", [&](YGNodeRef n) { detail::size_grid_track(n, fr); },
         "flex-grow=2.5 flex-shrink=1 flex-basis=0 min-width=0"},
        {"cell fills its track", [](YGNodeRef n) { detail::fill_grid_track(n); }, "flex-grow=1 flex-shrink=1 flex-basis=0"},
    };
    for (const Case& c : cases) {
        YGNodeRef node = YGNodeNew();
        // Each writer gets a node of its own, so the line shows what that one function sets and
        // nothing left from the case before it.
        c.write(node);
        EXPECT_EQ(style_line(node), c.want) << c.name;
        YGNodeFree(node);
    }
}

// --- the kept tree's structure --------------------------------------------------------

// The palette the structure cases pick block styles from.
constexpr const char* kPalette =
    "<div id=plain>p</div><div id=row style='display:flex;gap:3px'>r</div>"
    "<div id=col style='display:flex;flex-direction:column;padding:2px'>c</div>"
    "<div id=half style='width:50%;margin:0 auto'>h</div><div id=grid style='display:grid;grid-template-columns:40px 1fr'>g</div>"
    "<div id=abs style='position:absolute;left:4px;top:6px;width:30px'>a</div>"
    "<div id=fix style='position:fixed;right:0;bottom:0;width:20%'>f</div>"
    "<div id=tall style='height:25px;border:1px solid'>t</div>";
// ModelBlock::style is an index into this list, and Palette loads its styles in the same order. An
// id added here needs an element of that id in kPalette.
constexpr const char* kPaletteIds[] = {"plain", "row", "col", "half", "grid", "abs", "fix", "tall"};

// Layout inputs hold pointers into `styles`, so a Palette has to outlive the inputs made from it
// and the vector must not grow after construction. The page it loads from lives just for the
// constructor; what stays are copies of the computed styles.
struct Palette {
    std::vector<ComputedStyle> styles;
    Palette() {
        const LoadedStyles loaded(kPalette);
        for (const char* id : kPaletteIds) styles.push_back(loaded[id]);
    }
};

// A block of the model tree: its identity, palette style, text and children.
struct ModelBlock {
    // The identity by which a block is the same one before and after an edit. A moved or restyled
    // block keeps its number; a new block takes one not used before in that test.
    detail::ElementId element;
    int style;
    std::string text;
    std::vector<ModelBlock> children;
};

// The columns of every grid block in these tests: 40 px, then the rest.
constexpr detail::GridTrackHint kGridColumns[2] = {{40, 0}, {0, 100}};

// Writes the subtree in preorder: a parent comes before its children, and a child names its parent
// by index. A row holding a row with two leaves becomes four inputs with the parents -1, 0, 1, 1.
// The inputs point into the palette and the model, so they are rebuilt after each edit instead of
// being kept.
void flatten(const ModelBlock& b, int parent, const Palette& palette, std::vector<BlockLayoutInput>& out) {
    BlockLayoutInput in;
    in.style = &palette.styles[static_cast<std::size_t>(b.style)];
    in.element = b.element;
    in.parent = parent;
    in.text = b.text;
    // The computed style alone does not carry resolved tracks, so a grid block is given them by
    // hand here. kGridColumns has static lifetime, so the pointer stays valid however long the
    // input is kept.
    if (std::string_view(kPaletteIds[b.style]) == "grid") {
        in.grid_tracks = kGridColumns;
        in.grid_track_count = 2;
    }
    // The index has to be taken before the push: it is the position this block is about to get,
    // and its children need it as their parent.
    const int own = static_cast<int>(out.size());
    out.push_back(in);
    for (const ModelBlock& child : b.children) flatten(child, own, palette, out);
}

// Every node's style, measure function and whole-pixel layout, indented by depth.
void dump(YGNodeRef node, int depth, std::string& out) {
    // style_line() lists departures from a new node, so a default node shows as "[]". A property
    // left over from an earlier style on a reused node would appear here as an extra word.
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + "[" + style_line(node) + "]";
    // Whether callbacks are set is part of the comparison, because the style and even the size can
    // agree while a node still has, or lacks, a measure or baseline function.
    if (YGNodeHasMeasureFunc(node)) out += " measured";
    if (YGNodeHasBaselineFunc(node)) out += " baseline";
    out += " @" + number(YGNodeLayoutGetLeft(node)) + "," + number(YGNodeLayoutGetTop(node)) + " " +
           number(YGNodeLayoutGetWidth(node)) + "x" + number(YGNodeLayoutGetHeight(node)) + "\n";
    // Children are visited in Yoga's own order and include the nodes made for grid rows and
    // tracks, so a wrong order or a wrong parent changes the text even where the rectangles happen
    // to agree.
    for (std::size_t i = 0; i < YGNodeGetChildCount(node); ++i) dump(YGNodeGetChild(node, i), depth + 1, out);
}

struct Laid {
    std::string tree;
    std::vector<Rect> rects;
};

// Lays out in a 300 by 200 viewport and takes the dump right after, while the tree holds the
// results of this pass. The output vectors are sized here, one entry per input, and the rects are
// copied into the result, so a later pass into the same vectors does not alter it.
Laid lay_out(detail::KeptYogaTree& tree, const std::vector<BlockLayoutInput>& inputs, std::vector<Rect>& rects,
             std::vector<RectF>& rectsf, bool rects_kept) {
    rects.resize(inputs.size());
    rectsf.resize(inputs.size());
    detail::layout_blocks_with_yoga(tree, 300, 200, inputs, rects, nullptr, rectsf, nullptr, rects_kept);
    Laid laid;
    dump(tree.root(), 0, laid.tree);
    laid.rects = rects;
    return laid;
}

// Every block in the model, as a pointer to its vector and index.
void collect(std::vector<ModelBlock>& list, std::vector<std::pair<std::vector<ModelBlock>*, std::size_t>>& out) {
    // Lists blocks in preorder. The entries point at the vectors holding the blocks, so that a
    // caller can erase or insert through them; they stay good just until one of those vectors
    // changes, after which the list has to be collected again.
    for (std::size_t i = 0; i < list.size(); ++i) {
        out.emplace_back(&list, i);
        collect(list[i].children, out);
    }
}

// One random edit: a block inserted, a subtree moved under another block or
// to the top, a subtree removed, or a block's style or text changed.
void edit(std::vector<ModelBlock>& top, std::mt19937& rng, detail::ElementId& next_id) {
    std::vector<std::pair<std::vector<ModelBlock>*, std::size_t>> all;
    collect(top, all);
    // Needs n of at least 1: for zero, n - 1 would wrap around to the largest value. That is why
    // the callers check for an empty model first and add one to the list size when they choose an
    // insert position.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    // With no blocks left the edit must be an insertion, as the other operations start from an
    // existing block. Otherwise 0 inserts, 1 moves, 2 removes, 3 changes the style and 4 toggles
    // the text.
    const int op = all.empty() ? 0 : static_cast<int>(pick(5));
    // One time in four the target is the top level, otherwise the children of a random block. It
    // reads `all` by reference, so it uses the list as it stands at the call, and it falls back to
    // the top level when that list is empty.
    auto target_list = [&]() -> std::vector<ModelBlock>& {
        if (all.empty() || pick(4) == 0) return top;
        auto [list, i] = all[pick(all.size())];
        return (*list)[i].children;
    };
    if (op == 0) {
        std::vector<ModelBlock>& list = target_list();
        // The members in braces are evaluated from left to right, so the random numbers are drawn
        // in a fixed order: first the style, then whether there is text.
        ModelBlock b{next_id++, static_cast<int>(pick(std::size(kPaletteIds))), pick(2) ? "some text" : "", {}};
        // Adding one to the size makes the end a possible position and lets an empty list take its
        // first block.
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(pick(list.size() + 1)), b);
        return;
    }
    auto [list, i] = all[pick(all.size())];
    if (op == 1 || op == 2) {
        // The subtree is copied out before the erase destroys it. Blocks below it travel with it
        // and keep their elements, so the kept tree sees known blocks under another parent.
        ModelBlock moved = (*list)[i];
        list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
        if (op == 2) return;
        // The erase shifts the blocks behind the removed one, so the entries collected earlier no
        // longer lead where they did. Collecting again also leaves the moved subtree out of the
        // candidates, so it cannot be put inside itself. If it was the last block, the list is
        // empty and it returns to the top level.
        all.clear();
        collect(top, all);
        std::vector<ModelBlock>& to = target_list();
        to.insert(to.begin() + static_cast<std::ptrdiff_t>(pick(to.size() + 1)), moved);
        return;
    }
    ModelBlock& b = (*list)[i];
    if (op == 3) {
        b.style = static_cast<int>(pick(std::size(kPaletteIds)));
    } else {
        // Switches between no text and a text long enough to wrap, so both the presence of text
        // and the measured height change. It may also hit a block with children, which then has
        // text and children at once.
        b.text = b.text.empty() ? "words that wrap across a narrow column of text" : "";
    }
}

// Lays the model out on the kept tree and on a fresh one: the trees (styles,
// measure functions, layouts) and the rects must be the same.
void expect_kept_equals_fresh(detail::KeptYogaTree& kept, const std::vector<ModelBlock>& top, const Palette& palette,
                              const std::string& label) {
    std::vector<BlockLayoutInput> inputs;
    // Blocks at the top level have no parent block, which the inputs express as -1.
    for (const ModelBlock& b : top) flatten(b, -1, palette, inputs);
    std::vector<Rect> rects, fresh_rects;
    std::vector<RectF> rectsf, fresh_rectsf;
    const Laid after_edits = lay_out(kept, inputs, rects, rectsf, false);
    // The fresh tree is built from the same inputs with no history, so it serves as the expected
    // result. A difference must come from something the kept tree carried over from earlier
    // layouts.
    detail::KeptYogaTree fresh_tree;
    const Laid fresh = lay_out(fresh_tree, inputs, fresh_rects, fresh_rectsf, false);
    ASSERT_EQ(after_edits.tree, fresh.tree) << label;
    // The dump shows the nodes reachable from the root. Comparing the counts as well catches nodes
    // that the kept tree still holds for removed blocks but no longer links anywhere.
    ASSERT_EQ(kept.node_count(), fresh_tree.node_count()) << label;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        ASSERT_EQ(rect_text(after_edits.rects[i]), rect_text(fresh.rects[i])) << label << " block " << i;
    }
}

// Gives -1 for an unknown id. flatten() uses the result as an index without checking it, so
// callers have to pass ids that are in the palette.
int style_index(const char* id) {
    for (std::size_t i = 0; i < std::size(kPaletteIds); ++i) {
        if (std::string_view(kPaletteIds[i]) == id) return static_cast<int>(i);
    }
    return -1;
}

// Edits that reach a node's style through its parent or grandparent, its
// measure through its children, its place through a grid.
TEST(YogaBridge, KeptTreeAfterScriptedEditsEqualsAFreshTree) {
    const Palette palette;
    auto block = [](detail::ElementId id, const char* style, std::vector<ModelBlock> children = {}) {
        // A leaf gets text and a block with children gets none. Reading children.empty() in the
        // same braces as the move is fine because the text is initialized before the children are
        // moved from.
        return ModelBlock{id, style_index(style), children.empty() ? "some words" : "", std::move(children)};
    };
    // Three shapes for three kinds of dependency: a leaf whose parent and grandparent are both
    // rows, a grid whose three cells fill two columns and so take two rows, and a column around a
    // single text leaf.
    std::vector<ModelBlock> top = {block(1, "row", {block(2, "row", {block(3, "half"), block(4, "plain")})}),
                                   block(5, "grid", {block(6, "plain"), block(7, "tall"), block(8, "plain")}),
                                   block(9, "col", {block(10, "plain")})};
    using Edit = std::function<void(std::vector<ModelBlock>&)>;
    // The edits build on one another, and their indices refer to the tree as the earlier ones left
    // it. After the subtrees swap, for instance, t[0] is the column and no longer the row, so the
    // fixed box that follows lands under the column. Inserting or reordering an entry means
    // checking the indices after it.
    const std::pair<const char*, Edit> edits[] = {
        {"grandparent stops being a row", [](auto& t) { t[0].style = style_index("plain"); }},
        {"grandparent a row again", [](auto& t) { t[0].style = style_index("row"); }},
        {"parent becomes a column", [](auto& t) { t[0].children[0].style = style_index("col"); }},
        {"a text leaf gets a child", [&](auto& t) { t[2].children[0].children.push_back(block(11, "tall")); }},
        {"the child goes again", [](auto& t) { t[2].children[0].children.clear(); }},
        {"a grid cell removed", [](auto& t) { t[1].children.erase(t[1].children.begin()); }},
        {"a block moved into the grid", [](auto& t) {
             // The block is copied into the grid before it is erased from the column, so for a
             // moment the model has it twice; no layout runs in between. It becomes the first
             // cell, which pushes the remaining cells to other tracks and leaves the column with
             // no children.
             t[1].children.insert(t[1].children.begin(), t[2].children[0]);
             t[2].children.erase(t[2].children.begin());
         }},
        {"the grid becomes a row", [](auto& t) { t[1].style = style_index("row"); }},
        {"subtrees swap", [](auto& t) { std::swap(t[0], t[2]); }},
        {"a fixed box under the column", [&](auto& t) { t[0].children.push_back(block(12, "fix")); }},
        {"a subtree removed", [](auto& t) { t.erase(t.begin() + 1); }},
    };
    // One tree lives through all the edits, so a later step also meets whatever the earlier ones
    // left behind. The first comparison, made before any edit, shows that the starting layout
    // itself agrees.
    detail::KeptYogaTree kept;
    expect_kept_equals_fresh(kept, top, palette, "first layout");
    for (const auto& [name, change] : edits) {
        change(top);
        expect_kept_equals_fresh(kept, top, palette, name);
    }
}

TEST(YogaBridge, KeptTreeAfterRandomEditsEqualsAFreshTree) {
    const Palette palette;
    // The seed is fixed, so a failing step number can be reached again by running the same test
    // build.
    std::mt19937 rng(64);
    detail::ElementId next_id = 1;
    std::vector<ModelBlock> top;
    detail::KeptYogaTree kept;
    for (int step = 0; step < 600; ++step) {
        edit(top, rng, next_id);
        // Keeps the top level at twelve blocks or fewer, so that the model does not widen without
        // end over 600 steps. Dropping the first block is one more removal for the kept tree and
        // shifts the blocks behind it by one place.
        if (top.size() > 12) top.erase(top.begin());
        expect_kept_equals_fresh(kept, top, palette, "step " + std::to_string(step));
    }
}

// --- the kept tree updated in place -------------------------------------------------

// Styles for updates: each way one block's input reaches another node (a
// parent's or grandparent's style, plain subtrees and height-free columns,
// rows whose percentages fill them with auto margins), and a grid, which
// takes the whole road.
constexpr const char* kUpdatePalette =
    "<div id=plain>p</div><div id=row style='display:flex'>r</div>"
    "<div id=col style='display:flex;flex-direction:column;padding:2px'>c</div>"
    "<div id=half style='width:50%;margin:0 auto'>h</div><div id=grow style='flex-grow:1'>g</div>"
    "<div id=abs style='position:absolute;left:4px;top:6px;width:30px'>a</div>"
    "<div id=fix style='position:fixed;right:0;bottom:0;width:20%'>f</div>"
    "<div id=tall style='height:25px;border:1px solid'>t</div><div id=quarter style='width:25%'>q</div>"
    "<div id=grid style='display:grid;grid-template-columns:40px 1fr'>g</div>"
    "<div id=base style='display:flex;align-items:baseline'>b</div>";
// After the grid: styles the random updates never pick.
constexpr const char* kUpdateIds[] = {"plain", "row", "col",     "half", "grow", "abs",
                                      "fix",   "tall", "quarter", "grid", "base"};

// Like Palette, but for the update tests. The inputs point into `styles`, and input_differs()
// compares these pointers, so one palette has to serve both the inputs before an edit and those
// after it.
struct UpdatePalette {
    std::vector<ComputedStyle> styles;
    UpdatePalette() {
        const LoadedStyles loaded(kUpdatePalette);
        for (const char* id : kUpdateIds) styles.push_back(loaded[id]);
    }
    // Gives the position in kUpdateIds, or -1 for an unknown id. The position of "grid" also
    // serves as a limit in the random test, so the order of that list matters.
    static int index(const char* id) {
        for (std::size_t i = 0; i < std::size(kUpdateIds); ++i) {
            if (std::string_view(kUpdateIds[i]) == id) return static_cast<int>(i);
        }
        return -1;
    }
};

// The input fields other steps write (the painter steps, the images and
// controls, the anonymous runs), per element; none where absent.
struct InputExtras {
    // These values are matched to blocks by element and not by position. An entry whose fields
    // return to zero is still copied into the input, which is how a test takes a minimum width or
    // a baseline away again.
    int min_w = 0;
    int intrinsic_w = 0;
    int intrinsic_h = 0;
    float first_baseline = 0;
    bool anonymous_run = false;
};
using Extras = std::map<detail::ElementId, InputExtras>;

// Builds the inputs in preorder as flatten() does, with the update palette and the extra fields on
// top. `extras` may be null, and a block with no entry keeps the defaults of BlockLayoutInput.
void flatten_update(const ModelBlock& b, int parent, const UpdatePalette& palette, const Extras* extras,
                    std::vector<BlockLayoutInput>& out) {
    BlockLayoutInput in;
    if (extras != nullptr) {
        if (const auto it = extras->find(b.element); it != extras->end()) {
            in.min_w = it->second.min_w;
            in.intrinsic_w = it->second.intrinsic_w;
            in.intrinsic_h = it->second.intrinsic_h;
            in.first_baseline = it->second.first_baseline;
            in.anonymous_run = it->second.anonymous_run;
        }
    }
    in.style = &palette.styles[static_cast<std::size_t>(b.style)];
    in.element = b.element;
    in.parent = parent;
    in.text = b.text;
    if (std::string_view(kUpdateIds[b.style]) == "grid") {
        in.grid_tracks = kGridColumns;
        in.grid_track_count = 2;
    }
    const int own = static_cast<int>(out.size());
    out.push_back(in);
    for (const ModelBlock& child : b.children) flatten_update(child, own, palette, extras, out);
}

// The result points into `palette` and the text of `top`, so both must outlive it. After an edit
// the inputs are made anew from the changed model; the older ones may then refer to text that is
// gone.
std::vector<BlockLayoutInput> inputs_of(const std::vector<ModelBlock>& top, const UpdatePalette& palette,
                                        const Extras* extras = nullptr) {
    std::vector<BlockLayoutInput> inputs;
    for (const ModelBlock& b : top) flatten_update(b, -1, palette, extras, inputs);
    return inputs;
}

// dump() with each node's measured text, as its callbacks read it.
void dump_with_texts(YGNodeRef node, std::string& out) {
    // The texts follow after the whole tree, in the same preorder. They catch what the layout
    // alone cannot: when "w" is replaced by "x" the sizes may well be equal, yet a node that still
    // measured the old string would show it here.
    dump(node, 0, out);
    std::function<void(YGNodeRef)> texts = [&](YGNodeRef n) {
        std::string_view text;
        // Nodes without measure data add no line, so the list of texts also shows which nodes have
        // such data. An empty text that has data still prints as a pair of quotes.
        if (detail::KeptYogaTree::measure_data(n, text) != nullptr) out += "'" + std::string(text) + "'\n";
        for (std::size_t i = 0; i < YGNodeGetChildCount(n); ++i) texts(YGNodeGetChild(n, i));
    };
    texts(node);
}

// The kept tree laid out after `before` and then after `after` (the same
// blocks) with only the blocks whose style or text differ reported, against
// a fresh tree laid out after `after`: trees, measure functions, layouts and
// rects the same. Returns the blocks the update visited.
// What the inputs held, their texts copied (the model's strings change).
struct InputHeld {
    // Use `text` below and not in.text for the old words: an edit of the model's string would
    // change or invalidate what this copy of the input refers to.
    BlockLayoutInput in;
    std::string text;
};
using InputsHeld = std::vector<InputHeld>;
InputsHeld held(const std::vector<BlockLayoutInput>& inputs) {
    InputsHeld out;
    for (const BlockLayoutInput& in : inputs) out.push_back({in, std::string(in.text)});
    return out;
}

// Whether a step that wrote the input would report the block.
bool input_differs(const InputHeld& before, const BlockLayoutInput& after) {
    // Styles are compared by address, which is enough because equal palette indices give the same
    // address and different ones a different address. Element, parent and tracks are left out: an
    // update keeps the same blocks in the same places, and the tracks follow from the style.
    const BlockLayoutInput& b = before.in;
    return b.style != after.style || before.text != after.text || b.min_w != after.min_w ||
           b.intrinsic_w != after.intrinsic_w || b.intrinsic_h != after.intrinsic_h ||
           b.first_baseline != after.first_baseline || b.anonymous_run != after.anonymous_run;
}

// `before` must be what `kept` was last laid out from, with the same number of blocks in the same
// order as `after`, since the two are compared index by index. `extra` names further blocks to
// report although they may not have changed.
std::size_t expect_update_equals_fresh(detail::KeptYogaTree& kept, const InputsHeld& before,
                                       const std::vector<BlockLayoutInput>& after, const std::string& label,
                                       std::vector<int> extra = {}) {
    detail::ChangedInputs changed;
    changed.start_reporting();
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (input_differs(before[i], after[i])) changed.add(static_cast<int>(i));
    }
    // Reporting more than needed must not alter the outcome, and a block may be added here that
    // the loop above has already added.
    for (const int block : extra) changed.add(block);
    std::vector<Rect> rects(after.size()), fresh_rects(after.size());
    std::vector<RectF> rectsf(after.size()), fresh_rectsf(after.size());
    // The same layout call as for the fresh tree below, except for the reported changes at the
    // end. Without them, as there, the blocks are all taken as new work.
    detail::layout_blocks_with_yoga(kept, 300, 200, after, rects, nullptr, rectsf, nullptr, false, &changed);
    std::string kept_tree;
    dump_with_texts(kept.root(), kept_tree);
    detail::KeptYogaTree fresh_tree;
    detail::layout_blocks_with_yoga(fresh_tree, 300, 200, after, fresh_rects, nullptr, fresh_rectsf, nullptr, false);
    std::string fresh;
    dump_with_texts(fresh_tree.root(), fresh);
    // EXPECT is used throughout instead of ASSERT, because the fatal macros return without a value
    // and this function has to return a count.
    EXPECT_EQ(kept_tree, fresh) << label;
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(rect_text(rects[i]), rect_text(fresh_rects[i])) << label << " block " << i;
    }
    // The callers use this count to tell the two ways apart: a count equal to the number of blocks
    // means the whole tree was synced, a smaller one that the update was enough. Equal trees alone
    // would not show that any work was saved.
    return kept.bridge_buffers().synced_visits;
}

// Each way a change reaches another node: the update visits that node and
// the tree equals a fresh one; a grid, or a block that gains or loses its
// callbacks, takes the whole road.
TEST(YogaBridge, KeptTreeUpdatedFromTheChangedBlocksEqualsAFreshTree) {
    const UpdatePalette palette;
    auto block = [](detail::ElementId id, const char* style, std::vector<ModelBlock> children = {}) {
        // As in the structure test, leaves carry text and parents do not. The elements are given
        // in preorder from 1, so the element is one higher than the index in the list below: index
        // 18 is element 19.
        return ModelBlock{id, UpdatePalette::index(style), children.empty() ? "some words" : "", std::move(children)};
    };
    auto style_of = [](ModelBlock& b, const char* style) { b.style = UpdatePalette::index(style); };
    // 0 row > 1 row > 2 half, 3 plain; 4 row > 5 half, 6 half; 7 col > 8 col > 9 col > 10 plain, 11 plain;
    // 12 plain > 13 abs, 14 plain; 15 col > 16 plain; 17 base > 18 plain, 19 plain.
    const std::vector<ModelBlock> start = {
        block(1, "row", {block(2, "row", {block(3, "half"), block(4, "plain")})}),
        block(5, "row", {block(6, "half"), block(7, "half")}),
        block(8, "col", {block(9, "col", {block(10, "col", {block(11, "plain")})}), block(12, "plain")}),
        block(13, "plain", {block(14, "abs"), block(15, "plain")}),
        block(16, "col", {block(17, "plain")}),
        block(18, "base", {block(19, "plain"), block(20, "plain")}),
    };
    // Fields a step writes with the style kept, by element.
    Extras extras;
    // Element 19 is the first item of the baseline row. Starting at 6 and not at zero means that
    // the later move to 15 and back changes a value that already took part in the first layout.
    extras[19].first_baseline = 6;
    using Edit = std::function<void(std::vector<ModelBlock>&)>;
    // The edit works on the model or, through its capture, on `extras`. `whole` says which way the
    // layout is expected to take, so a step fails both when it does too much work and when it
    // wrongly takes the short way.
    struct Step {
        const char* name;
        Edit edit;
        bool whole; // the whole road
    };
    // The steps are cumulative, and many are followed by their reverse, so a property has to be
    // taken off a node as well as put on it. The step "after the grid" checks that the short way
    // is taken again once no grid is left.
    const Step steps[] = {
        {"own style", [&](auto& t) { style_of(t[3].children[1], "tall"); }, false},
        {"grandparent stops being a row", [&](auto& t) { style_of(t[0], "plain"); }, false},
        {"grandparent a row again", [&](auto& t) { style_of(t[0], "row"); }, false},
        {"parent becomes a column", [&](auto& t) { style_of(t[0].children[0], "col"); }, false},
        {"a sibling stops filling the row", [&](auto& t) { style_of(t[1].children[1], "quarter"); }, false},
        {"and fills it again", [&](auto& t) { style_of(t[1].children[1], "half"); }, false},
        {"the row becomes a column", [&](auto& t) { style_of(t[1], "col"); }, false},
        {"and a row again", [&](auto& t) { style_of(t[1], "row"); }, false},
        {"a leaf below columns grows", [&](auto& t) { style_of(t[2].children[0].children[0].children[0], "grow"); },
         false},
        {"and stops", [&](auto& t) { style_of(t[2].children[0].children[0].children[0], "plain"); }, false},
        // Only the top column's plain mark changes; its column child's
        // height-free mark follows its parent's.
        {"a sibling high up grows", [&](auto& t) { style_of(t[2].children[1], "grow"); }, false},
        {"and stops", [&](auto& t) { style_of(t[2].children[1], "plain"); }, false},
        {"a column becomes a row", [&](auto& t) { style_of(t[4], "row"); }, false},
        {"and a column again", [&](auto& t) { style_of(t[4], "col"); }, false},
        {"a block turns fixed", [&](auto& t) { style_of(t[3].children[1], "fix"); }, false},
        {"and absolute", [&](auto& t) { style_of(t[3].children[1], "abs"); }, false},
        {"text grows", [&](auto& t) { t[0].children[0].children[0].text = "many more words that wrap in half"; },
         false},
        {"text before it shrinks", [&](auto& t) { t[0].children[0].children[1].text = "w"; }, false},
        {"same length, other words", [&](auto& t) { t[0].children[0].children[1].text = "x"; }, false},
        {"text goes", [&](auto& t) { t[4].children[0].text = ""; }, true},
        {"text comes", [&](auto& t) { t[4].children[0].text = "back"; }, true},
        {"a block becomes a grid", [&](auto& t) { style_of(t[3], "grid"); }, true},
        {"the grid's cell changes", [&](auto& t) { style_of(t[3].children[1], "tall"); }, true},
        {"and no grid again", [&](auto& t) { style_of(t[3], "plain"); }, true},
        {"after the grid", [&](auto& t) { style_of(t[3].children[1], "plain"); }, false},
        // The style kept, another field of the input changed.
        {"a row item's minimum width rises", [&](auto&) { extras[20].min_w = 220; }, false},
        {"and falls", [&](auto&) { extras[20].min_w = 0; }, false},
        {"an image's size comes", [&](auto&) { extras[12] = {0, 70, 30, 0, false}; }, false},
        {"and changes", [&](auto&) { extras[12] = {0, 90, 12, 0, false}; }, false},
        {"a baseline moves in a baseline row", [&](auto&) { extras[19].first_baseline = 15; }, false},
        {"and back", [&](auto&) { extras[19].first_baseline = 6; }, false},
        {"a block becomes an anonymous run", [&](auto&) { extras[13].anonymous_run = true; }, false},
        {"and stops being one", [&](auto&) { extras[13].anonymous_run = false; }, false},
    };
    std::vector<ModelBlock> top = start;
    detail::KeptYogaTree kept;
    std::vector<BlockLayoutInput> inputs = inputs_of(top, palette, &extras);
    std::vector<Rect> rects(inputs.size());
    std::vector<RectF> rectsf(inputs.size());
    // The first layout passes no changes: there is nothing to update yet, and the tree is built
    // from all the inputs. The steps below rely on this layout having run.
    detail::layout_blocks_with_yoga(kept, 300, 200, inputs, rects, nullptr, rectsf, nullptr, false);
    for (const Step& step : steps) {
        // The old inputs are saved before the edit runs, because the edit writes into the very
        // strings that `inputs` refers to.
        const InputsHeld before = held(inputs);
        step.edit(top);
        const std::vector<BlockLayoutInput> after = inputs_of(top, palette, &extras);
        const std::size_t visits = expect_update_equals_fresh(kept, before, after, step.name);
        // All twenty blocks are visited on the whole road. The short way must stay below that, but
        // no exact number is fixed, so how many neighbours an update visits may change without
        // breaking the test.
        if (step.whole) {
            EXPECT_EQ(visits, after.size()) << step.name;
        } else {
            EXPECT_LT(visits, after.size()) << step.name;
        }
        // What was new in this step is the old state for the next one, matching what the kept tree
        // has just been laid out from.
        inputs = after;
    }
}

// Random style and text changes over random trees, several blocks at a
// time, some blocks reported that did not change, and now and then a
// block's other input fields with its style kept: every update equals a
// fresh tree.
TEST(YogaBridge, KeptTreeAfterRandomUpdatesEqualsAFreshTree) {
    const UpdatePalette palette;
    std::mt19937 rng(91);
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    // Grids are rare: each one sends the updates after it down the whole road.
    const int grid = UpdatePalette::index("grid");
    // One pick in forty is the grid; the others fall evenly on the ids in front of it, indices 0
    // to 8. "base" stands behind the grid in the list and so cannot come up.
    auto random_style = [&] { return pick(40) == 0 ? grid : static_cast<int>(pick(static_cast<std::size_t>(grid))); };
    // Its own draws, so that the style and text changes stay as they were.
    std::mt19937 extra_rng(7);
    auto pick_extra = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(extra_rng); };
    std::size_t updates = 0;
    for (int tree_round = 0; tree_round < 12; ++tree_round) {
        Extras extras;
        detail::ElementId next_id = 1;
        // A std::function, so that the lambda can call itself. Blocks at depths 0 to 3 get up to
        // three children and those at depth 4 none, which keeps the trees at five levels. The
        // starting styles exclude the grid, so the early steps can take the update.
        std::function<ModelBlock(int)> grow = [&](int depth) {
            ModelBlock b{next_id++, static_cast<int>(pick(static_cast<std::size_t>(grid))), pick(2) ? "some words here" : "", {}};
            const std::size_t kids = depth < 4 ? pick(4) : 0;
            for (std::size_t k = 0; k < kids; ++k) b.children.push_back(grow(depth + 1));
            // A childless block without text gets a short one about half the time. The rest stay
            // empty, so leaves without text are covered too.
            if (b.children.empty() && b.text.empty() && pick(2)) b.text = "x";
            return b;
        };
        std::vector<ModelBlock> top;
        for (std::size_t k = 0, n = 2 + pick(4); k < n; ++k) top.push_back(grow(0));
        detail::KeptYogaTree kept;
        std::vector<BlockLayoutInput> inputs = inputs_of(top, palette, &extras);
        std::vector<Rect> rects(inputs.size());
        std::vector<RectF> rectsf(inputs.size());
        detail::layout_blocks_with_yoga(kept, 300, 200, inputs, rects, nullptr, rectsf, nullptr, false);
        for (int step = 0; step < 40; ++step) {
            const InputsHeld before = held(inputs);
            // One collection serves the whole step, because the changes below touch styles, texts
            // and extras but leave the lists of children as they are.
            std::vector<std::pair<std::vector<ModelBlock>*, std::size_t>> all;
            collect(top, all);
            std::vector<int> extra;
            // One to three changes per step. The same block may be drawn twice, and a draw may
            // repeat the current value, in which case nothing is reported for it.
            for (std::size_t e = 0, n = 1 + pick(3); e < n; ++e) {
                auto [list, i] = all[pick(all.size())];
                ModelBlock& b = (*list)[i];
                if (pick(4) == 0) {
                    // Same length or not; a text that comes or goes changes
                    // the callbacks.
                    const char* texts[] = {"some words here", "some words HERE", "a few more words than that", "x"};
                    // An empty text stays empty and the choices are all non-empty, so this branch
                    // does not make a text come or go. The first two choices have the same length
                    // but different letters, so a comparison by length would not tell them apart.
                    if (!b.text.empty()) b.text = texts[pick(std::size(texts))];
                } else {
                    b.style = random_style();
                }
            }
            // In about a third of the steps one more block is reported, whether it changed or not,
            // so the update has to cope with reports that carry no difference.
            if (pick(3) == 0) extra.push_back(static_cast<int>(pick(inputs.size())));
            if (pick_extra(3) == 0) {
                auto [list, i] = all[pick_extra(all.size())];
                // Looking the element up creates an all-default entry if there is none, so the
                // first change to a block starts from zeros. Entries last for the rest of the
                // tree's steps.
                InputExtras& x = extras[(*list)[i].element];
                const int widths[] = {0, 40, 220};
                const float baselines[] = {0, 6, 15};
                switch (pick_extra(4)) {
                case 0: x.min_w = widths[pick_extra(3)]; break;
                case 1:
                    x.intrinsic_w = widths[pick_extra(3)];
                    // The height follows the width, so the two move together: 40 by 20, 220 by
                    // 110, or no size at all.
                    x.intrinsic_h = x.intrinsic_w / 2;
                    break;
                case 2: x.first_baseline = baselines[pick_extra(3)]; break;
                default: x.anonymous_run = !x.anonymous_run; break;
                }
            }
            const std::vector<BlockLayoutInput> after = inputs_of(top, palette, &extras);
            const std::string label = "tree " + std::to_string(tree_round) + " step " + std::to_string(step);
            // Counts the steps that visited fewer blocks than there are. Without this count the
            // test would still pass if each update fell back to a full sync.
            if (expect_update_equals_fresh(kept, before, after, label, extra) < after.size()) ++updates;
            // The checks above do not stop the test themselves. Once a step has failed, the kept
            // tree may differ from the expected one, and the steps after it would just report the
            // same trouble again.
            if (testing::Test::HasFailure()) return;
            inputs = after;
        }
    }
    // Most steps took the update.
    EXPECT_GT(updates, 240u) << updates;
}

// --- the read-back -------------------------------------------------------------------

std::string rectf_text(const RectF& r) {
    // Built on number(), so 30.0f prints as "30" and whole values match the integer form, while a
    // fraction such as 0.5 would show up as a difference.
    return number(r.x) + "," + number(r.y) + " " + number(r.w) + "x" + number(r.h);
}

// Rects relative to the offset parent: a child's against its parent's, a
// fixed box's against the document origin, a grid cell's with its synthetic
// row's and track's offsets; a block above that grows moves the roots of the
// blocks after it, whose subtrees keep their rects.
TEST(YogaBridge, ReadBackPlacesBlocksAgainstTheirOffsetParents) {
    const LoadedStyles styles(
        "<div id=a style='height:30px'></div><div id=a2 style='height:50px'></div><div id=b style='padding:10px'></div>"
        "<div id=c style='width:50px;height:20px;margin-left:5px'></div>"
        "<div id=d style='position:fixed;left:7px;top:9px;width:20px;height:20px'></div>"
        "<div id=e style='display:grid'></div><div id=f style='height:10px'></div>");
    const ComputedStyle a = styles["a"], a2 = styles["a2"], b = styles["b"], c = styles["c"], d = styles["d"],
                        e = styles["e"], f = styles["f"];
    // Eight inputs from seven loaded styles, since the last three share one. The tree is put
    // together by hand through the parent indices below and does not follow the nesting of the
    // loaded page, where these elements are siblings.
    std::vector<BlockLayoutInput> inputs(8);
    const ComputedStyle* style[8] = {&a, &b, &c, &d, &e, &f, &f, &f};
    // Blocks 0, 1 and 4 are at the top. Block 1 holds the sized box and the fixed box; block 4 is
    // the grid with three cells, the third of which starts a second row.
    const int parent[8] = {-1, -1, 1, 1, -1, 4, 4, 4};
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        inputs[i].style = style[i];
        inputs[i].parent = parent[i];
        inputs[i].element = 100 + i;
    }
    inputs[4].grid_tracks = kGridColumns;
    inputs[4].grid_track_count = 2;
    // Block 1 starts below the 30 px block and is 10 + 20 + 10 = 40 high; the fixed box adds
    // nothing. Its child sits at 10 + 5 = 15 across and 10 down. The grid follows at 30 + 40 = 70
    // with two rows of 10. Its second cell starts at 40 and takes the remaining 260, and the third
    // is back at 0 in the row at 10.
    const std::vector<std::string> first = {"0,0 300x30",  "0,30 300x40", "15,10 50x20", "7,9 20x20",
                                            "0,70 300x20", "0,0 40x10",   "40,0 260x10", "0,10 40x10"};
    // The first block grows from 30 to 50, so the later top blocks move down by 20, from 30 to 50
    // and from 70 to 90. The child, the fixed box and the cells keep their rects, as those are not
    // relative to the moved position.
    const std::vector<std::string> grown = {"0,0 300x50",  "0,50 300x40", "15,10 50x20", "7,9 20x20",
                                            "0,90 300x20", "0,0 40x10",   "40,0 260x10", "0,10 40x10"};
    detail::KeptYogaTree tree;
    std::vector<Rect> rects(inputs.size());
    std::vector<RectF> rectsf(inputs.size());
    // The passes share the tree and both rect vectors and pass true for rects_kept, so a later
    // pass starts with the earlier results in place. Rects that are not written again must
    // therefore still be right, and those that moved must be replaced.
    auto pass = [&](const std::vector<std::string>& want, const char* name) {
        detail::layout_blocks_with_yoga(tree, 300, 200, inputs, rects, nullptr, rectsf, nullptr, true);
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            EXPECT_EQ(rect_text(rects[i]), want[i]) << name << " block " << i;
            EXPECT_EQ(rectf_text(rectsf[i]), want[i]) << name << " block " << i;
        }
    };
    pass(first, "first layout");
    // A repeat with equal inputs must leave the results as they are. It runs again after the
    // growth, when the vectors hold the moved positions.
    pass(first, "unchanged");
    inputs[0].style = &a2;
    pass(grown, "first block grown");
    pass(grown, "unchanged after growing");
    // Without float rects the whole ones are placed all the same.
    inputs[0].style = &a;
    // An empty span stands for the float rects, and rects_kept is false. The first block is small
    // again, so the whole rects have to return from the grown positions to the first ones; leaving
    // the old values in place would fail.
    detail::layout_blocks_with_yoga(tree, 300, 200, inputs, rects, nullptr, {}, nullptr, false);
    for (std::size_t i = 0; i < inputs.size(); ++i) EXPECT_EQ(rect_text(rects[i]), first[i]) << "whole rects, block " << i;
}

} // namespace
} // namespace orvaneui
