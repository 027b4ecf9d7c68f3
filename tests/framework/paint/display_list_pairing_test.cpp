// Pairing two recorded frames by what their commands draw: the translation
// most of them moved by, and which commands stayed, moved, were resized or
// pair with nothing when commands are added, removed or replaced among them.
#include "support/display_list_fixture.hpp"

#include "paint/display_list_pairing.hpp"
#include "paint/display_list_shift.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

using detail::DisplayList;
using detail::DisplayListBuilder;
using detail::PairKind;

constexpr Color kInk{20, 20, 40, 255};
constexpr Color kPaper{250, 250, 250, 255};
constexpr Color kRow{200, 220, 240, 255};
constexpr Color kLit{255, 233, 168, 255};
constexpr std::uint32_t kFont = 0x0001000du;

using Paint = std::function<void(DisplayListBuilder&)>;

DisplayList record(const Paint& paint) { return test::record_frame(paint); }

// A page: paper, a header `header` tall, an optional badge under it that
// pushes the rows down, then rows (a fill and a label each) 20 apart; row
// `lit` has another colour. No push or pop anywhere: nothing but what the
// commands draw tells the lists apart.
struct Page {
    int header = 10;
    bool badge = false;
    int lit = -1;
    std::vector<std::string> rows = {"one", "two", "three", "four"};
};

void draw(DisplayListBuilder& b, const Page& page) {
    b.fill_rect(Rect{0, 0, 200, 200}, kPaper);
    b.fill_rect(Rect{0, 0, 120, page.header}, kInk);
    int y = page.header + 4;
    if (page.badge) {
        b.fill_rect(Rect{4, y, 30, 4}, kLit);
        y += 6;
    }
    for (std::size_t i = 0; i < page.rows.size(); ++i, y += 20) {
        b.fill_rect(Rect{4, y, 100, 16}, int(i) == page.lit ? kLit : kRow);
        b.draw_text(kFont, Point{8, y + 2}, page.rows[i], kInk);
    }
}

char letter(PairKind k) {
    switch (k) {
    case PairKind::Stayed: return 'S';
    case PairKind::Moved: return 'M';
    case PairKind::Resized: return 'R';
    case PairKind::None: break;
    }
    return '-';
}

// One letter per command of each list: S stayed, M moved, R resized, - none.
std::string pairing_text(const DisplayList& p, const DisplayList& n, detail::DisplayTranslation t) {
    detail::DisplayListPairing pairing;
    if (!detail::pair_display_lists(p, n, t, pairing)) return "too costly";
    std::string out;
    for (std::size_t i = 0; i < p.commands.size(); ++i) out += letter(pairing.kind[i]);
    out += " / ";
    for (std::size_t j = 0; j < n.commands.size(); ++j) out += letter(pairing.kind_of_next(std::uint32_t(j)));
    return out;
}

TEST(DisplayListPairing, CommandsPairByWhatTheyDrawWhereCommandsCameOrWent) {
    const Page plain;
    Page badged;
    badged.badge = true;
    Page grown_lit;
    grown_lit.header = 16;
    grown_lit.lit = 1;
    Page inserted;
    inserted.rows = {"one", "new", "two", "three", "four"};
    struct Case {
        const char* name;
        Page before, after;
        int dx, dy;
        const char* pairing;
    };
    const std::vector<Case> cases = {
        {"a fill added above the rows", plain, badged, 0, 6, "SSMMMMMMMM / SS-MMMMMMMM"},
        {"the fill taken away", badged, plain, 0, -6, "SS-MMMMMMMM / SSMMMMMMMM"},
        {"the header grows while a moved row changes colour", plain, grown_lit, 0, 6,
         "SRMM-MMMMM / SRMM-MMMMM"},
        // The new row's fill lies where the second row's was: the two pair
        // where they are, and the walk resumes with the labels.
        {"a row added among the rows", plain, inserted, 0, 20, "SSSSSMMMMM / SSSSS--MMMMM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DisplayList p = record([&c](DisplayListBuilder& b) { draw(b, c.before); });
        const DisplayList n = record([&c](DisplayListBuilder& b) { draw(b, c.after); });
        detail::DisplayTranslation t;
        ASSERT_TRUE(detail::dominant_display_translation(p, n, t));
        EXPECT_EQ(t.dx, c.dx);
        EXPECT_EQ(t.dy, c.dy);
        EXPECT_EQ(pairing_text(p, n, t), c.pairing);
    }
}

TEST(DisplayListPairing, RepeatedBoxesDoNotOutvoteLabels) {
    // Twelve equal fills, each a candidate for every other, and the labels
    // that tell the rows apart.
    Page before;
    before.rows = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
    Page after = before;
    after.header = 13;
    const DisplayList p = record([&before](DisplayListBuilder& b) { draw(b, before); });
    const DisplayList n = record([&after](DisplayListBuilder& b) { draw(b, after); });
    detail::DisplayTranslation t;
    ASSERT_TRUE(detail::dominant_display_translation(p, n, t));
    EXPECT_EQ(t.dx, 0);
    EXPECT_EQ(t.dy, 3);
    // Nothing moved: no translation.
    EXPECT_FALSE(detail::dominant_display_translation(p, p, t));
}

TEST(DisplayListPairing, AFillAddedAmongMovedRowsRedrawsOnlyItsOwnAreaAndTheStripUncovered) {
    Page badged;
    badged.badge = true;
    const DisplayList p = record([](DisplayListBuilder& b) { draw(b, Page{}); });
    const DisplayList n = record([&badged](DisplayListBuilder& b) { draw(b, badged); });
    detail::DisplayListShift shift;
    ASSERT_TRUE(detail::find_display_list_shift(p, n, Rect{0, 0, 200, 200}, 1.0f, shift));
    EXPECT_EQ(shift.dx, 0);
    EXPECT_EQ(shift.dy, 6);
    // The rows and their labels move, grown by what may paint past them
    // (the labels reach 4 px left of the fills and 8 px above the first).
    EXPECT_TRUE(test::same_rect(shift.source, Rect{-1, 7, 108, 92}))
        << shift.source.x << " " << shift.source.y << " " << shift.source.w << " " << shift.source.h;
    // One rectangle is drawn: the strip the rows uncover, the badge in it
    // and the header's edge the move would carry (each grown by the redraw
    // margin), not the rows.
    ASSERT_EQ(shift.redraw.size(), 1u);
    EXPECT_TRUE(test::same_rect(shift.redraw[0], Rect{0, 1, 113, 26}))
        << shift.redraw[0].x << " " << shift.redraw[0].y << " " << shift.redraw[0].w << " " << shift.redraw[0].h;
    EXPECT_EQ(shift.redraw_area, 113 * 26);
}

} // namespace
} // namespace orvaneui
