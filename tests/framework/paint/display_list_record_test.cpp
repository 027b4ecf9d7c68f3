// Recording painter calls as byte-exact display-list records.
#include "support/display_list_fixture.hpp"

#include "orvaneui/image_handle.hpp"
#include "paint/image_registry.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace orvaneui {
namespace {

using detail::DisplayCommand;
using detail::DisplayListBuilder;
using detail::DisplayOp;
using test::hex;
using test::kZeros16;

// Pins down the display-list format byte by byte: each test records painter calls and compares the
// resulting 32-byte records, payload, side tables or hash with literal values. A change in field
// order, rounding or padding therefore fails here. Measurements come from a delegate painter when
// the builder has one and are zero otherwise, which is why some tests use test::Recorder and
// others a bare builder. The last tests follow image ownership, from the recorded handle to the
// list that keeps the image alive and releases it when it is emptied or overwritten.
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kBlack{0, 0, 0, 255};

// Gradient stops take their colour as a packed word, not as a Color.
std::uint32_t word(Color c) { return style_word_from_color(c); }

// --- golden records -------------------------------------------------------------------------

TEST(DisplayListRecord, GoldenRecordsOfTheFormat) {
    DisplayListBuilder b;
    b.fill_rect(Rect{10, 20, 30, 40}, kRed);
    b.fill_linear_gradient(Rect{1, 2, 3, 4}, kRed, Color{0, 0, 255, 128}, -45, 1, 2, 3, 300);
    b.draw_text_box(0x0001000cu, "hi", kBlack, TextAlign::Center, 10.97f, -0.25f, 100, 1.25f, -0.5f);
    const auto& c = b.list().commands;
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(hex(c[0]), std::string("00 00 00 00 0a 00 14 00 1e 00 28 00 ff 00 00 ff ") + kZeros16);
    // The four one-byte radii end at byte 17, and two zero bytes bring the colours to byte 20. The
    // second colour reads 80 ff 00 00, alpha first.
    EXPECT_EQ(hex(c[1]), "09 00 00 00 01 00 02 00 03 00 04 00 d3 ff 01 02 03 ff 00 00 ff 00 00 ff 80 ff 00 00 00 00 "
                         "00 00")
        << "angle -45 is 65536 - 45; a radius of 300 saturates at 255";
    // 7d 00 and ce ff are 1.25 and -0.5 in hundredths, 125 and -50. The byte fc packs the two
    // fractions, 15 for x in the high half and 12 for y in the low half. The last two bytes, the
    // measured height, stay 0 without a delegate.
    EXPECT_EQ(hex(c[2]), "0f 00 00 00 0c 00 01 00 0a 00 ff ff ff 00 00 00 00 00 00 00 02 00 64 00 7d 00 ce ff 01 fc "
                         "00 00")
        << "x 10.97 is 10 and 15 sixteenths, y -0.25 is -1 and 12 sixteenths";
}

TEST(DisplayListRecord, TextRecordCarriesTheDelegatesMeasurements) {
    test::Recorder r;
    // Four different channels show the byte order: the colour is stored as 04 03 02 01, whereas
    // kRed reads the same in both directions. At size 10 each character advances 5, so "hey"
    // measures 15 by 10, the 0f 00 0a 00 in the record.
    r.builder.draw_text(0x0001000au, Point{5, -3}, "hey", Color{1, 2, 3, 4});
    EXPECT_EQ(hex(r.last()), "0e 00 00 00 0a 00 01 00 05 00 fd ff 04 03 02 01 00 00 00 00 03 00 0f 00 0a 00 00 00 00 "
                             "00 00 00");
    ASSERT_EQ(r.list().text_bounds.size(), 1u);
    EXPECT_EQ(test::rect_text(r.list().text_bounds[0]), "5 -3 15 10");
    EXPECT_EQ(std::string(r.list().payload.begin(), r.list().payload.end()), "hey");

    // Without a delegate the size is recorded as 0 by 0, while the position is still kept in the
    // bounds.
    DisplayListBuilder alone;
    alone.fill_rect(Rect{0, 0, 1, 1}, kRed);
    alone.draw_text(0x0001000au, Point{5, 6}, "hey", kRed);
    EXPECT_EQ(alone.list().commands[1].u16(22), 0);
    EXPECT_EQ(alone.list().commands[1].u16(24), 0);
    // The bounds table is indexed by command, so the fill at index 0 gets an empty entry that
    // keeps the text's entry at index 1.
    ASSERT_EQ(alone.list().text_bounds.size(), 2u) << "entries up to the text command";
    EXPECT_EQ(test::rect_text(alone.list().text_bounds[1]), "5 6 0 0");
    EXPECT_EQ(test::rect_text(alone.list().text_bounds[0]), "0 0 0 0");
}

// Out-of-range values are limited to what their field can hold and never wrap. Percentages round
// to the nearest whole number, but angles, offsets and radii lose their fraction towards zero:
// -3.7 becomes -3 and -90.5 becomes -90, where rounding down would give -4 and -91.
TEST(DisplayListRecord, CompactFieldRules) {
    DisplayListBuilder b;
    b.fill_radial_gradient(Rect{0, 0, 10, 10}, kRed, kBlack, -4, 0, 0, 0, 150, 12.5f, 0.4f);
    b.fill_radial_gradient(Rect{0, 0, 10, 10}, kRed, kBlack, 0, 0, 0, 0, -3, 99.5f, 250);
    b.fill_stripe_pattern(Rect{0, 0, 10, 10}, kRed, 30.9f, 0.2f, 0, 0, 0, 0);
    b.fill_tile_pattern(Rect{0, 0, 10, 10}, kRed, 100000, 0, 0, 0, 0, 0);
    b.draw_box_shadow(Rect{0, 0, 10, 10}, kRed, false, 70000, -3.7f, 4.2f, 8, -2);
    b.stroke_arc(kRed, 1, 2, 3, -90.5f, 270, 2);
    b.fill_rounded_rect_varying(Rect{0, 0, 10, 10}, kRed, 1.9f, 2, 3, 4);
    b.draw_texture(0x1122334455667788ull, 70000, 20, true, Rect{0, 0, 5, 5});
    const auto& c = b.list().commands;
    ASSERT_EQ(c.size(), 8u);
    EXPECT_EQ(c[0].u8(12), 0) << "negative radius clamps to 0";
    EXPECT_EQ(c[0].u8(16), 100);
    EXPECT_EQ(c[0].u8(17), 13) << "12.5 rounds away from zero";
    EXPECT_EQ(c[0].u8(18), 1) << "radius percent 0.4 is raised to 1";
    EXPECT_EQ(c[1].u8(16), 0);
    EXPECT_EQ(c[1].u8(17), 100);
    EXPECT_EQ(c[1].u8(18), 100);
    EXPECT_EQ(c[2].i16(12), 30);
    EXPECT_EQ(c[2].u16(14), 1) << "period clamps to 1..65535";
    EXPECT_EQ(c[3].u16(12), 65535);
    EXPECT_EQ(c[3].u16(14), 1);
    EXPECT_EQ(c[4].i16(16), -3);
    EXPECT_EQ(c[4].i16(18), 4);
    EXPECT_EQ(c[4].i16(22), -2);
    EXPECT_EQ(c[4].u16(24), 65535);
    EXPECT_EQ(c[4].u8(26), 0);
    EXPECT_EQ(c[5].i16(20), -90);
    EXPECT_EQ(c[5].i16(22), 270);
    EXPECT_EQ(c[6].u16(16), 1);
    // The 64-bit texture id fills bytes 4 to 11, lowest byte first, which pushes the rect to byte
    // 12. The width 70000 saturates to ff ff, and the height 20 is 14 00.
    EXPECT_EQ(hex(c[7]), "11 00 00 00 88 77 66 55 44 33 22 11 00 00 00 00 05 00 05 00 ff ff 14 00 01 00 00 00 00 00 "
                         "00 00");
}

TEST(DisplayListRecord, BorderRingIsStoredAsAnInsetShadow) {
    DisplayListBuilder b;
    b.fill_border_ring(Rect{1, 2, 30, 40}, kRed, 6, 2);
    // The same ring written as a shadow: the ring's width becomes the spread, with no offset and
    // no blur. The two records must be identical, so nothing in a list can tell a ring from such a
    // shadow.
    b.draw_box_shadow(Rect{1, 2, 30, 40}, kRed, true, 6, 0, 0, 0, 2);
    b.fill_border_ring(Rect{1, 2, 30, 40}, kRed, 6.5f, 1.5f);
    const auto& c = b.list().commands;
    EXPECT_EQ(hex(c[0]), hex(c[1]));
    EXPECT_EQ(c[2].i16(22), 1) << "whole-pixel spread";
    EXPECT_EQ(c[2].u16(24), 6) << "whole-pixel radius";
    EXPECT_EQ(c[2].u8(26), 1);
}

TEST(DisplayListRecord, SkippedCallsLeaveNoTrace) {
    DisplayListBuilder b;
    const float line[] = {0, 10, 10, 1, 20, 10};
    // Three codes without coordinates, so the path has no point to take bounds from.
    const float closes[] = {3, 3, 3};
    b.stroke_path(line, 6, PathPaint{}, LineCap::Round, LineJoin::Bevel, 0);
    b.fill_path(closes, 3, PathPaint{});
    b.fill_path(nullptr, 4, PathPaint{});
    // The three texture calls are skipped for different reasons: id 0, a texture height of 0 and a
    // target rect without width.
    b.draw_texture(0, 10, 10, false, Rect{0, 0, 5, 5});
    b.draw_texture(7, 10, 0, false, Rect{0, 0, 5, 5});
    b.draw_texture(7, 10, 10, false, Rect{0, 0, 0, 5});
    b.draw_image_handle(ImageHandle{}, Rect{0, 0, 5, 5}, Rect{});
    EXPECT_TRUE(b.list().commands.empty());
    EXPECT_TRUE(b.list().payload.empty());
    // Empty geometry, font 0 and image 0 are recorded all the same.
    b.fill_rect(Rect{0, 0, 0, 0}, kRed);
    b.draw_text(0, Point{}, "", kRed);
    // Image id 0 is recorded although the empty handle above was skipped, so the check for a valid
    // image belongs to the handle call only.
    b.draw_image(0, Rect{}, Rect{});
    EXPECT_EQ(b.list().commands.size(), 3u);
}

TEST(DisplayListRecord, PathBoundsGrowByHalfTheStrokeWidthPlusOne) {
    DisplayListBuilder b;
    const float line[] = {0, 10, 10, 1, 20, 10};
    b.fill_path(line, 6, PathPaint{});
    b.stroke_path(line, 6, PathPaint{}, LineCap::Round, LineJoin::Bevel, 4);
    const auto& c = b.list().commands;
    ASSERT_EQ(c.size(), 2u);
    // The line runs from x 10 to 20 at y 10. The fill grows it by 1 on each side, giving 9 9 12 2;
    // the stroke of width 4 grows it by 4 / 2 + 1 = 3, giving 7 7 16 6.
    EXPECT_EQ(test::rect_text(c[0].rect(12)), "9 9 12 2");
    EXPECT_EQ(test::rect_text(c[1].rect(12)), "7 7 16 6");
    EXPECT_EQ(c[1].f32(20), 4.0f);
    EXPECT_EQ(c[1].u8(24), 1);
    EXPECT_EQ(c[1].u8(25), 2);
}

TEST(DisplayListRecord, PathBlockIsPaddedAndHoldsHeaderStopsAndFloats) {
    DisplayListBuilder b;
    b.draw_text(1, Point{}, "abc", kRed); // odd length before the block
    const GradientStop stops[] = {{0, word(kRed)}, {0.5f, word(Color{0, 255, 0, 255})}, {1, word(kBlack)}};
    b.fill_linear_gradient_stops(Rect{0, 0, 100, 40}, stops, 90, 30, 0, 0, 0);
    const auto& list = b.list();
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(hex(list.commands[1]),
              "18 00 00 00 04 00 00 00 98 00 00 00 ff ff ff ff 66 00 2a 00 00 00 00 00 00 00 00 00 00 00 00 00")
        << "offset 4, 36 + 24 + 92 = 152 bytes, path bounds grown by 1";
    // Three text bytes, one byte of padding and the block of 152. The padding puts the block on a
    // multiple of four.
    ASSERT_EQ(list.payload.size(), 156u);
    const std::uint8_t* block = list.payload.data() + 4;
    EXPECT_EQ(test::hex_bytes(list.payload.data() + 3, 1), "00") << "padding is zero";
    EXPECT_EQ(test::hex_bytes(block, 4), "01 00 00 00") << "linear";
    EXPECT_EQ(test::hex_bytes(block + 32, 4), "03 00 00 00") << "three stops";
    // The stops are not stored as pairs: the three positions fill bytes 36 to 47, the three
    // colours follow from 48, and the path's floats start at 60.
    EXPECT_EQ(test::hex_bytes(block + 48, 12), "ff 00 00 ff ff 00 ff 00 ff 00 00 00") << "colours byte-reversed";
    // Starts at -1 because the expected code is 0, so a value that was never read could not pass.
    float first_path_float = -1;
    std::memcpy(&first_path_float, block + 60, 4);
    EXPECT_EQ(first_path_float, 0.0f) << "MoveTo code";
    std::memcpy(&first_path_float, block + 64, 4);
    // The radius of 30 is limited to half the height of 40, so the outline starts at x 20.
    EXPECT_EQ(first_path_float, 20.0f) << "x of the clamped top-left radius";
}

TEST(DisplayListRecord, TextBoxBoundsFollowTheAlignment) {
    struct Case {
        TextAlign align;
        const char* bounds;
    };
    // Font size 12 advances 6 per character: "abcde" is 30 wide and 14.4 (15) high.
    const Case cases[] = {
        {TextAlign::Left, "10 4 31 16"},
        {TextAlign::Right, "80 4 31 16"},
        {TextAlign::Center, "45 4 31 16"},
        {TextAlign::Justify, "10 4 31 16"},
    };
    // The bounds are rounded outwards to whole pixels. Left-aligned text covers x 10.5 to 40.5, so
    // 10 to 41, and y 4.75 to 19.15, so 4 to 20: 31 by 16. Right alignment starts at 10.5 + 100 -
    // 30 = 80.5 and centring at 10.5 + 35 = 45.5. Justify places this text as Left does.
    for (const Case& c : cases) {
        test::Recorder r;
        r.builder.draw_text_box(0x0001000cu, "abcde", kRed, c.align, 10.5f, 4.75f, 100, 0, 0);
        ASSERT_EQ(r.list().text_bounds.size(), 1u);
        EXPECT_EQ(test::rect_text(r.list().text_bounds[0]), c.bounds) << static_cast<int>(c.align);
        EXPECT_EQ(r.last().u16(30), 15) << "measured height";
    }
}

TEST(DisplayListRecord, ForwardedQueriesAnswerNeutrallyWithoutADelegate) {
    DisplayListBuilder alone;
    EXPECT_EQ(alone.measure_text(0x0001000au, "abc"), 0);
    EXPECT_EQ(alone.resolve_font("sans", 10, 400, false), 0u);
    EXPECT_FALSE(alone.register_font_face("A", 400, false, std::span<const std::uint8_t>()));
    EXPECT_EQ(alone.font_metrics(1).line_height, 0.0f);
    EXPECT_EQ(alone.load_image("x.png"), 0);
    EXPECT_EQ(alone.create_image_rgba(1, 1, nullptr), 0);
    // These two return nothing to check; they only have to be harmless when there is no delegate
    // to forward to.
    alone.update_image(1, nullptr);
    alone.delete_image(1);

    test::Recorder r;
    // Must be set before the calls below, whose exact order the log comparison checks.
    r.fonts.log_queries = true;
    EXPECT_EQ(r.builder.measure_text(0x0001000au, "abc"), 15);
    EXPECT_EQ(r.builder.image_size(r.builder.load_image("x.png")).width, 16);
    r.builder.delete_image(1);
    EXPECT_EQ(r.fonts.log(), "measure_text font=65546 \"abc\"\nload_image \"x.png\"\nimage_size 1\ndelete_image 1\n");
    EXPECT_TRUE(r.list().commands.empty()) << "forwarded calls record nothing";
}

TEST(DisplayListRecord, BeginFrameEmptiesAndEndFrameSeals) {
    test::Recorder r;
    r.builder.begin_frame(800, 600, 2);
    r.builder.push_transform(Transform2D{1, 0, 0, 1, 5, 5});
    r.builder.draw_text(0x0001000au, Point{}, "x", kRed);
    r.builder.pop_transform();
    r.builder.end_frame();
    EXPECT_NE(r.list().hash, 0u);
    EXPECT_EQ(r.list().hash, detail::display_list_hash(r.list()));
    // One entry per command: push, text and pop. The entry of the push holds the index of its pop,
    // 2.
    ASSERT_EQ(r.list().transform_groups.size(), 3u);
    EXPECT_EQ(r.list().transform_groups[0].pop_index, 2u);
    EXPECT_TRUE(r.fonts.calls.empty()) << "begin and end are not forwarded";

    r.builder.begin_frame(800, 600, 2);
    EXPECT_TRUE(r.list().commands.empty());
    EXPECT_TRUE(r.list().payload.empty());
    EXPECT_TRUE(r.list().text_bounds.empty());
    EXPECT_TRUE(r.list().transform_groups.empty());
    // Zero marks a list that is not sealed; the hash of the earlier frame must not stay behind on
    // an emptied list.
    EXPECT_EQ(r.list().hash, 0u);
}

// --- hash -------------------------------------------------------------------------------------

TEST(DisplayListHash, FnvOverRecordsThenPayload) {
    detail::DisplayList empty;
    // With no bytes to mix in, the result is the 64-bit FNV starting value.
    EXPECT_EQ(detail::display_list_hash(empty), 0xcbf29ce484222325ull);

    DisplayListBuilder b;
    b.fill_rect(Rect{10, 20, 30, 40}, kRed);
    // Written directly, with no command that refers to it: the hash takes in the payload bytes
    // whether or not a record uses them.
    b.list().payload = {'h', 'i'};
    EXPECT_EQ(detail::display_list_hash(b.list()), 0x690d7c91da789760ull);

    // Side tables and images do not count.
    b.list().text_bounds.push_back(Rect{1, 2, 3, 4});
    b.list().transform_groups.resize(1);
    b.list().transform_groups[0].bounds_known = 1;
    EXPECT_EQ(detail::display_list_hash(b.list()), 0x690d7c91da789760ull);
}

// --- images -------------------------------------------------------------------------------------

TEST(DisplayListRecord, DrawnImageHandlesLiveAsLongAsTheList) {
    test::CallLogPainter gpu;
    auto registry = detail::ImageRegistry::make();
    registry->attach(&gpu);
    const std::vector<std::uint8_t> pixels(4 * 4 * 4, 0x7f);
    ImageHandle image = registry->create_image_rgba(4, 4, pixels);
    ASSERT_TRUE(image.is_valid());

    test::Recorder r;
    r.builder.draw_image_handle(image, Rect{0, 0, 8, 8}, Rect{});
    ASSERT_EQ(r.list().commands.size(), 1u);
    EXPECT_TRUE(r.last().is(DisplayOp::Image));
    EXPECT_EQ(r.last().i32(4), static_cast<std::int32_t>(image.backend_id()));
    // Clears the log of the creation, so that what follows shows only whether and when the image
    // is deleted.
    gpu.clear();
    // Gives up the caller's handle, which leaves the recorded list as the holder. The deletion
    // must wait until begin_frame empties that list.
    image.reset();
    EXPECT_EQ(gpu.log(), "") << "the list still holds the image";
    r.builder.begin_frame(10, 10, 1);
    EXPECT_EQ(gpu.log(), "delete_image 1\n");
    registry->detach();
}

TEST(DisplayListRecord, MovingAListLeavesTheSourceEmptyAndReleasesTheTargetsImages) {
    test::CallLogPainter gpu;
    auto registry = detail::ImageRegistry::make();
    registry->attach(&gpu);
    const std::vector<std::uint8_t> pixels(4, 0);

    // Declared outside the block so that the moved list outlives the builder that recorded it.
    detail::DisplayList target;
    {
        DisplayListBuilder b;
        // The handle is a temporary, so once the call is over only the list keeps the image alive.
        b.draw_image_handle(registry->create_image_rgba(1, 1, pixels), Rect{0, 0, 1, 1}, Rect{});
        b.end_frame();
        target = std::move(b.list());
        EXPECT_TRUE(b.list().commands.empty());
        EXPECT_TRUE(b.list().images.empty());
        EXPECT_EQ(b.list().hash, 0u);
    }
    EXPECT_EQ(target.commands.size(), 1u);
    EXPECT_NE(target.hash, 0u);
    gpu.clear();
    detail::DisplayList next;
    next.hash = 42;
    // The assignment has to release the target's image at once. If it merely swapped the two
    // lists, the image would live on in `next` and the log would still be empty. The hash of 42
    // shows that the new contents did arrive.
    target = std::move(next);
    EXPECT_EQ(gpu.log(), "delete_image 1\n");
    EXPECT_EQ(target.hash, 42u);
    EXPECT_TRUE(target.commands.empty());
    registry->detach();
}

} // namespace
} // namespace orvaneui
