// Recording, sealing (hash and transform groups) and diffing display lists of
// mixed commands: rects, rounded rects, text, paths, strokes and state pushes.
// Goal: the four steps together under 100 ns per command, linear in frame size.
#include "paint/display_list_bounds.hpp"
#include "paint/display_list_builder.hpp"
#include "paint/display_list_diff.hpp"
#include "support/call_log_painter.hpp"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace orvaneui;
using detail::DisplayList;
using detail::DisplayListBuilder;

// Must equal the number of painter calls paint_frame makes per row, since the benchmarks divide
// their argument by it to get the row count: 1000 commands give 100 rows.
constexpr int kCommandsPerGroup = 10;
constexpr std::uint32_t kFont = (1u << 16) | 13u;

// The labels are built once up front, so the timed loops do not pay for formatting strings. Their
// number is also the number of rows painted.
struct FrameData {
    std::vector<std::string> labels;
    explicit FrameData(int groups) {
        for (int i = 0; i < groups; ++i) labels.push_back("Item label " + std::to_string(i));
    }
};

// Ten commands per row; `changed_row` paints its rect in another colour.
void paint_frame(Painter& p, const FrameData& data, int changed_row) {
    const float path_base[] = {0, 0, 0, 1, 12, 0, 2, 14, 2, 14, 10, 12, 12, 3};
    float path[std::size(path_base)];
    const int rows = static_cast<int>(data.labels.size());
    for (int row = 0; row < rows; ++row) {
        // Rows are 24 high and wrap at 30000, so row 1250 lands on y 0 again and coordinates stay
        // bounded at the largest frame sizes.
        const int y = (row * 24) % 30000;
        // Passing -1 matches no row and gives the unchanged frame.
        const Color fill = row == changed_row ? Color{200, 40, 40, 255} : Color{40, 40, 48, 255};
        p.push_clip(Rect{0, y, 800, 24});
        p.fill_rect(Rect{0, y, 800, 24}, fill);
        p.fill_rounded_rect(Rect{4, y + 2, 20, 20}, Color{90, 120, 200, 255}, 4);
        p.draw_text(kFont, Point{30, y + 4}, data.labels[static_cast<std::size_t>(row)], Color{230, 230, 230, 255});
        // The y offsets are added in place, so the path is restored from the base for each row;
        // otherwise the offsets of earlier rows would add up.
        for (std::size_t i = 0; i < std::size(path_base); ++i) path[i] = path_base[i];
        // The listed indices are those of the x values, and each y follows its x. In row 1, where
        // y is 24, index 8 goes from 2 to 26 while the remaining entries keep their values.
        for (std::size_t i : {1u, 4u, 7u, 9u, 11u}) path[i + 1] += static_cast<float>(y); // y coordinates
        p.fill_path(path, std::size(path), PathPaint{});
        // The transform moves only the stroked rect, 600 to the right, and is popped before the
        // clip, so pushes and pops nest and balance within each row.
        p.push_transform(Transform2D{1, 0, 0, 1, 600, 0});
        p.stroke_rect(Rect{0, y + 4, 60, 16}, Color{200, 200, 200, 255}, 1);
        p.pop_transform();
        p.fill_rounded_rect_varying(Rect{700, y + 4, 80, 16}, Color{60, 160, 90, 255}, 4, 4, 0, 0);
        p.pop_clip();
    }
}

DisplayList record(DisplayListBuilder& b, const FrameData& data, int changed_row) {
    b.begin_frame(800, 600, 1);
    paint_frame(b, data, changed_row);
    b.end_frame();
    // The list is moved out of the builder, so the result stays valid when the same builder
    // records another frame.
    return std::move(b.list());
}

// `commands` is the count for one iteration; the item rate multiplies it by the iterations here,
// while the counter's flag does so itself.
void set_per_command(benchmark::State& state, std::size_t commands) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * commands));
    // Seconds per command, printed with an SI prefix ("98.5n" is 98.5 ns).
    state.counters["per_command"] = benchmark::Counter(
        static_cast<double>(commands), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Record, hash, finalise and diff against the previous frame: the renderer's per-frame work.
void BM_RecordSealDiff(benchmark::State& state) {
    const FrameData data(static_cast<int>(state.range(0)) / kCommandsPerGroup);
    test::CallLogPainter fonts;
    // The builder keeps company with `fonts` for the whole run; declared after it, it is destroyed
    // first.
    DisplayListBuilder builder(&fonts);
    DisplayList previous = record(builder, data, -1);
    int frame = 0;
    for (auto _ : state) {
        builder.begin_frame(800, 600, 1);
        // The changed row advances by one each frame, so from the second iteration on the diff
        // sees two differing rects: the row that returns to its usual colour and the one that
        // takes the new colour. There must be at least one row for the modulo, so the argument may
        // not go below 10.
        paint_frame(builder, data, frame++ % static_cast<int>(data.labels.size()));
        builder.end_frame();
        const detail::DisplayListDiff d = detail::diff_display_lists(previous, builder.list());
        benchmark::DoNotOptimize(d);
        // The frame just recorded becomes the base of the next diff without a copy, and the
        // builder gets the older list to record over.
        std::swap(previous, builder.list());
    }
    // After the last swap the newest frame is in `previous`, so the count is read there and not
    // from the builder.
    set_per_command(state, previous.commands.size());
}
BENCHMARK(BM_RecordSealDiff)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_Record(benchmark::State& state) {
    const FrameData data(static_cast<int>(state.range(0)) / kCommandsPerGroup);
    test::CallLogPainter fonts;
    DisplayListBuilder builder(&fonts);
    for (auto _ : state) {
        builder.begin_frame(800, 600, 1);
        paint_frame(builder, data, -1);
        // end_frame is not called, so the time covers only begin_frame and the painting calls.
        benchmark::DoNotOptimize(builder.list().commands.data());
    }
    set_per_command(state, builder.list().commands.size());
}
BENCHMARK(BM_Record)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Hash(benchmark::State& state) {
    const FrameData data(static_cast<int>(state.range(0)) / kCommandsPerGroup);
    test::CallLogPainter fonts;
    DisplayListBuilder builder(&fonts);
    // Recorded once outside the loop, so hashing is timed without any recording.
    const DisplayList list = record(builder, data, -1);
    for (auto _ : state) benchmark::DoNotOptimize(detail::display_list_hash(list));
    set_per_command(state, list.commands.size());
}
BENCHMARK(BM_Hash)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_Finalise(benchmark::State& state) {
    const FrameData data(static_cast<int>(state.range(0)) / kCommandsPerGroup);
    test::CallLogPainter fonts;
    DisplayListBuilder builder(&fonts);
    DisplayList list = record(builder, data, -1);
    for (auto _ : state) {
        // Each pass works on the same list, already finished by record, and not on a fresh
        // recording.
        detail::finalize_display_list(list);
        benchmark::DoNotOptimize(list.transform_groups.data());
    }
    set_per_command(state, list.commands.size());
}
BENCHMARK(BM_Finalise)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Two frames that differ in one command.
void BM_DiffOneChange(benchmark::State& state) {
    const FrameData data(static_cast<int>(state.range(0)) / kCommandsPerGroup);
    test::CallLogPainter fonts;
    DisplayListBuilder builder(&fonts);
    const DisplayList a = record(builder, data, -1);
    // The changed row is the middle one, row 500 of 1000 for 10000 commands. Only a colour
    // differs, so both lists have the same number of commands.
    const DisplayList b = record(builder, data, static_cast<int>(data.labels.size()) / 2);
    for (auto _ : state) {
        const detail::DisplayListDiff d = detail::diff_display_lists(a, b);
        benchmark::DoNotOptimize(d);
    }
    set_per_command(state, a.commands.size());
}
BENCHMARK(BM_DiffOneChange)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
