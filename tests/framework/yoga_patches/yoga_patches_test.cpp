// Our patches to Yoga (third_party/yoga/patches), through plain Yoga calls:
// for each, the case that was wrong or slow, and cases whose results must
// stay. A kept tree laid out again must give what a fresh tree gives.
#include <yoga/Yoga.h>
#include <yoga/config/Config.h>
#include <yoga/event/event.h>
#include <yoga/node/Node.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using facebook::yoga::Event;
using facebook::yoga::LayoutType;

struct ConfigFree {
    void operator()(YGConfigRef c) const { YGConfigFree(c); }
};
struct TreeFree {
    void operator()(YGNodeRef n) const { YGNodeFreeRecursive(n); }
};
using Config = std::unique_ptr<YGConfig, ConfigFree>;
using Tree = std::unique_ptr<YGNode, TreeFree>;

// No pixel grid, as the layout bridge configures Yoga.
Config unrounded() {
    Config c(YGConfigNew());
    YGConfigSetPointScaleFactor(c.get(), 0.0f);
    return c;
}

YGNodeRef add(YGNodeRef parent, YGConfigRef config) {
    YGNodeRef n = YGNodeNewWithConfig(config);
    YGNodeInsertChild(parent, n, YGNodeGetChildCount(parent));
    return n;
}

void layout(YGNodeRef root) { YGNodeCalculateLayout(root, YGUndefined, YGUndefined, YGDirectionLTR); }

// Every node's layout in tree order.
void collect(YGNodeRef n, std::vector<float>& out) {
    out.insert(out.end(), {YGNodeLayoutGetLeft(n), YGNodeLayoutGetTop(n), YGNodeLayoutGetWidth(n),
                           YGNodeLayoutGetHeight(n)});
    for (std::size_t i = 0; i < YGNodeGetChildCount(n); ++i) collect(YGNodeGetChild(n, i), out);
}

std::vector<float> layouts(YGNodeRef root) {
    std::vector<float> out;
    collect(root, out);
    return out;
}

// Text of 28 px on one line of 17 px, two lines when narrower.
YGSize text_28(YGNodeConstRef, float width, YGMeasureMode mode, float, YGMeasureMode) {
    if (mode != YGMeasureModeUndefined && width < 28.0f) return {width, 34.0f};
    return {28.0f, 17.0f};
}

// Counts Yoga's measurements and layouts of nodes while it lives. Yoga keeps
// its event subscribers for good: one is added, the first time.
class LayoutCounter {
public:
    LayoutCounter() {
        static const bool subscribed = [] {
            Event::subscribe([](YGNodeConstRef, Event::Type type, Event::Data data) {
                if (type != Event::NodeLayout || counter_ == nullptr) return;
                const LayoutType t = data.get<Event::NodeLayout>().layoutType;
                if (t == LayoutType::kMeasure) ++counter_->measures;
                if (t == LayoutType::kLayout) ++counter_->layouts;
                if (t == LayoutType::kCachedMeasure || t == LayoutType::kCachedLayout) ++counter_->cached;
            });
            return true;
        }();
        (void)subscribed;
        counter_ = this;
    }
    ~LayoutCounter() { counter_ = nullptr; }
    LayoutCounter(const LayoutCounter&) = delete;
    LayoutCounter& operator=(const LayoutCounter&) = delete;
    int measures = 0;
    int layouts = 0;
    int cached = 0; // questions answered from a kept measurement or layout

private:
    static inline LayoutCounter* counter_ = nullptr;
};

// --- 0001: a given flex basis is resolved against the sizes of every call ---

// Three growing cells (grow 1, 2, 3) in a row of `width`, each with `basis`.
Tree cells_row(YGConfigRef config, float width, const std::function<void(YGNodeRef)>& basis) {
    Tree row(YGNodeNewWithConfig(config));
    YGNodeStyleSetFlexDirection(row.get(), YGFlexDirectionRow);
    YGNodeStyleSetWidth(row.get(), width);
    for (int i = 0; i < 3; ++i) {
        YGNodeRef cell = add(row.get(), config);
        basis(cell);
        YGNodeStyleSetFlexGrow(cell, float(i + 1));
    }
    return row;
}

TEST(YogaPatches, APercentBasisFollowsItsContainersResize) {
    Config config = unrounded();
    const auto percent = [](YGNodeRef n) { YGNodeStyleSetFlexBasisPercent(n, 20); };
    Tree kept = cells_row(config.get(), 800, percent);
    layout(kept.get());
    YGNodeStyleSetWidth(kept.get(), 500);
    layout(kept.get());
    const float expected[] = {133.333f, 166.667f, 200.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(YGNodeLayoutGetWidth(YGNodeGetChild(kept.get(), i)), expected[i], 1e-3f) << i;
    }
}

TEST(YogaPatches, GivenBasesAfterAResizeEqualAFreshTree) {
    struct Case {
        const char* name;
        std::function<void(YGNodeRef)> basis;
    };
    const std::vector<Case> cases = {
        {"0", [](YGNodeRef n) { YGNodeStyleSetFlexBasis(n, 0); }},
        {"0%", [](YGNodeRef n) { YGNodeStyleSetFlexBasisPercent(n, 0); }},
        {"40px", [](YGNodeRef n) { YGNodeStyleSetFlexBasis(n, 40); }},
        {"20%", [](YGNodeRef n) { YGNodeStyleSetFlexBasisPercent(n, 20); }},
        {"0 with 5% padding",
         [](YGNodeRef n) {
             YGNodeStyleSetFlexBasis(n, 0);
             YGNodeStyleSetPaddingPercent(n, YGEdgeLeft, 5);
         }},
        {"0% content-box with 5% padding",
         [](YGNodeRef n) {
             YGNodeStyleSetFlexBasisPercent(n, 0);
             YGNodeStyleSetBoxSizing(n, YGBoxSizingContentBox);
             YGNodeStyleSetPaddingPercent(n, YGEdgeRight, 5);
         }},
    };
    Config config = unrounded();
    for (const Case& c : cases) {
        Tree kept = cells_row(config.get(), 800, c.basis);
        layout(kept.get());
        for (float width : {500.0f, 640.0f, 210.0f}) {
            YGNodeStyleSetWidth(kept.get(), width);
            layout(kept.get());
            Tree fresh = cells_row(config.get(), width, c.basis);
            layout(fresh.get());
            EXPECT_EQ(layouts(kept.get()), layouts(fresh.get())) << c.name << " at " << width;
        }
    }
}

// A column sized by its container's min-height: the item with a 140 px basis
// was measured first while the height was indefinite, and kept the 0 px its
// content gave it.
TEST(YogaPatches, AFixedBasisItemInAColumnSizedByMinHeightGetsItsBasis) {
    Config config = unrounded();
    Tree main(YGNodeNewWithConfig(config.get()));
    YGNodeStyleSetWidth(main.get(), 400);
    YGNodeStyleSetMinHeight(main.get(), 300);
    YGNodeStyleSetFlexDirection(main.get(), YGFlexDirectionColumn);
    const auto flexible = [&](YGNodeRef parent, YGFlexDirection direction, float grow, float shrink, float basis) {
        YGNodeRef n = add(parent, config.get());
        YGNodeStyleSetFlexDirection(n, direction);
        YGNodeStyleSetFlexGrow(n, grow);
        YGNodeStyleSetFlexShrink(n, shrink);
        YGNodeStyleSetFlexBasis(n, basis);
        YGNodeStyleSetMinHeight(n, 0);
        return n;
    };
    YGNodeRef row = flexible(main.get(), YGFlexDirectionRow, 1, 1, 0);
    YGNodeRef column = flexible(row, YGFlexDirectionColumn, 1, 1, 0);
    YGNodeRef top = flexible(column, YGFlexDirectionColumn, 1, 1, 0);
    YGNodeRef bottom = flexible(column, YGFlexDirectionColumn, 0, 0, 140);
    layout(main.get());
    EXPECT_EQ(YGNodeLayoutGetHeight(top), 160.0f);
    EXPECT_EQ(YGNodeLayoutGetHeight(bottom), 140.0f);
    EXPECT_EQ(YGNodeLayoutGetTop(bottom), 160.0f);
}

// --- 0002: fit-content measurements that fit are answered from max-content ---

// Boxes nested `depth` deep, alternating row and column, 1 px padding, with
// a text beside each nested box.
Tree alternating(YGConfigRef config, int depth, float width, std::vector<YGNodeRef>* boxes = nullptr) {
    Tree root(YGNodeNewWithConfig(config));
    YGNodeStyleSetWidth(root.get(), width);
    YGNodeRef parent = root.get();
    for (int i = 0; i < depth; ++i) {
        YGNodeRef box = add(parent, config);
        YGNodeStyleSetFlexDirection(box, i % 2 == 0 ? YGFlexDirectionRow : YGFlexDirectionColumn);
        YGNodeStyleSetPadding(box, YGEdgeAll, 1);
        YGNodeStyleSetFlexShrink(box, 1);
        YGNodeRef text = add(box, config);
        YGNodeSetMeasureFunc(text, text_28);
        YGNodeStyleSetFlexShrink(text, 1);
        if (boxes != nullptr) boxes->push_back(box);
        parent = box;
    }
    return root;
}

// A sized root holding a growing container (`outer` direction) of a text,
// a shrinking box (`inner` direction) that `fill` fills, and a text: the box
// is asked under the fit-content bounds its container gives.
Tree box_between_texts(YGConfigRef config, YGFlexDirection outer, YGFlexDirection inner, float w, float h,
                       const std::function<void(YGNodeRef)>& fill) {
    Tree root(YGNodeNewWithConfig(config));
    YGNodeStyleSetWidth(root.get(), w);
    YGNodeStyleSetHeight(root.get(), h);
    YGNodeRef container = add(root.get(), config);
    YGNodeStyleSetFlexDirection(container, outer);
    YGNodeStyleSetFlexGrow(container, 1);
    YGNodeSetMeasureFunc(add(container, config), text_28);
    YGNodeRef box = add(container, config);
    YGNodeStyleSetFlexDirection(box, inner);
    YGNodeStyleSetFlexShrink(box, 1);
    fill(box);
    YGNodeSetMeasureFunc(add(container, config), text_28);
    return root;
}

TEST(YogaPatches, AlternatingNestingIsPolynomialInDepth) {
    Config config = unrounded();
    std::vector<int> measures;
    for (int depth : {25, 50, 100}) {
        Tree root = alternating(config.get(), depth, 1024);
        LayoutCounter counter;
        layout(root.get());
        measures.push_back(counter.measures);
    }
    // Unpatched, 22 levels took some 14,000 measurements, 1.4 times more
    // with each level.
    EXPECT_LT(measures[0], 1000);
    EXPECT_LT(measures[1], 4 * measures[0]);
    EXPECT_LT(measures[2], 10000);
}

// The layout unpatched Yoga gives, where the texts fit and where they wrap.
TEST(YogaPatches, AlternatingNestingLaysOutAsBefore) {
    struct Box {
        int level;
        float left, top, width, height;
    };
    const Box expected[] = {{0, 0, 0, 300, 168},  {3, 29, 1, 222, 145}, {6, 1, 18, 188, 105},
                            {9, 29, 1, 126, 82},  {12, 1, 18, 92, 42},  {15, 29, 1, 30, 19}};
    Config config = unrounded();
    std::vector<YGNodeRef> boxes;
    Tree root = alternating(config.get(), 16, 300, &boxes);
    layout(root.get());
    for (const Box& b : expected) {
        YGNodeRef n = boxes[static_cast<std::size_t>(b.level)];
        EXPECT_FLOAT_EQ(YGNodeLayoutGetLeft(n), b.left) << b.level;
        EXPECT_FLOAT_EQ(YGNodeLayoutGetTop(n), b.top) << b.level;
        EXPECT_FLOAT_EQ(YGNodeLayoutGetWidth(n), b.width) << b.level;
        EXPECT_FLOAT_EQ(YGNodeLayoutGetHeight(n), b.height) << b.level;
    }
}

// Boxes whose layout reads a fit-content bound, each the item of a row and
// of a column whose size changes from pass to pass: the kept tree is asked
// under several bounds (and so measured at max-content too), and must lay
// out as a fresh tree at each size. (Percent minimums, maximums, margins
// and paddings on items are left out: Yoga's cache leaves out the owner
// size they resolve against, and a kept tree with them differs from a fresh
// tree unpatched too.)
TEST(YogaPatches, BoxesThatReadTheirBoundLayOutAsAFreshTree) {
    struct Case {
        const char* name;
        std::function<void(YGNodeRef, YGConfigRef)> build;
    };
    const auto child = [](YGNodeRef box, YGConfigRef config, float w, float h) {
        YGNodeRef n = add(box, config);
        YGNodeStyleSetWidth(n, w);
        YGNodeStyleSetHeight(n, h);
        return n;
    };
    const std::vector<Case> cases = {
        {"percent size", [&](YGNodeRef b, YGConfigRef c) {
             YGNodeRef n = child(b, c, 30, 20);
             YGNodeStyleSetWidthPercent(n, 50);
             YGNodeStyleSetHeightPercent(n, 40);
         }},
        {"percent gap", [&](YGNodeRef b, YGConfigRef c) {
             YGNodeStyleSetGapPercent(b, YGGutterAll, 10);
             child(b, c, 30, 20);
             child(b, c, 30, 20);
         }},
        {"given bases", [&](YGNodeRef b, YGConfigRef c) {
             YGNodeStyleSetFlexBasis(child(b, c, 30, 20), 45);
             YGNodeStyleSetFlexBasisPercent(child(b, c, 30, 20), 30);
             YGNodeStyleSetFlex(child(b, c, 10, 10), 1);
         }},
        {"wrap under a maximum", [&](YGNodeRef b, YGConfigRef c) {
             YGNodeStyleSetFlexWrap(b, YGWrapWrap);
             YGNodeStyleSetMaxWidth(b, 70);
             YGNodeStyleSetMaxHeight(b, 50);
             for (int i = 0; i < 3; ++i) child(b, c, 40, 30);
         }},
        {"negative margins", [&](YGNodeRef b, YGConfigRef c) {
             YGNodeRef n = child(b, c, 30, 20);
             YGNodeStyleSetMargin(n, YGEdgeRight, -70);
             YGNodeStyleSetMargin(n, YGEdgeBottom, -70);
             child(b, c, 20, 10);
         }},
        {"growing box of growing items", [&](YGNodeRef b, YGConfigRef c) {
             YGNodeStyleSetFlexGrow(b, 1);
             YGNodeStyleSetFlexGrow(child(b, c, 20, 10), 1);
             YGNodeStyleSetAlignSelf(b, YGAlignFlexStart);
         }},
        {"scroll", [&](YGNodeRef b, YGConfigRef c) {
             YGNodeStyleSetOverflow(b, YGOverflowScroll);
             child(b, c, 60, 40);
             child(b, c, 50, 30);
         }},
        {"wrapping text", [&](YGNodeRef b, YGConfigRef c) {
             for (int i = 0; i < 3; ++i) YGNodeSetMeasureFunc(add(b, c), text_28);
         }},
        {"cells of text with a percent basis", [&](YGNodeRef b, YGConfigRef c) {
             for (float basis : {0.0f, 0.0f, 40.0f}) {
                 YGNodeRef n = add(b, c);
                 YGNodeStyleSetFlex(n, 1);
                 YGNodeStyleSetFlexBasisPercent(n, basis);
                 YGNodeSetMeasureFunc(n, text_28);
             }
         }},
        {"a box of text with a percent basis", [&](YGNodeRef b, YGConfigRef c) {
             YGNodeRef n = add(b, c);
             YGNodeStyleSetFlexBasisPercent(n, 50);
             YGNodeStyleSetFlexGrow(n, 1);
             YGNodeStyleSetPadding(n, YGEdgeAll, 2);
             YGNodeSetMeasureFunc(add(n, c), text_28);
             YGNodeSetMeasureFunc(add(b, c), text_28);
         }},
        {"nested boxes of text", [&](YGNodeRef b, YGConfigRef c) {
             YGNodeRef inner = add(b, c);
             YGNodeStyleSetFlexDirection(inner, YGFlexDirectionColumn);
             YGNodeStyleSetPadding(inner, YGEdgeAll, 1);
             YGNodeSetMeasureFunc(add(inner, c), text_28);
             YGNodeSetMeasureFunc(add(b, c), text_28);
         }},
    };
    const auto build = [&](YGConfigRef config, const Case& c, YGFlexDirection outer, YGFlexDirection inner,
                           float w, float h) {
        return box_between_texts(config, outer, inner, w, h, [&](YGNodeRef box) { c.build(box, config); });
    };
    const float sizes[][2] = {{300, 200}, {260, 150}, {330, 240}, {120, 90}, {410, 300}, {45, 30}, {300, 200}};
    Config config = unrounded();
    for (const Case& c : cases) {
        for (YGFlexDirection outer : {YGFlexDirectionRow, YGFlexDirectionColumn}) {
            for (YGFlexDirection inner : {YGFlexDirectionRow, YGFlexDirectionColumn}) {
                Tree kept = build(config.get(), c, outer, inner, sizes[0][0], sizes[0][1]);
                for (const auto& size : sizes) {
                    YGNodeStyleSetWidth(kept.get(), size[0]);
                    YGNodeStyleSetHeight(kept.get(), size[1]);
                    layout(kept.get());
                    Tree fresh = build(config.get(), c, outer, inner, size[0], size[1]);
                    layout(fresh.get());
                    EXPECT_EQ(layouts(kept.get()), layouts(fresh.get()))
                        << c.name << " outer " << outer << " inner " << inner << " at " << size[0] << "x" << size[1];
                }
            }
        }
    }
}

// --- 0003: nodes not laid out in a pass are not walked for rounding ---

// Rows of cells with fractional sizes; one cell deep inside changes.
Tree fractional_rows(YGConfigRef config, float grow_of_changed) {
    Tree root(YGNodeNewWithConfig(config));
    YGNodeStyleSetWidth(root.get(), 301);
    for (int r = 0; r < 20; ++r) {
        YGNodeRef row = add(root.get(), config);
        YGNodeStyleSetFlexDirection(row, YGFlexDirectionRow);
        YGNodeStyleSetHeight(row, 10.3f);
        for (int c = 0; c < 3; ++c) {
            YGNodeRef cell = add(row, config);
            YGNodeStyleSetFlexGrow(cell, r == 13 && c == 1 ? grow_of_changed : float(c + 1));
        }
    }
    return root;
}

TEST(YogaPatches, ALayoutAfterADeepChangeEqualsAFreshTreeOnAndOffTheGrid) {
    for (float scale : {0.0f, 1.0f, 2.0f}) {
        Config config(YGConfigNew());
        YGConfigSetPointScaleFactor(config.get(), scale);
        Tree kept = fractional_rows(config.get(), 2);
        layout(kept.get());
        YGNodeStyleSetFlexGrow(YGNodeGetChild(YGNodeGetChild(kept.get(), 13), 1), 5);
        LayoutCounter counter;
        layout(kept.get());
        // The changed row, its cells and the root.
        EXPECT_EQ(counter.layouts, 5) << scale;
        Tree fresh = fractional_rows(config.get(), 5);
        layout(fresh.get());
        EXPECT_EQ(layouts(kept.get()), layouts(fresh.get())) << scale;
    }
    // Off the grid, the fractions stay.
    Config config = unrounded();
    Tree tree = fractional_rows(config.get(), 2);
    layout(tree.get());
    EXPECT_FLOAT_EQ(YGNodeLayoutGetTop(YGNodeGetChild(tree.get(), 1)), 10.3f);
}

// --- 0004: the items of a baseline-aligned line are laid out while measuring it ---

// Text 40 x 16 whose baseline lies 12 px down.
YGSize text_40(YGNodeConstRef, float, YGMeasureMode, float, YGMeasureMode) { return {40.0f, 16.0f}; }
float baseline_12(YGNodeConstRef, float, float) { return 12.0f; }

// A column of `width` holding a row that aligns on baselines: the text, and
// a box with `padding` around a child of 30 x `inner` (ascent padding +
// inner, descent padding), then a second text.
Tree baseline_line(YGConfigRef config, float width, float padding, float inner) {
    Tree root(YGNodeNewWithConfig(config));
    YGNodeStyleSetWidth(root.get(), width);
    YGNodeRef line = add(root.get(), config);
    YGNodeStyleSetFlexDirection(line, YGFlexDirectionRow);
    YGNodeStyleSetAlignItems(line, YGAlignBaseline);
    const auto text = [&] {
        YGNodeRef t = add(line, config);
        YGNodeSetMeasureFunc(t, text_40);
        YGNodeSetBaselineFunc(t, baseline_12);
    };
    text();
    YGNodeRef box = add(line, config);
    YGNodeStyleSetPadding(box, YGEdgeAll, padding);
    YGNodeRef child = add(box, config);
    YGNodeStyleSetWidth(child, 30);
    YGNodeStyleSetHeight(child, inner);
    text();
    return root;
}

TEST(YogaPatches, ABaselineLineMeasuresWithItsItemsPositions) {
    Config config = unrounded();
    Tree tree = baseline_line(config.get(), 500, 3, 14);
    layout(tree.get());
    YGNodeRef line = YGNodeGetChild(tree.get(), 0);
    // Ascents 12 and 17, descents 4 and 3: 17 + 4. Unpatched the column took
    // the 20 px its measurement gave, the box's child counted at top 0.
    EXPECT_EQ(YGNodeLayoutGetHeight(line), 21.0f);
    EXPECT_EQ(YGNodeLayoutGetTop(YGNodeGetChild(line, 0)), 5.0f);
    EXPECT_EQ(YGNodeLayoutGetTop(YGNodeGetChild(line, 1)), 0.0f);
    EXPECT_EQ(YGNodeLayoutGetHeight(tree.get()), 21.0f);
}

TEST(YogaPatches, ABaselineLineChangedLaysOutAsAFreshTree) {
    Config config = unrounded();
    struct Step {
        float width, padding, inner;
    };
    const Step steps[] = {{500, 3, 14}, {500, 8, 14}, {90, 8, 30}, {500, 1, 2}, {300, 3, 14}};
    Tree kept = baseline_line(config.get(), steps[0].width, steps[0].padding, steps[0].inner);
    for (const Step& s : steps) {
        YGNodeStyleSetWidth(kept.get(), s.width);
        YGNodeRef box = YGNodeGetChild(YGNodeGetChild(kept.get(), 0), 1);
        YGNodeStyleSetPadding(box, YGEdgeAll, s.padding);
        YGNodeStyleSetHeight(YGNodeGetChild(box, 0), s.inner);
        layout(kept.get());
        Tree fresh = baseline_line(config.get(), s.width, s.padding, s.inner);
        layout(fresh.get());
        EXPECT_EQ(layouts(kept.get()), layouts(fresh.get())) << s.width << " " << s.padding << " " << s.inner;
        EXPECT_EQ(YGNodeLayoutGetHeight(YGNodeGetChild(kept.get(), 0)),
                  std::max(12.0f, s.padding + s.inner) + std::max(4.0f, s.padding))
            << s.width << " " << s.padding << " " << s.inner;
    }
}

} // namespace

// --- 0005: the distinct measurements of a node in one pass are bounded ---

// The alternating boxes squeezed below their texts' width: every level
// shrinks its box and its text apart, and the sizes asked below multiply.
TEST(YogaPatches, SqueezedAlternatingNestingIsLinearInDepth) {
    Config config = unrounded();
    std::vector<int> measures;
    for (int depth : {40, 80, 160}) {
        Tree root = alternating(config.get(), depth, 60);
        LayoutCounter counter;
        layout(root.get());
        measures.push_back(counter.measures);
    }
    // Before the bound, 40 levels took 613,529 measurements and 80 did not
    // finish.
    EXPECT_LT(measures[0], 10000);
    EXPECT_LT(measures[1], 3 * measures[0]);
    EXPECT_LT(measures[2], 3 * measures[1]);
}

// 18 squeezed levels stay below the bound (1,226 measurements): their
// layout is exactly the one before it.
TEST(YogaPatches, SqueezedNestingBelowTheBoundLaysOutAsBefore) {
    struct Box {
        int level;
        float left, top, width, height;
    };
    const Box expected[] = {{0, 0, 0, 60, 291},           {3, 6.2039f, 1, 43.5234f, 268}, {6, 1, 18, 32.244f, 228},
                            {9, 6.0733f, 1, 15.5049f, 188}, {12, 1, 35, 5.88f, 114},        {15, 1, 1, 2, 74},
                            {17, 1, 1, 2, 36}};
    Config config = unrounded();
    std::vector<YGNodeRef> boxes;
    Tree root = alternating(config.get(), 18, 60, &boxes);
    layout(root.get());
    for (const Box& b : expected) {
        YGNodeRef n = boxes[static_cast<std::size_t>(b.level)];
        EXPECT_NEAR(YGNodeLayoutGetLeft(n), b.left, 1e-3f) << b.level;
        EXPECT_NEAR(YGNodeLayoutGetTop(n), b.top, 1e-3f) << b.level;
        EXPECT_NEAR(YGNodeLayoutGetWidth(n), b.width, 1e-3f) << b.level;
        EXPECT_NEAR(YGNodeLayoutGetHeight(n), b.height, 1e-3f) << b.level;
    }
}

namespace {

// The same configuration with the bound lifted past anything a test asks:
// every question is measured, as unpatched Yoga would.
Config unbounded() {
    Config c = unrounded();
    facebook::yoga::resolveRef(c.get())->setMaxMeasurementsPerPass(1u << 30);
    return c;
}

// Three words of 20 px, 4 px apart, on lines of 17 px: as many on a line as
// the width given holds.
YGSize text_words(YGNodeConstRef, float width, YGMeasureMode mode, float, YGMeasureMode) {
    float line = 0, widest = 0;
    int lines = 1;
    for (int word = 0; word < 3; ++word) {
        const float next = line == 0 ? 20.0f : line + 24.0f;
        if (mode != YGMeasureModeUndefined && line > 0 && next > width) {
            widest = std::max(widest, line);
            line = 20.0f;
            ++lines;
        } else {
            line = next;
        }
    }
    widest = std::max(widest, line);
    return {mode == YGMeasureModeExactly ? width : widest, 17.0f * float(lines)};
}

float baseline_13(YGNodeConstRef, float, float) { return 13.0f; }

// A tree of boxes and texts drawn from `seed`, the same for the same seed:
// directions, wrapping, paddings, margins, flex factors and bases, sizes and
// their limits in points and percent, alignments. A harsh tree adds wrapping
// texts with baselines, maximum widths, minimum and percent heights, gaps,
// baseline alignment, every justification, and a level.
void grow_random(YGNodeRef parent, YGConfigRef config, std::mt19937& rng, int depth, bool harsh) {
    const auto pick = [&](unsigned n) { return unsigned(rng() % n); };
    const unsigned children = depth == 0 ? 0 : pick(harsh ? 5 : 4);
    for (unsigned i = 0; i < children; ++i) {
        YGNodeRef n = add(parent, config);
        if (pick(3) == 0 || depth == 1) {
            switch (pick(harsh ? 4 : 2)) {
            case 0: YGNodeSetMeasureFunc(n, text_28); break;
            case 1:
                YGNodeStyleSetWidth(n, float(10 + pick(60)));
                YGNodeStyleSetHeight(n, float(5 + pick(30)));
                break;
            case 2: YGNodeSetMeasureFunc(n, text_words); break;
            default:
                YGNodeSetMeasureFunc(n, text_words);
                YGNodeSetBaselineFunc(n, baseline_13);
                break;
            }
        }
        const YGFlexDirection directions[] = {YGFlexDirectionRow, YGFlexDirectionColumn, YGFlexDirectionRowReverse,
                                              YGFlexDirectionColumn};
        YGNodeStyleSetFlexDirection(n, directions[pick(4)]);
        if (pick(harsh ? 3 : 5) == 0) YGNodeStyleSetFlexWrap(n, YGWrapWrap);
        YGNodeStyleSetPadding(n, YGEdgeAll, float(pick(4)));
        if (pick(4) == 0) YGNodeStyleSetMargin(n, YGEdgeLeft, float(pick(6)));
        if (harsh && pick(5) == 0) YGNodeStyleSetMargin(n, YGEdgeTop, float(pick(6)));
        if (pick(3) == 0) YGNodeStyleSetFlexGrow(n, float(pick(3)));
        YGNodeStyleSetFlexShrink(n, float(pick(2)));
        switch (pick(6)) {
        case 0: YGNodeStyleSetFlexBasis(n, float(pick(80))); break;
        case 1: YGNodeStyleSetFlexBasisPercent(n, float(pick(60))); break;
        default: break;
        }
        if (pick(5) == 0) YGNodeStyleSetWidthPercent(n, float(20 + pick(60)));
        if (pick(6) == 0) YGNodeStyleSetMinWidth(n, float(pick(50)));
        if (pick(6) == 0) YGNodeStyleSetMaxHeight(n, float(20 + pick(80)));
        if (harsh) {
            if (pick(6) == 0) YGNodeStyleSetMaxWidth(n, float(20 + pick(100)));
            if (pick(8) == 0) YGNodeStyleSetMinHeight(n, float(pick(40)));
            if (pick(8) == 0) YGNodeStyleSetHeightPercent(n, float(20 + pick(60)));
            if (pick(8) == 0) YGNodeStyleSetGap(n, YGGutterAll, float(pick(5)));
        }
        const YGAlign aligns[] = {YGAlignStretch, YGAlignFlexStart, YGAlignCenter, YGAlignFlexEnd, YGAlignBaseline};
        YGNodeStyleSetAlignItems(n, aligns[pick(harsh ? 5 : 4)]);
        if (harsh && pick(5) == 0) YGNodeStyleSetAlignSelf(n, aligns[pick(5)]);
        if (pick(4) == 0) {
            const YGJustify justify[] = {YGJustifySpaceBetween, YGJustifyCenter, YGJustifyFlexEnd,
                                         YGJustifySpaceAround};
            YGNodeStyleSetJustifyContent(n, harsh ? justify[pick(4)] : YGJustifySpaceBetween);
        }
        if (YGNodeGetChildCount(n) == 0 && !YGNodeHasMeasureFunc(n)) grow_random(n, config, rng, depth - 1, harsh);
    }
}

Tree random_tree(YGConfigRef config, unsigned seed, bool harsh = false) {
    std::mt19937 rng(seed);
    Tree root(YGNodeNewWithConfig(config));
    YGNodeStyleSetWidth(root.get(), float(40 + rng() % 400));
    if (rng() % 2 == 0) YGNodeStyleSetHeight(root.get(), float(30 + rng() % 300));
    grow_random(root.get(), config, rng, harsh ? 6 : 5, harsh);
    return root;
}

} // namespace

// Ordinary trees, and harsh ones, never reach the bound: laid out, resized
// and laid out again, each gives what it gives with every question measured.
TEST(YogaPatches, RandomTreesLayOutAsWithoutTheBound) {
    Config bounded = unrounded();
    Config exact = unbounded();
    for (bool harsh : {false, true}) {
        for (unsigned seed = 1; seed <= 300; ++seed) {
            Tree a = random_tree(bounded.get(), seed, harsh);
            Tree b = random_tree(exact.get(), seed, harsh);
            for (float width : {0.0f, 90.0f, 250.0f}) {
                if (width > 0) {
                    YGNodeStyleSetWidth(a.get(), width);
                    YGNodeStyleSetWidth(b.get(), width);
                }
                layout(a.get());
                layout(b.get());
                ASSERT_EQ(layouts(a.get()), layouts(b.get())) << "seed " << seed << " width " << width << " harsh " << harsh;
            }
        }
    }
}

// The squeezed alternating boxes: the same layout as with every question
// measured. (Before row items' widths were measured alone, one box was asked
// 181 distinct questions at 22 levels, past the bound, and boxes 9 to 13
// moved by up to 0.32 px; at 26 levels by 17 px.)
TEST(YogaPatches, SqueezedNestingBelowTheBoundEqualsAnUnboundedRun) {
    Config bounded = unrounded();
    Config exact = unbounded();
    for (int depth = 10; depth <= 60; ++depth) {
        Tree a = alternating(bounded.get(), depth, 60);
        Tree b = alternating(exact.get(), depth, 60);
        layout(a.get());
        layout(b.get());
        EXPECT_EQ(layouts(a.get()), layouts(b.get())) << depth;
    }
}

// Changing the bound on a config lays its trees out anew.
TEST(YogaPatches, LiftingTheBoundLaysOutAgain) {
    Config config = unrounded();
    Tree kept = alternating(config.get(), 24, 60);
    layout(kept.get());
    facebook::yoga::resolveRef(config.get())->setMaxMeasurementsPerPass(1u << 30);
    layout(kept.get());
    Config exact = unbounded();
    Tree fresh = alternating(exact.get(), 24, 60);
    layout(fresh.get());
    EXPECT_EQ(layouts(kept.get()), layouts(fresh.get()));
}

// --- 0006: a row item's width is measured alone for its flex basis ---

namespace {

// A digest of every node's layout in tree order, bit for bit.
std::uint64_t layout_digest(YGNodeRef root) {
    std::uint64_t h = 1469598103934665603u;
    for (float f : layouts(root)) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 1099511628211u;
    }
    return h;
}

} // namespace

// The squeezed alternating boxes lay out bit for bit as they did with every
// question measured in full (digests taken from that run: 22 levels took
// 2,850 measurements there, 34 levels 74,287).
TEST(YogaPatches, SqueezedNestingLaysOutAsWithEveryQuestionMeasured) {
    const struct {
        int depth;
        std::uint64_t digest;
    } cases[] = {{10, 0xaa3c14ae73e774bfu}, {14, 0x8d67eeed24167a42u}, {18, 0xa1b5dbfcf49b002au},
                 {22, 0x344dc351367bfffdu}, {26, 0x261a99fa0a711951u}, {30, 0xaf805219e0e700b9u},
                 {34, 0x0720cd41c62943e5u}};
    Config config = unrounded();
    for (const auto& c : cases) {
        Tree root = alternating(config.get(), c.depth, 60);
        layout(root.get());
        EXPECT_EQ(layout_digest(root.get()), c.digest) << c.depth;
    }
    struct Box {
        int level;
        float left, top, width, height;
    };
    const Box expected[] = {{0, 0, 0, 60, 443},
                            {5, 0x1.6babc8p+2f, 1, 0x1.23ead8p+5f, 399},
                            {10, 1, 35, 0x1.0453bp+4f, 304},
                            {15, 1, 1, 2, 226},
                            {20, 1, 35, 2, 114},
                            {25, 1, 1, 2, 36}};
    std::vector<YGNodeRef> boxes;
    Tree root = alternating(config.get(), 26, 60, &boxes);
    layout(root.get());
    for (const Box& b : expected) {
        YGNodeRef n = boxes[static_cast<std::size_t>(b.level)];
        EXPECT_EQ(YGNodeLayoutGetLeft(n), b.left) << b.level;
        EXPECT_EQ(YGNodeLayoutGetTop(n), b.top) << b.level;
        EXPECT_EQ(YGNodeLayoutGetWidth(n), b.width) << b.level;
        EXPECT_EQ(YGNodeLayoutGetHeight(n), b.height) << b.level;
    }
}

namespace {

// The alternating boxes with min-width 0, each text in a wrapping row of its
// own aligned on baselines, as a line of text is laid out.
Tree alternating_lines(YGConfigRef config, int depth, float width) {
    Tree root(YGNodeNewWithConfig(config));
    YGNodeStyleSetWidth(root.get(), width);
    YGNodeRef parent = root.get();
    for (int i = 0; i < depth; ++i) {
        YGNodeRef box = add(parent, config);
        YGNodeStyleSetFlexDirection(box, i % 2 == 0 ? YGFlexDirectionRow : YGFlexDirectionColumn);
        YGNodeStyleSetPadding(box, YGEdgeAll, 1);
        YGNodeStyleSetFlexShrink(box, 1);
        YGNodeStyleSetMinWidth(box, 0);
        YGNodeRef line = add(box, config);
        YGNodeStyleSetFlexDirection(line, YGFlexDirectionRow);
        YGNodeStyleSetFlexWrap(line, YGWrapWrap);
        YGNodeStyleSetAlignItems(line, YGAlignBaseline);
        YGNodeStyleSetFlexShrink(line, 1);
        YGNodeRef text = add(line, config);
        YGNodeSetMeasureFunc(text, text_28);
        YGNodeStyleSetFlexShrink(text, 1);
        parent = box;
    }
    return root;
}

} // namespace

// The same with lines of text: as with every question measured (26 levels
// took 8,168 measurements there).
TEST(YogaPatches, SqueezedNestingOfLinesLaysOutAsWithEveryQuestionMeasured) {
    const struct {
        int depth;
        std::uint64_t digest;
    } cases[] = {{10, 0x9e9e0015dc0d0e05u}, {18, 0x4fc1f95991204740u}, {22, 0x59abca9fa35840ccu},
                 {26, 0x562a200b70116447u}};
    Config config = unrounded();
    for (const auto& c : cases) {
        Tree root = alternating_lines(config.get(), c.depth, 60);
        layout(root.get());
        EXPECT_EQ(layout_digest(root.get()), c.digest) << c.depth;
    }
}

// Each squeezed box is measured a few times, whatever the depth: where a box
// was asked a new question for each size above it, 36 levels took 137,185
// measurements.
TEST(YogaPatches, SqueezedNestingMeasuresEachBoxAFewTimes) {
    Config config = unrounded();
    for (int depth : {40, 80, 160}) {
        Tree boxes = alternating(config.get(), depth, 60);
        Tree lines = alternating_lines(config.get(), depth, 60);
        LayoutCounter counter;
        layout(boxes.get());
        EXPECT_LT(counter.measures, 12 * depth) << depth;
        counter.measures = 0;
        layout(lines.get());
        EXPECT_LT(counter.measures, 18 * depth) << depth;
    }
}

// --- 0007: the widths measured alone sit behind one pointer ---

// A clone copies the widths its node measured alone, and each then keeps
// its own: the clone, laid out at another width (cloning the children it
// lays out), and the node it came from, laid out again, each equal a fresh
// tree.
TEST(YogaPatches, ACloneAndItsOriginalKeepTheirOwnWidthsMeasuredAlone) {
    Config config = unrounded();
    Tree original = alternating(config.get(), 24, 60);
    layout(original.get());
    Tree clone(YGNodeClone(original.get()));
    for (float width : {80.0f, 50.0f}) {
        YGNodeStyleSetWidth(clone.get(), width);
        layout(clone.get());
        Tree fresh = alternating(config.get(), 24, width);
        layout(fresh.get());
        EXPECT_EQ(layouts(clone.get()), layouts(fresh.get())) << width;
    }
    YGNodeStyleSetWidth(original.get(), 70);
    layout(original.get());
    Tree fresh = alternating(config.get(), 24, 70);
    layout(fresh.get());
    EXPECT_EQ(layouts(original.get()), layouts(fresh.get()));
}

// --- 0008: a node's layout results packed without holes ---

namespace {

// At most `width` wide, and 28 px when that fits; 20 px high.
YGSize fit_28(YGNodeConstRef, float width, YGMeasureMode mode, float, YGMeasureMode) {
    if (mode == YGMeasureModeExactly) return {width, 20.0f};
    if (mode == YGMeasureModeAtMost) return {std::min(width, 28.0f), 20.0f};
    return {28.0f, 20.0f};
}

} // namespace

// A text in a column of 100 px is asked 100 px exactly while the column
// stretches it and at most 100 px while it does not: the cache tells the
// two questions apart (one byte holds each sizing mode) and answers each
// again without measuring.
TEST(YogaPatches, TheCacheTellsSizingModesApart) {
    Config config = unrounded();
    Tree column(YGNodeNewWithConfig(config.get()));
    YGNodeStyleSetWidth(column.get(), 100);
    YGNodeRef text = add(column.get(), config.get());
    YGNodeSetMeasureFunc(text, fit_28);
    const struct {
        YGAlign align;
        float width;
        bool measured;
    } passes[] = {{YGAlignStretch, 100, true},
                  {YGAlignFlexStart, 28, true},
                  {YGAlignStretch, 100, false},
                  {YGAlignFlexStart, 28, false}};
    LayoutCounter counter;
    for (const auto& p : passes) {
        const int before = counter.measures;
        YGNodeStyleSetAlignItems(column.get(), p.align);
        layout(column.get());
        EXPECT_EQ(YGNodeLayoutGetWidth(text), p.width) << p.align;
        EXPECT_EQ(YGNodeLayoutGetHeight(text), 20.0f) << p.align;
        EXPECT_EQ(counter.measures > before, p.measured) << p.align;
    }
}

// A box held to a maximum width below its text's one line is as wide as the
// lines the text wraps to at that maximum, as measuring it in full gives; its
// max-content width, clamped to the maximum, fits the bound but is not its
// width. Row items, sized by their widths alone.
TEST(YogaPatches, ABoxHeldBelowItsTextsLineIsAsWideAsTheLinesItWraps) {
    const struct {
        float max_width, padding, row_width; // a row width of 0: none given
        float box_width, box_height, text_width;
    } cases[] = {{60, 0, 200, 44, 34, 44}, {67, 1, 200, 46, 36, 44}, {60, 0, 0, 44, 34, 44},
                 {30, 0, 200, 20, 51, 20}, {50, 3, 200, 50, 40, 44}};
    Config config = unrounded();
    for (const auto& c : cases) {
        Tree row(YGNodeNewWithConfig(config.get()));
        YGNodeStyleSetFlexDirection(row.get(), YGFlexDirectionRow);
        YGNodeStyleSetAlignItems(row.get(), YGAlignFlexStart);
        if (c.row_width > 0) YGNodeStyleSetWidth(row.get(), c.row_width);
        YGNodeRef box = add(row.get(), config.get());
        YGNodeStyleSetMaxWidth(box, c.max_width);
        YGNodeStyleSetPadding(box, YGEdgeAll, c.padding);
        YGNodeStyleSetFlexShrink(box, 0);
        YGNodeRef text = add(box, config.get());
        YGNodeSetMeasureFunc(text, text_words);
        layout(row.get());
        EXPECT_EQ(YGNodeLayoutGetWidth(box), c.box_width) << c.max_width << " " << c.padding;
        EXPECT_EQ(YGNodeLayoutGetHeight(box), c.box_height) << c.max_width << " " << c.padding;
        EXPECT_EQ(YGNodeLayoutGetWidth(text), c.text_width) << c.max_width << " " << c.padding;
    }
}

// Rows aligned on baselines, each item holding a box: an item's ascent is its
// first child's, read from the sizes that child was given for this question,
// so its flex basis is measured whole rather than from its width alone (a
// harsh random tree, reduced). The text sits 38 px down, as when every
// question is measured in full; it sat at 1 px.
TEST(YogaPatches, ABaselineItemsAscentComesFromTheQuestionAsked) {
    Config config = unrounded();
    Tree root(YGNodeNewWithConfig(config.get()));
    YGNodeStyleSetWidth(root.get(), 411);
    YGNodeStyleSetHeight(root.get(), 234);
    YGNodeRef outer = add(root.get(), config.get());
    YGNodeStyleSetFlexDirection(outer, YGFlexDirectionRowReverse);
    YGNodeStyleSetPadding(outer, YGEdgeAll, 1);
    YGNodeStyleSetHeightPercent(outer, 52);
    YGNodeStyleSetMaxHeight(outer, 85);
    YGNodeStyleSetAlignItems(outer, YGAlignBaseline);
    YGNodeStyleSetJustifyContent(outer, YGJustifySpaceAround);
    YGNodeStyleSetFlexShrink(outer, 1);
    YGNodeRef row = add(outer, config.get());
    YGNodeStyleSetFlexDirection(row, YGFlexDirectionRow);
    YGNodeStyleSetPadding(row, YGEdgeAll, 3);
    YGNodeStyleSetAlignItems(row, YGAlignBaseline);
    YGNodeStyleSetFlexShrink(row, 1);
    YGNodeRef column = add(row, config.get());
    YGNodeStyleSetPadding(column, YGEdgeAll, 3);
    YGNodeStyleSetMaxWidth(column, 20);
    YGNodeStyleSetFlexShrink(column, 1);
    YGNodeRef box = add(column, config.get());
    YGNodeStyleSetFlexWrap(box, YGWrapWrap);
    YGNodeStyleSetPadding(box, YGEdgeAll, 1);
    YGNodeStyleSetMargin(box, YGEdgeLeft, 4);
    YGNodeStyleSetFlexBasis(box, 44);
    YGNodeStyleSetMaxHeight(box, 73);
    YGNodeStyleSetFlexShrink(box, 1);
    YGNodeRef text = add(outer, config.get());
    YGNodeSetMeasureFunc(text, text_words);
    YGNodeSetBaselineFunc(text, baseline_13);
    YGNodeStyleSetFlexShrink(text, 0);
    YGNodeStyleSetFlexBasisPercent(text, 6);
    YGNodeStyleSetAlignItems(text, YGAlignCenter);
    layout(root.get());
    EXPECT_EQ(YGNodeLayoutGetTop(row), 1);
    EXPECT_EQ(YGNodeLayoutGetHeight(row), 56);
    EXPECT_EQ(YGNodeLayoutGetHeight(column), 50);
    EXPECT_EQ(YGNodeLayoutGetHeight(box), 44);
    EXPECT_EQ(YGNodeLayoutGetTop(text), 38);
    EXPECT_EQ(YGNodeLayoutGetHeight(text), 51);
}

// The same, the ascent read further down: a baseline item (a stretching row)
// gives the ascent of its first child (a row), which gives that of its first
// (a column, above a box). Each box on that chain is measured whole for its
// flex basis (a harsh random tree, reduced). The item aligned on baselines
// beside it sits 22 px down, as when every question is measured in full; it
// sat at 1 px.
TEST(YogaPatches, AnAscentReadThroughFirstChildrenComesFromTheQuestionAsked) {
    Config config = unrounded();
    Tree root(YGNodeNewWithConfig(config.get()));
    YGNodeStyleSetWidth(root.get(), 37);
    YGNodeStyleSetHeight(root.get(), 76);
    YGNodeRef wrap = add(root.get(), config.get());
    YGNodeStyleSetFlexDirection(wrap, YGFlexDirectionRowReverse);
    YGNodeStyleSetFlexWrap(wrap, YGWrapWrap);
    YGNodeStyleSetPadding(wrap, YGEdgeAll, 1);
    YGNodeStyleSetMargin(wrap, YGEdgeTop, 1);
    YGNodeStyleSetFlexShrink(wrap, 1);
    YGNodeStyleSetAlignItems(wrap, YGAlignFlexStart);
    YGNodeRef line = add(wrap, config.get());
    YGNodeStyleSetFlexDirection(line, YGFlexDirectionRowReverse);
    YGNodeStyleSetPadding(line, YGEdgeAll, 1);
    YGNodeStyleSetFlexBasisPercent(line, 56);
    YGNodeStyleSetWidthPercent(line, 55);
    YGNodeStyleSetMinWidth(line, 14);
    YGNodeStyleSetAlignItems(line, YGAlignBaseline);
    YGNodeStyleSetAlignSelf(line, YGAlignStretch);
    YGNodeRef item = add(line, config.get());
    YGNodeStyleSetFlexDirection(item, YGFlexDirectionRow);
    YGNodeStyleSetPadding(item, YGEdgeAll, 3);
    YGNodeStyleSetFlexShrink(item, 1);
    YGNodeRef row = add(item, config.get());
    YGNodeStyleSetFlexDirection(row, YGFlexDirectionRow);
    YGNodeStyleSetHeightPercent(row, 27);
    YGNodeStyleSetMaxWidth(row, 110);
    YGNodeStyleSetMinHeight(row, 19);
    YGNodeStyleSetAlignItems(row, YGAlignFlexEnd);
    YGNodeRef column = add(row, config.get());
    YGNodeStyleSetMargin(column, YGEdgeLeft, 2);
    YGNodeRef box = add(column, config.get());
    YGNodeStyleSetFlexDirection(box, YGFlexDirectionRow);
    YGNodeStyleSetFlexWrap(box, YGWrapWrap);
    YGNodeStyleSetPadding(box, YGEdgeAll, 1);
    YGNodeStyleSetFlexGrow(box, 1);
    YGNodeStyleSetWidth(box, 26);
    YGNodeStyleSetHeight(box, 24);
    YGNodeRef beside = add(line, config.get());
    YGNodeStyleSetFlexDirection(beside, YGFlexDirectionRowReverse);
    YGNodeStyleSetPadding(beside, YGEdgeAll, 3);
    YGNodeStyleSetFlexBasisPercent(beside, 0);
    YGNodeStyleSetMaxHeight(beside, 55);
    YGNodeStyleSetAlignItems(beside, YGAlignFlexStart);
    layout(root.get());
    EXPECT_EQ(YGNodeLayoutGetHeight(line), 32);
    EXPECT_EQ(YGNodeLayoutGetTop(item), 1);
    EXPECT_EQ(YGNodeLayoutGetHeight(item), 30);
    EXPECT_EQ(YGNodeLayoutGetHeight(box), 24);
    EXPECT_EQ(YGNodeLayoutGetTop(beside), 22);
}

// Harsh random trees (seeds 1 to 2,000, each laid out at its own width, then
// kept and laid out at 90, 250, 37 and 160), at passes where our patches and
// the code before the bound and the widths alone answered differently: each
// now lays out as with no measurement kept at all (every question measured
// in full, so that no answer depends on the questions before it). Digests of
// every node's layout.
TEST(YogaPatches, HarshRandomTreesLayOutAsWithNoMeasurementKept) {
    const float widths[] = {0.0f, 90.0f, 250.0f, 37.0f, 160.0f};
    const struct {
        unsigned seed;
        int pass;
        std::uint64_t digest;
    } cases[] = {
        // The earlier code's cache answered otherwise; ours did not.
        {550, 0, 0x2ac20d412814db02u},
        {550, 2, 0x44186cf1327133d7u},
        {636, 3, 0x86c428ad1c9888bbu},
        {1565, 0, 0xbe4e3c64fe5f6edfu},
        {1620, 3, 0x6844d14030dd2751u},
        {1620, 4, 0x63fee70393686c81u},
        // The earlier code answered so, ours did not: a box with a maximum
        // width answered by its clamped max-content width (747, 913), an
        // item aligned on baselines whose ascent came from its children's
        // sizes at another question (89, and 1493 once the first was mended).
        {89, 0, 0x59b5a89b77a48f33u},
        {747, 0, 0xa9f4278532bc8810u},
        {913, 0, 0xa11cb61fbba725f0u},
        {913, 3, 0xb0c978297de7f299u},
        {1493, 3, 0x5d932e7d4ea63c6eu},
        // Ours answered otherwise: a box below a baseline line's item gave
        // that item's ascent from its children's sizes at another question.
        {836, 3, 0x7594838213d262b4u},
    };
    Config config = unrounded();
    for (const auto& c : cases) {
        Tree root = random_tree(config.get(), c.seed, true);
        for (int pass = 0; pass <= c.pass; ++pass) {
            if (widths[pass] > 0) YGNodeStyleSetWidth(root.get(), widths[pass]);
            layout(root.get());
        }
        EXPECT_EQ(layout_digest(root.get()), c.digest) << c.seed << " pass " << c.pass;
    }
}

// --- 0009: a stack laid out again moves the items that did not change ---

namespace {

// Text as long as the node's context says: one line of 17 px, or as many
// as a narrower width breaks it into.
YGSize text_of_context(YGNodeConstRef n, float width, YGMeasureMode mode, float, YGMeasureMode) {
    const float length = float(reinterpret_cast<std::uintptr_t>(YGNodeGetContext(n)));
    if (mode == YGMeasureModeUndefined || width >= length) return {length, 17.0f};
    return {width, 17.0f * std::ceil(length / std::max(width, 1.0f))};
}

void set_text(YGNodeRef n, unsigned length) {
    YGNodeSetContext(n, reinterpret_cast<void*>(std::uintptr_t(length)));
    YGNodeMarkDirty(n);
}

// A page drawn from `seed` as the layout bridge builds block flow: columns
// of columns whose items neither grow nor shrink, rows of texts and boxes,
// paddings, borders, margins, gaps, scrolling columns, and
// now and then what makes a column no stack: a centred item, a growing one,
// a percent width, an absolute box, a maximum height.
void grow_page(YGNodeRef parent, YGConfigRef config, std::mt19937& rng, int depth) {
    const auto pick = [&](unsigned n) { return unsigned(rng() % n); };
    const unsigned children = depth == 0 ? 0 : 1 + pick(depth >= 3 ? 6 : 4);
    for (unsigned i = 0; i < children; ++i) {
        YGNodeRef n = add(parent, config);
        YGNodeStyleSetFlexShrink(n, 0.0f);
        if (depth == 1 || pick(4) == 0) {
            YGNodeSetMeasureFunc(n, text_of_context);
            set_text(n, 10 + pick(300));
            continue;
        }
        YGNodeStyleSetFlexDirection(n, pick(3) == 0 ? YGFlexDirectionRow : YGFlexDirectionColumn);
        YGNodeStyleSetPadding(n, YGEdgeTop, float(pick(4)));
        YGNodeStyleSetPadding(n, YGEdgeLeft, float(pick(3)) * 0.5f);
        if (pick(3) == 0) YGNodeStyleSetBorder(n, YGEdgeBottom, 1.0f);
        if (pick(3) == 0) YGNodeStyleSetMargin(n, YGEdgeTop, float(pick(7)) * 0.25f);
        if (pick(4) == 0) YGNodeStyleSetMargin(n, YGEdgeLeft, float(pick(5)));
        if (pick(5) == 0) YGNodeStyleSetGap(n, YGGutterAll, float(pick(4)));
        if (pick(6) == 0) YGNodeStyleSetAlignItems(n, YGAlignFlexStart);
        if (pick(6) == 0) YGNodeStyleSetHeight(n, float(20 + pick(40)));
        if (pick(4) == 0) YGNodeStyleSetOverflow(n, YGOverflowScroll);
        if (pick(8) == 0) YGNodeStyleSetPosition(n, YGEdgeTop, 3.0f);
        switch (pick(24)) {
        case 0: YGNodeStyleSetAlignSelf(n, YGAlignCenter); break;
        case 1: YGNodeStyleSetFlexGrow(n, 1.0f); break;
        case 2: YGNodeStyleSetWidthPercent(n, 60.0f); break;
        case 3: YGNodeStyleSetMaxHeight(n, 30.0f); break;
        case 4:
            YGNodeStyleSetPositionType(n, YGPositionTypeAbsolute);
            YGNodeStyleSetPosition(n, YGEdgeTop, 5.0f);
            break;
        default: break;
        }
        grow_page(n, config, rng, depth - 1);
    }
}

Tree page_tree(YGConfigRef config, unsigned seed) {
    std::mt19937 rng(seed);
    Tree root(YGNodeNewWithConfig(config));
    YGNodeStyleSetWidth(root.get(), float(200 + rng() % 300) + 0.5f);
    YGNodeStyleSetPadding(root.get(), YGEdgeAll, 2.0f);
    grow_page(root.get(), config, rng, 4);
    return root;
}

void preorder(YGNodeRef n, std::vector<YGNodeRef>& out) {
    out.push_back(n);
    for (std::size_t i = 0; i < YGNodeGetChildCount(n); ++i) preorder(YGNodeGetChild(n, i), out);
}

// One change to the node at a place in tree order; what a change does
// depends on `kind` and on whether the node measures text.
struct PageChange {
    unsigned place;
    unsigned kind;
    unsigned value;
};

void apply(YGNodeRef root, const PageChange& c) {
    std::vector<YGNodeRef> nodes;
    preorder(root, nodes);
    YGNodeRef n = nodes[c.place % nodes.size()];
    if (YGNodeHasMeasureFunc(n)) {
        set_text(n, 10 + c.value % 300);
        return;
    }
    switch (c.kind % 10) {
    case 0: YGNodeStyleSetPadding(n, YGEdgeTop, float(c.value % 9)); break;
    case 1: YGNodeStyleSetMargin(n, YGEdgeBottom, float(c.value % 7) * 0.5f); break;
    case 2: YGNodeStyleSetHeight(n, float(10 + c.value % 50)); break;
    case 3: YGNodeStyleSetHeightAuto(n); break;
    case 4: YGNodeStyleSetAlignSelf(n, c.value % 2 ? YGAlignCenter : YGAlignAuto); break;
    case 5: YGNodeStyleSetFlexGrow(n, float(c.value % 2)); break;
    case 6: YGNodeStyleSetDisplay(n, c.value % 3 == 0 ? YGDisplayNone : YGDisplayFlex); break;
    case 7: YGNodeStyleSetGap(n, YGGutterAll, float(c.value % 4)); break;
    case 8: YGNodeStyleSetPositionType(n, c.value % 4 == 0 ? YGPositionTypeAbsolute : YGPositionTypeRelative); break;
    default: YGNodeStyleSetMinHeight(n, float(c.value % 60)); break;
    }
}

std::vector<PageChange> page_changes(unsigned seed, std::size_t count) {
    std::mt19937 rng(seed * 7919u);
    std::vector<PageChange> changes;
    for (std::size_t i = 0; i < count; ++i) changes.push_back({unsigned(rng()), unsigned(rng()), unsigned(rng())});
    return changes;
}

bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

} // namespace

// A page laid out after each of a series of changes gives, bit for bit,
// what a fresh page with the changes made so far gives.
TEST(YogaPatches, APageChangedAndLaidOutAgainEqualsAFreshPage) {
    Config config = unrounded();
    int checked = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
        Tree kept = page_tree(config.get(), seed);
        layout(kept.get());
        const std::vector<PageChange> changes = page_changes(seed, 6);
        for (std::size_t k = 0; k < changes.size(); ++k) {
            apply(kept.get(), changes[k]);
            layout(kept.get());
            Tree fresh = page_tree(config.get(), seed);
            for (std::size_t j = 0; j <= k; ++j) apply(fresh.get(), changes[j]);
            layout(fresh.get());
            EXPECT_TRUE(same_bits(layouts(kept.get()), layouts(fresh.get()))) << "seed " << seed << " change " << k;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 900);
}

// What pages lay out after changes, as Yoga laid them out before the stack
// was moved rather than laid out again: digests of every node's layout.
TEST(YogaPatches, ChangedPagesLayOutAsBefore) {
    const struct {
        unsigned seed;
        std::size_t changes;
        std::uint64_t digest;
    } cases[] = {
        {3, 1, 0x5d1af44d61faa963u},
        {3, 6, 0x9df7ebf2c6420963u},
        {17, 2, 0x279e446ece4fd0c3u},
        {17, 5, 0xb725d8d15823d0c3u},
        {42, 3, 0xe0637c8644a3f8e3u},
        {42, 6, 0x7916ce0f6f19f8e3u},
        {99, 4, 0x7c83243b0e219273u},
        {128, 6, 0x93459b87246477a3u},
    };
    Config config = unrounded();
    for (const auto& c : cases) {
        Tree root = page_tree(config.get(), c.seed);
        layout(root.get());
        for (const PageChange& change : page_changes(c.seed, c.changes)) {
            apply(root.get(), change);
            layout(root.get());
        }
        EXPECT_EQ(layout_digest(root.get()), c.digest) << c.seed << " after " << c.changes;
    }
}

namespace {

// A 400 px root holding a column (the body) of 1,000 sections of three rows:
// `section` styles each section, `fill` fills each row and gives the node
// that the test changes in the second row of section 10.
struct LongStack {
    Tree root;
    YGNodeRef body = nullptr;
    YGNodeRef changed = nullptr;
};

LongStack long_stack(YGConfigRef config, const std::function<void(YGNodeRef)>& section,
                     const std::function<YGNodeRef(YGNodeRef)>& fill) {
    LongStack page{Tree(YGNodeNewWithConfig(config))};
    YGNodeStyleSetWidth(page.root.get(), 400.0f);
    page.body = add(page.root.get(), config);
    YGNodeStyleSetFlexShrink(page.body, 0.0f);
    for (int s = 0; s < 1000; ++s) {
        YGNodeRef box = add(page.body, config);
        YGNodeStyleSetFlexShrink(box, 0.0f);
        section(box);
        for (int r = 0; r < 3; ++r) {
            YGNodeRef row = add(box, config);
            YGNodeStyleSetFlexShrink(row, 0.0f);
            YGNodeStyleSetFlexDirection(row, YGFlexDirectionRow);
            YGNodeRef node = fill(row);
            if (s == 10 && r == 1) page.changed = node;
        }
    }
    return page;
}

// What laying the page out, changing its text to `length` and laying it
// out again did: the nodes Yoga asked the second time, the last section's
// top before and after, and the changed section's height.
struct StackChange {
    int asked = 0;
    float last_top_before = 0, last_top_after = 0;
    float changed_section_height = 0;
};

StackChange change_long_stack(LongStack& page, unsigned length) {
    StackChange c;
    layout(page.root.get());
    c.last_top_before = YGNodeLayoutGetTop(YGNodeGetChild(page.body, 999));
    LayoutCounter counter;
    set_text(page.changed, length);
    layout(page.root.get());
    c.asked = counter.measures + counter.layouts + counter.cached;
    c.last_top_after = YGNodeLayoutGetTop(YGNodeGetChild(page.body, 999));
    c.changed_section_height = YGNodeLayoutGetHeight(YGNodeGetChild(page.body, 10));
    return c;
}

} // namespace

// A column of 1,000 sections of rows: a text changed in one row is laid
// out again with its row and section, and the sections after it move; the
// others are not asked again.
TEST(YogaPatches, AChangeInALongStackVisitsItsPathNotTheStack) {
    Config config = unrounded();
    LongStack page = long_stack(
        config.get(), [](YGNodeRef section) { YGNodeStyleSetPadding(section, YGEdgeTop, 2.0f); },
        [&config](YGNodeRef row) {
            YGNodeRef text = add(row, config.get());
            YGNodeSetMeasureFunc(text, text_of_context);
            set_text(text, 50);
            return text;
        });
    const StackChange c = change_long_stack(page, 900); // three lines
    EXPECT_LE(c.asked, 40);
    EXPECT_EQ(c.last_top_after, c.last_top_before + 34.0f);
    EXPECT_EQ(c.changed_section_height, 2.0f + 17.0f * 5);
}

// --- 0010: an item a stack only moved says so, and moves by its top alone ---

namespace {

bool only_moved(YGNodeRef n) { return facebook::yoga::resolveRef(n)->getHasNewLayoutOnlyMoved(); }

void clear_new_layouts(YGNodeRef n) {
    YGNodeSetHasNewLayout(n, false);
    for (std::size_t i = 0; i < YGNodeGetChildCount(n); ++i) clear_new_layouts(YGNodeGetChild(n, i));
}

bool any_new_layout(YGNodeRef n) {
    if (YGNodeGetHasNewLayout(n)) return true;
    for (std::size_t i = 0; i < YGNodeGetChildCount(n); ++i) {
        if (any_new_layout(YGNodeGetChild(n, i))) return true;
    }
    return false;
}

// A column of `sections` sections of three rows of a text of 50 px, 2 px
// padding above each section, and `margin` above and below it, with an
// `inset` from its top.
Tree section_stack(YGConfigRef config, int sections, float margin, float inset) {
    Tree root(YGNodeNewWithConfig(config));
    YGNodeStyleSetWidth(root.get(), 400.0f);
    YGNodeRef body = add(root.get(), config);
    YGNodeStyleSetFlexShrink(body, 0.0f);
    for (int s = 0; s < sections; ++s) {
        YGNodeRef section = add(body, config);
        YGNodeStyleSetFlexShrink(section, 0.0f);
        YGNodeStyleSetPadding(section, YGEdgeTop, 2.0f);
        if (margin != 0.0f) YGNodeStyleSetMargin(section, YGEdgeVertical, margin);
        if (inset != 0.0f) YGNodeStyleSetPosition(section, YGEdgeTop, inset);
        for (int r = 0; r < 3; ++r) {
            YGNodeRef row = add(section, config);
            YGNodeStyleSetFlexShrink(row, 0.0f);
            YGNodeStyleSetFlexDirection(row, YGFlexDirectionRow);
            YGNodeRef text = add(row, config);
            YGNodeSetMeasureFunc(text, text_of_context);
            set_text(text, 50);
        }
    }
    return root;
}

// The text of row 1 of a section.
YGNodeRef section_text(YGNodeRef root, int section) {
    return YGNodeGetChild(YGNodeGetChild(YGNodeGetChild(YGNodeGetChild(root, 0), section), 1), 0);
}

} // namespace

// A text in section 10 grows by two lines: the sections after it only
// moved, and nothing below them has a new layout; the changed section has
// a full new layout, those before it none. With column edges of +0 or not,
// the layout equals a fresh tree's bit for bit, each section top where the
// sums put it (the table). A text that keeps its height moves no section.
TEST(YogaPatches, AnItemAStackOnlyMovedSaysSo) {
    const struct {
        float margin, inset;
        float last_top_before, last_top_after; // top of section 49
    } cases[] = {
        {0.0f, 0.0f, 49 * 53.0f, 49 * 53.0f + 34.0f},
        {1.5f, 0.0f, 1.5f + 49 * 56.0f, 1.5f + 49 * 56.0f + 34.0f},
        {0.0f, 3.0f, 3.0f + 49 * 53.0f, 3.0f + 49 * 53.0f + 34.0f},
        {0.25f, -2.0f, 0.25f - 2.0f + 49 * 53.5f, 0.25f - 2.0f + 49 * 53.5f + 34.0f},
    };
    Config config = unrounded();
    for (const auto& c : cases) {
        Tree kept = section_stack(config.get(), 50, c.margin, c.inset);
        layout(kept.get());
        YGNodeRef body = YGNodeGetChild(kept.get(), 0);
        EXPECT_FLOAT_EQ(YGNodeLayoutGetTop(YGNodeGetChild(body, 49)), c.last_top_before) << c.margin;
        clear_new_layouts(kept.get());
        set_text(section_text(kept.get(), 10), 900); // three lines
        layout(kept.get());
        EXPECT_FLOAT_EQ(YGNodeLayoutGetTop(YGNodeGetChild(body, 49)), c.last_top_after) << c.margin;
        for (int s = 0; s < 50; ++s) {
            YGNodeRef section = YGNodeGetChild(body, std::size_t(s));
            if (s < 10) {
                EXPECT_FALSE(any_new_layout(section)) << c.margin << " section " << s;
            } else if (s == 10) {
                EXPECT_TRUE(YGNodeGetHasNewLayout(section) && !only_moved(section)) << c.margin;
            } else {
                EXPECT_TRUE(only_moved(section)) << c.margin << " section " << s;
                for (std::size_t r = 0; r < 3; ++r) {
                    EXPECT_FALSE(any_new_layout(YGNodeGetChild(section, r))) << c.margin << " section " << s;
                }
            }
        }
        Tree fresh = section_stack(config.get(), 50, c.margin, c.inset);
        set_text(section_text(fresh.get(), 10), 900);
        layout(fresh.get());
        EXPECT_TRUE(same_bits(layouts(kept.get()), layouts(fresh.get()))) << c.margin;

        // A text that keeps its height: the sections after it stay.
        clear_new_layouts(kept.get());
        set_text(section_text(kept.get(), 20), 60);
        layout(kept.get());
        if (c.margin == 0.0f && c.inset == 0.0f) {
            EXPECT_FALSE(any_new_layout(YGNodeGetChild(body, 21)));
        }
        // Marks a reader has not cleared yet: a section laid out in full
        // and then moved, or moved and then laid out in full, has a full
        // new layout.
        clear_new_layouts(kept.get());
        set_text(section_text(kept.get(), 30), 900);
        layout(kept.get());
        set_text(section_text(kept.get(), 10), 50);
        set_text(section_text(kept.get(), 40), 900);
        layout(kept.get());
        for (int s : {30, 40}) {
            YGNodeRef section = YGNodeGetChild(body, std::size_t(s));
            EXPECT_TRUE(YGNodeGetHasNewLayout(section) && !only_moved(section)) << c.margin << " section " << s;
        }
        EXPECT_TRUE(only_moved(YGNodeGetChild(body, 35)) && only_moved(YGNodeGetChild(body, 45))) << c.margin;
        Tree again = section_stack(config.get(), 50, c.margin, c.inset);
        set_text(section_text(again.get(), 20), 60);
        set_text(section_text(again.get(), 30), 900);
        set_text(section_text(again.get(), 40), 900);
        layout(again.get());
        EXPECT_TRUE(same_bits(layouts(kept.get()), layouts(again.get()))) << c.margin;
    }
}

// --- 0011: an item's own part in its owner's fit bound is kept on it ---

// A box read under a fit-content bound whose item gains a negative margin,
// a given basis, then loses them, laid out again after each: as a fresh tree.
TEST(YogaPatches, AnItemsPartInAFitBoundChangedLaysOutAsAFreshTree) {
    const std::function<void(YGNodeRef)> changes[] = {
        [](YGNodeRef n) { YGNodeStyleSetMargin(n, YGEdgeRight, -70); },
        [](YGNodeRef n) { YGNodeStyleSetMargin(n, YGEdgeBottom, -70); },
        [](YGNodeRef n) { YGNodeStyleSetFlexBasis(n, 45); },
        [](YGNodeRef n) { YGNodeStyleSetMargin(n, YGEdgeRight, 0); },
        [](YGNodeRef n) { YGNodeStyleSetMargin(n, YGEdgeBottom, 0); },
        [](YGNodeRef n) { YGNodeStyleSetFlexBasisPercent(n, 30); },
        [](YGNodeRef n) { YGNodeStyleSetFlexBasisAuto(n); },
    };
    // The box holds the item and a text.
    const auto build = [](YGConfigRef config, YGFlexDirection outer, YGFlexDirection inner, YGNodeRef* item) {
        return box_between_texts(config, outer, inner, 120, 90, [&](YGNodeRef box) {
            *item = add(box, config);
            YGNodeStyleSetWidth(*item, 30);
            YGNodeStyleSetHeight(*item, 20);
            YGNodeSetMeasureFunc(add(box, config), text_28);
        });
    };
    Config config = unrounded();
    for (YGFlexDirection outer : {YGFlexDirectionRow, YGFlexDirectionColumn}) {
        for (YGFlexDirection inner : {YGFlexDirectionRow, YGFlexDirectionColumn}) {
            YGNodeRef kept_item = nullptr;
            Tree kept = build(config.get(), outer, inner, &kept_item);
            layout(kept.get());
            for (std::size_t k = 0; k < std::size(changes); ++k) {
                changes[k](kept_item);
                layout(kept.get());
                YGNodeRef fresh_item = nullptr;
                Tree fresh = build(config.get(), outer, inner, &fresh_item);
                for (std::size_t j = 0; j <= k; ++j) changes[j](fresh_item);
                layout(fresh.get());
                EXPECT_TRUE(same_bits(layouts(kept.get()), layouts(fresh.get())))
                    << "outer " << outer << " inner " << inner << " change " << k;
            }
        }
    }
}

// --- 0012: an item's percent flex basis is left to its owner ---

// A column of 1,000 sections of rows of three cells that share the row's
// width from a basis of 0% (`flex: 1`): a text changed in one cell is laid
// out again with its row and section, and the sections after it move; the
// others are not asked again.
TEST(YogaPatches, ACellsPercentBasisLeavesTheStacksAboveIt) {
    Config config = unrounded();
    LongStack page = long_stack(
        config.get(), [](YGNodeRef section) { YGNodeStyleSetMargin(section, YGEdgeTop, 8.0f); },
        [&config](YGNodeRef row) {
            YGNodeRef middle = nullptr;
            for (int c = 0; c < 3; ++c) {
                YGNodeRef cell = add(row, config.get());
                YGNodeStyleSetFlex(cell, 1.0f);
                YGNodeStyleSetFlexBasisPercent(cell, 0.0f);
                YGNodeSetMeasureFunc(cell, text_of_context);
                set_text(cell, 50);
                if (c == 1) middle = cell;
            }
            return middle;
        });
    const StackChange c = change_long_stack(page, 300); // 300 px in a cell of 133.3: three lines
    EXPECT_LE(c.asked, 60);
    EXPECT_EQ(c.last_top_after, c.last_top_before + 34.0f);
    EXPECT_EQ(c.changed_section_height, 17.0f * 5);
}

// --- 0013: the layouts a pass makes while measuring lines are bounded ---

namespace {

// `boxes` squeezed boxes alternating rows and columns, as above, and in the
// innermost a chain of `lines` baseline-aligned lines, each holding a text
// and a padded box around the next line, as nested inline boxes holding a
// block are laid out. Every size a box above is asked at reaches the lines.
Tree lines_in_squeezed_boxes(YGConfigRef config, int boxes, int lines) {
    Tree root = alternating(config, boxes, 60);
    YGNodeRef parent = root.get();
    while (YGNodeGetChildCount(parent) > 1) parent = YGNodeGetChild(parent, 1);
    for (int i = 0; i < lines; ++i) {
        YGNodeRef line = add(parent, config);
        YGNodeStyleSetFlexDirection(line, YGFlexDirectionRow);
        YGNodeStyleSetAlignItems(line, YGAlignBaseline);
        YGNodeStyleSetFlexShrink(line, 1);
        YGNodeRef text = add(line, config);
        YGNodeSetMeasureFunc(text, text_28);
        YGNodeSetBaselineFunc(text, baseline_13);
        YGNodeStyleSetFlexShrink(text, 1);
        parent = add(line, config);
        YGNodeStyleSetPadding(parent, YGEdgeAll, 1);
        YGNodeStyleSetFlexShrink(parent, 1);
    }
    return root;
}

} // namespace

// Each line measured at a new size laid its items out again, and the lines
// below them: with every question measured, 20 lines took 18,204 layouts and
// every two more lines doubled them; under the measurement bound alone, 40
// lines took 24,081 and 80 lines 81,894. Past the pass's budget the measured
// lines no longer lay out, and the count grows with the depth alone.
TEST(YogaPatches, NestedLinesInSqueezedBoxesLayOutABoundedNumberOfNodes) {
    Config config = unrounded();
    std::vector<int> counts;
    for (int lines : {20, 40, 80}) {
        Tree root = lines_in_squeezed_boxes(config.get(), 20, lines);
        LayoutCounter counter;
        layout(root.get());
        EXPECT_LT(counter.layouts, 10000) << lines;
        counts.push_back(counter.layouts);
    }
    EXPECT_LT(counts[2], 3 * counts[1] / 2);
}

// Below the budget (and the measurement bound) nothing changes: the lines lay
// out bit for bit as with both lifted.
TEST(YogaPatches, NestedLinesBelowTheBudgetLayOutAsWithTheBoundLifted) {
    for (int lines : {1, 5, 10, 12}) {
        Config bounded = unrounded();
        Config lifted = unbounded();
        Tree a = lines_in_squeezed_boxes(bounded.get(), 20, lines);
        Tree b = lines_in_squeezed_boxes(lifted.get(), 20, lines);
        layout(a.get());
        layout(b.get());
        EXPECT_EQ(layout_digest(a.get()), layout_digest(b.get())) << lines;
    }
}
