// Text-control geometry and line layouts on real documents laid out with the
// call-log painter (a font of size s advances s/2 per code point).
#include "support/layout_fixture.hpp"

#include "support/call_log_painter.hpp"
#include "layout/layout_run.hpp"
#include "layout/text_control_geometry.hpp"
#include "layout/text_line_layout.hpp"
#include "layout/text_line_stops.hpp"
#include "core/utf8_boundaries.hpp"
#include "editing/text_control_value.hpp"
#include "editing/text_caret.hpp"
#include "editing/text_editing.hpp"
#include "editing/text_selection.hpp"
#include "input/pointer_state.hpp"
#include "orvaneui/event.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace orvaneui::test {
namespace {

using detail::TextControlGeometry;
using detail::TextLayoutEntry;
using detail::TextStop;

// A textarea whose text box is `width` px wide at 16 px (8 px per character).
std::string textarea_page(const std::string& value, int width, const std::string& extra_style = "") {
    return "<html><body style='margin:0;padding:0'><textarea id='t' style='font-size:16px;width:" +
           std::to_string(width) + "px;height:200px;padding:0;border:0;" + extra_style + "'>" + value +
           "</textarea></body></html>";
}

class TextControlLayout : public LaidOutDocument {
protected:
    // The textarea page with the value stored as the user would have typed it.
    void load_value(const std::string& value, int width, const std::string& extra_style = "") {
        load(textarea_page("", width, extra_style), 800, 600, &painter);
        detail::set_live_text_value(doc(), index("t"), block("t"), value);
        document.layout(800, 600, &painter);
    }
    const TextLayoutEntry& layout_of(const std::string& id) {
        const TextLayoutEntry* entry = detail::find_text_layout_entry(doc(), index(id));
        EXPECT_NE(entry, nullptr);
        static const TextLayoutEntry none;
        return entry != nullptr ? *entry : none;
    }
    // Every stop of the control's layout, measured.
    std::vector<TextStop> stops_of(const std::string& id) {
        const TextLayoutEntry& e = layout_of(id);
        const detail::StopMeasure measure{detail::laid_out_text(doc(), index(id), block(id)), &painter};
        std::vector<TextStop> stops;
        for (std::size_t line = 0; line < e.line_count(); ++line) {
            for (const TextStop& s : detail::line_stops(e, measure, line)) stops.push_back(s);
        }
        return stops;
    }
    // Lines as the byte ranges between the first stops of consecutive lines.
    static std::vector<int> line_starts(const TextLayoutEntry& e) {
        std::vector<int> starts;
        for (const detail::TextLine& line : e.lines) starts.push_back(int(line.begin));
        return starts;
    }
    static std::vector<float> line_widths(const TextLayoutEntry& e) {
        std::vector<float> widths;
        for (const detail::TextLine& line : e.lines) widths.push_back(line.width);
        return widths;
    }
    CallLogPainter painter;
};

TEST_F(TextControlLayout, EmptyValueHasOneLineAndOneStop) {
    load(textarea_page("", 100), 800, 600, &painter);
    const TextLayoutEntry& e = layout_of("t");
    ASSERT_EQ(e.line_count(), 1u);
    const std::vector<TextStop> stops = stops_of("t");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].offset, 0u);
    EXPECT_EQ(stops[0].x, 0.0f);
}

TEST_F(TextControlLayout, SoftBreakAfterSpaceStartsNextLineAtSecondWord) {
    // "aaaa bbbb" is 72 px; the box holds 6 characters.
    load(textarea_page("aaaa bbbb", 48), 800, 600, &painter);
    const TextLayoutEntry& e = layout_of("t");
    EXPECT_EQ(line_starts(e), (std::vector<int>{0, 5}));
    EXPECT_EQ(line_widths(e), (std::vector<float>{32, 32}));
}

TEST_F(TextControlLayout, LineBreakingCases) {
    struct Case {
        const char* name;
        std::string value;
        int width;
        std::vector<int> starts;
    };
    // U+3042 (3 bytes) is CJK; U+3002 must not start a line; U+300C must not end one.
    const std::string a = "\xe3\x81\x82", stop = "\xe3\x80\x82", open = "\xe3\x80\x8c";
    const Case cases[] = {
        {"line feed at the end gives an empty last line", "ab\n", 100, {0, 3}},
        {"a wide word breaks between characters", "abcdefgh", 24, {0, 3, 6}},
        {"a first character too wide stays", "ab", 4, {0, 1}},
        {"spaces at a soft break belong to no line", "aa   bb", 24, {0, 5}},
        {"CJK breaks between characters", a + a + a + a, 16, {0, 6}},
        {"a closing mark never starts a line", a + a + stop + a, 16, {0, 3, 9}},
        {"an opening bracket never ends a line", a + open + a + a, 16, {0, 3, 9}},
    };
    for (const Case& c : cases) {
        load_value(c.value, c.width);
        EXPECT_EQ(line_starts(layout_of("t")), c.starts) << c.name;
    }
    load_value("ab\n", 100);
    const std::vector<TextStop> stops = stops_of("t");
    EXPECT_EQ(stops.back().offset, 3u);
    EXPECT_EQ(stops.back().x, 0.0f) << "the last empty line's only stop";
}

TEST_F(TextControlLayout, SharedOffsetAtASoftBreakBelongsToTheNextLine) {
    load(textarea_page("abcdef", 24), 800, 600, &painter);
    // Stops 0..3 on line 0 would end with 3; it starts line 1 instead.
    const std::vector<TextStop> stops = stops_of("t");
    ASSERT_EQ(stops.size(), 7u);
    EXPECT_EQ(stops[3].offset, 3u);
    EXPECT_EQ(stops[3].line, 1u);
    EXPECT_EQ(stops[3].x, 0.0f);
}

TEST_F(TextControlLayout, NowrapBreaksOnlyAtLineFeedsAndCentresByShifting) {
    load_value("aaaa bbbb\ncc", 24, "white-space:nowrap");
    EXPECT_EQ(line_starts(layout_of("t")), (std::vector<int>{0, 10}));
    load("<html><body style='margin:0'><input id=i value='abcd' style='font-size:16px;width:100px;height:40px;"
         "padding:0;border:0;text-align:center;white-space:nowrap'></body></html>",
         800, 600, &painter);
    const TextControlGeometry g = detail::text_control_geometry(doc(), index("i"), painter);
    EXPECT_EQ(int(g.align), 0);
    EXPECT_EQ(g.x, rect("i").x + 34) << "(100 - 32) / 2";
    // Single-line inputs centre vertically: (40 - 19.2) / 2 rounds to 10.
    EXPECT_EQ(g.y, rect("i").y + 10);
}

TEST_F(TextControlLayout, TextareaScrollMovesTheTextUpAndTheControlKeepsOneLayout) {
    load(textarea_page("x", 100), 800, 600, &painter);
    const int t = index("t");
    const int top = detail::text_control_geometry(doc(), t, painter).y;
    doc().blocks[std::size_t(t)].scroll_y = 7;
    EXPECT_EQ(detail::text_control_geometry(doc(), t, painter).y, top - 7);
    EXPECT_EQ(top, rect("t").y) << "a textarea is not centred";

    // Every scroll offset is a layout of its own, and the control keeps only
    // its newest.
    for (int y = 0; y <= 256; ++y) {
        doc().blocks[std::size_t(t)].scroll_y = y;
        const TextControlGeometry g = detail::text_control_geometry(doc(), t, painter);
        detail::ensure_text_layout_entry(doc(), t, g, doc().blocks[std::size_t(t)], painter);
    }
    EXPECT_EQ(doc().text_layout_cache.entries.size(), 1u);
    const TextLayoutEntry* e = detail::find_text_layout_entry(doc(), t);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->origin_y, top - 256);
}

TEST_F(TextControlLayout, PastTheBoundTheCacheIsClearedWholesale) {
    std::string page = "<html><body>";
    for (int i = 0; i < 258; ++i) page += "<textarea id='t" + std::to_string(i) + "'></textarea>";
    load(page + "</body></html>", 800, 600, &painter);
    EXPECT_EQ(doc().text_layout_cache.entries.size(), 1u) << "the 258th layout found 257 and cleared them";
    EXPECT_EQ(detail::find_text_layout_entry(doc(), index("t0")), nullptr);
    EXPECT_NE(detail::find_text_layout_entry(doc(), index("t257")), nullptr);
}

// What the cache holds: each entry's key, lines, origin and text, and the
// key of each control.
struct CacheState {
    std::vector<std::tuple<std::uint64_t, std::vector<detail::TextLine>, int, int, std::uint64_t>> entries;
    std::vector<std::pair<const void*, std::uint64_t>> keys;
    bool operator==(const CacheState&) const = default;
};

CacheState cache_state(const detail::TextLayoutCache& cache) {
    CacheState state;
    for (const auto& [key, e] : cache.entries) state.entries.emplace_back(key, e.lines, e.origin_x, e.origin_y, e.text_hash);
    for (const auto& [element, key] : cache.keys) state.keys.emplace_back(element, key);
    std::sort(state.entries.begin(), state.entries.end(),
              [](const auto& a, const auto& b) { return std::get<0>(a) < std::get<0>(b); });
    std::sort(state.keys.begin(), state.keys.end());
    return state;
}

// A layout pass builds the text layouts of the controls past the last point
// where the cache is emptied whole: it must leave the cache as building every
// control in block order does, whether or not the pass passes the bound.
TEST_F(TextControlLayout, ALayoutPassLeavesTheCacheAsBuildingEveryControlDoes) {
    const auto compare_pass_with_building_every_control = [&] {
        const detail::TextLayoutCache before = doc().text_layout_cache;
        detail::LayoutRun run;
        run.painter = &painter;
        detail::build_text_control_layouts(doc(), run);
        const CacheState by_pass = cache_state(doc().text_layout_cache);
        doc().text_layout_cache = before;
        for (std::size_t i = 0; i < doc().blocks.size(); ++i) {
            const Block& b = doc().blocks[i];
            if (!b.text_entry || b.placeholder_shown) continue;
            detail::ensure_text_layout_entry(doc(), int(i), detail::text_control_geometry(doc(), int(i), painter), b,
                                             painter);
        }
        EXPECT_TRUE(cache_state(doc().text_layout_cache) == by_pass);
    };
    for (const int controls : {100, 300, 700}) {
        SCOPED_TRACE(controls);
        std::string page = "<html><body style='margin:0'><div id=spacer style='height:0'></div>";
        for (int i = 0; i < controls; ++i) {
            const std::string n = std::to_string(i);
            page += i % 7 == 0 ? "<textarea id=c" + n + " style='width:60px'>word " + n + " and more words</textarea>"
                               : "<input id=c" + n + " value='v" + n + "'>";
        }
        load(page + "</body></html>", 800, 600, &painter);
        std::mt19937 pick{std::uint32_t(controls)};
        for (int step = 0; step < 12; ++step) {
            SCOPED_TRACE(step);
            switch (step % 4) {
            case 0: // every control moves
                document.set_attribute_by_id("spacer", "style", "height:" + std::to_string(step * 3) + "px");
                break;
            case 1: { // a few texts change
                for (int k = 0; k < 5; ++k) {
                    const std::string id = "c" + std::to_string(pick() % std::uint32_t(controls));
                    detail::set_live_text_value(doc(), index(id), block(id), "edited " + std::to_string(step * 10 + k));
                }
                break;
            }
            case 2: // another width for the textareas' lines
                document.set_attribute_by_id("c0", "style", "width:" + std::to_string(40 + step) + "px");
                break;
            default: // nothing changed
                break;
            }
            // From the state the change left (a text change noted, old
            // rects) and from the one the layout left.
            compare_pass_with_building_every_control();
            document.layout(800, 600, &painter);
            compare_pass_with_building_every_control();
            if (controls > 256) {
                EXPECT_LE(doc().text_layout_cache.entries.size(), 257u);
            }
        }
    }
}

// A pass over the same blocks keeps the list of text controls from the
// last one: a block that turns into one, or stops being one, changes it.
TEST_F(TextControlLayout, ABlockTurnedIntoATextControlGetsItsLayout) {
    load("<html><body><input id=a type=checkbox value=on><input id=b value=words><p id=p>x</p></body></html>", 800,
         600, &painter);
    ASSERT_NE(detail::find_text_layout_entry(doc(), index("b")), nullptr);
    EXPECT_EQ(detail::find_text_layout_entry(doc(), index("a")), nullptr);
    document.set_attribute_by_id("a", "type", "text");
    document.layout(800, 600, &painter);
    EXPECT_NE(detail::find_text_layout_entry(doc(), index("a")), nullptr);
    // The next pass after a change elsewhere still lays it out where it is now.
    document.set_attribute_by_id("p", "style", "padding-left:3px");
    document.set_attribute_by_id("b", "type", "checkbox");
    document.layout(800, 600, &painter);
    const TextLayoutEntry* a = detail::find_text_layout_entry(doc(), index("a"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->key, detail::text_layout_key(doc(), index("a"),
                                              detail::text_control_geometry(doc(), index("a"), painter), block("a")));
    // New blocks laid out without a painter in between: the list goes with them.
    document.set_html("<html><body><p id=p>x</p><input id=a value=on><input id=b type=checkbox></body></html>");
    document.layout(800, 600, nullptr);
    document.layout(800, 600, &painter);
    EXPECT_NE(detail::find_text_layout_entry(doc(), index("a")), nullptr);
}

TEST_F(TextControlLayout, AlignedLineOrigins) {
    TextLayoutEntry e;
    e.origin_x = 10;
    e.width = 100;
    e.lines = {{0, 0, 0, 40}, {0, 0, 0, 100}};
    const std::pair<std::uint8_t, std::vector<float>> cases[] = {{0, {10, 10, 10}}, {1, {40, 10, 60}}, {2, {70, 10, 110}}};
    for (const auto& [align, xs] : cases) {
        e.align = detail::TextLineAlign(align);
        for (std::size_t line = 0; line < 3; ++line) {
            EXPECT_EQ(detail::aligned_line_origin_x(e, line), xs[line]) << int(align) << " line " << line;
        }
    }
}

TEST_F(TextControlLayout, LongLinesMeasureInChunksAndMatchTheWholeMeasureForAdditiveFonts) {
    const std::string value(1000, 'a');
    load(textarea_page(value, 100000, "white-space:nowrap"), 800, 600, &painter);
    const std::vector<TextStop> stops = stops_of("t");
    ASSERT_EQ(stops.size(), 1001u);
    for (std::size_t i = 0; i <= 1000; i += 97) EXPECT_EQ(stops[i].x, float(8 * i));
    EXPECT_EQ(line_widths(layout_of("t"))[0], 8000.0f);
}

// --- edits, bounds and hostile text --------------------------------------------------------

// The lines a fresh break of `text` gives at 8 px per character.
std::vector<detail::TextLine> fresh_lines(std::string_view text, const TextControlGeometry& g, Painter& painter) {
    TextLayoutEntry e;
    detail::build_text_lines(e, text, g, {g.font, 0, 0, false}, painter);
    return e.lines;
}

// Brings `e` (broken from `before`) to `after` as an edit does.
void edit_lines(TextLayoutEntry& e, std::string_view before, std::string_view after, const TextControlGeometry& g,
                Painter& painter) {
    std::uint64_t head = 0, tail = 0;
    while (head < std::min(before.size(), after.size()) && before[head] == after[head]) ++head;
    while (tail < std::min(before.size(), after.size()) - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    detail::update_text_lines(e, after, head, tail, g, {g.font, 0, 0, false}, painter);
}

// Past the cache's bound a pass keeps the entries of the controls after its
// last clear: each must still hold what breaking the control now gives, at
// its new origin and width, when the pass moved the controls, narrowed them
// or changed their text. (Inputs: a textarea's entry is brought up to date
// earlier in the pass, by its content height.)
TEST_F(TextControlLayout, EntriesKeptPastTheLastClearHoldTheLayoutOfTheirControlNow) {
    std::string page = "<html><head><style>input{font-size:16px;width:96px;height:40px;padding:0;border:0}"
                       ".narrow input{width:48px}</style></head><body id=b style='margin:0'>"
                       "<div id=spacer style='height:0'></div>";
    for (int i = 0; i < 300; ++i) {
        page += "<input id=t" + std::to_string(i) + " value='word " + std::to_string(i) + " and more'>";
    }
    load(page + "</body></html>", 800, 600, &painter);
    const struct Step {
        const char* name;
        void (*apply)(Document&);
    } steps[] = {
        {"moved", [](Document& d) { d.set_attribute_by_id("spacer", "style", "height:5px"); }},
        {"narrowed", [](Document& d) { d.set_attribute_by_id("b", "class", "narrow"); }},
        {"moved back", [](Document& d) { d.set_attribute_by_id("spacer", "style", "height:0"); }},
        {"texts",
         [](Document& d) {
             for (int i = 200; i < 300; i += 7) {
                 d.set_attribute_by_id("t" + std::to_string(i), "value", "other " + std::to_string(i));
             }
         }},
        {"widened", [](Document& d) { d.set_attribute_by_id("b", "class", ""); }},
        {"nothing", [](Document&) {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.apply(document);
        document.layout(800, 600, &painter);
        int entries = 0;
        for (int i = 0; i < 300; ++i) {
            const std::string id = "t" + std::to_string(i);
            const TextLayoutEntry* e = detail::find_text_layout_entry(doc(), index(id));
            if (e == nullptr) continue;
            ++entries;
            const TextControlGeometry g = detail::text_control_geometry(doc(), index(id), painter);
            EXPECT_EQ(e->lines, fresh_lines(detail::laid_out_text(doc(), index(id), block(id)), g, painter)) << id;
            EXPECT_EQ(e->origin_y, g.y) << id;
            EXPECT_EQ(e->width, g.width) << id;
        }
        EXPECT_GT(entries, 0);
        EXPECT_LE(doc().text_layout_cache.entries.size(), 257u);
    }
}

TEST_F(TextControlLayout, EditedLinesEqualAFreshBreak) {
    struct Case {
        const char* name;
        std::string before;
        std::size_t at, erase;
        std::string insert;
        float width;
        bool nowrap;
    };
    const std::string words = "aaaa bbb cc d eeeee\nff gggg hh\n\niiiiiiiiiiiiiiiiii jj kk ll mm";
    const std::string chunks = std::string(500, 'a') + " " + std::string(300, 'b');
    const Case cases[] = {
        {"typed at the start", words, 0, 0, "x", 48, false},
        {"typed inside a word pushes the wrap on", words, 2, 0, "xyz", 48, false},
        {"a space splits a long word", words, 40, 0, " ", 48, false},
        {"a line feed joins two lines", words, 19, 1, "", 48, false},
        {"a line feed added", words, 7, 0, "\n", 48, false},
        {"everything erased", words, 0, words.size(), "", 48, false},
        {"typed at the end", words, words.size(), 0, "zz zz", 48, false},
        {"the long word shortened", words, 35, 10, "", 48, false},
        {"nowrap", words, 10, 3, "q", 48, true},
        {"CJK with a closing mark", "漢字漢字漢字。漢字", 6, 0, "字", 24, false},
        {"a line of many measure chunks", chunks, 250, 0, " ", 160, false},
    };
    for (const Case& c : cases) {
        const TextControlGeometry g{CallLogPainter::font_handle(1, 16), 0, 0, c.width, 0, 0, {}, c.nowrap};
        std::string after = c.before;
        after.replace(c.at, c.erase, c.insert);
        TextLayoutEntry e;
        detail::build_text_lines(e, c.before, g, {g.font, 0, 0, false}, painter);
        edit_lines(e, c.before, after, g, painter);
        EXPECT_EQ(e.lines, fresh_lines(after, g, painter)) << c.name;
        EXPECT_EQ(e.text_size, after.size()) << c.name;
    }
    // And a long run of edits anywhere, each on top of the last.
    std::mt19937 random(32);
    const TextControlGeometry g{CallLogPainter::font_handle(1, 16), 0, 0, 80, 0, 0, {}, false};
    const char* pieces[] = {"a", " ", "\n", "bb cc", "漢", "。", "(", "dddddddddddd", "  "};
    std::string text = words;
    TextLayoutEntry e;
    detail::build_text_lines(e, text, g, {g.font, 0, 0, false}, painter);
    for (int step = 0; step < 400; ++step) {
        std::string after = text;
        const std::size_t at = detail::snap_utf8_boundary(after, random() % (after.size() + 1));
        const std::size_t erase = detail::next_utf8_boundary(after, at + random() % 4) - at;
        after.replace(at, random() % 3 == 0 ? erase : 0, pieces[random() % std::size(pieces)]);
        edit_lines(e, text, after, g, painter);
        text = after;
        ASSERT_EQ(e.lines, fresh_lines(text, g, painter)) << "step " << step;
    }
}

// Edits in and around malformed UTF-8 (stray continuation bytes, cut
// sequences) give the lines of a fresh break, reach included: where such
// bytes make a character of several bytes or of no width, what a line read
// changes with the edit.
TEST_F(TextControlLayout, EditedMalformedTextEqualsAFreshBreak) {
    struct Case {
        const char* name;
        std::string before;
        std::size_t at, erase;
        std::string insert;
        int font_px;
        float width;
        bool nowrap;
    };
    // Stray bytes at the start make a first character of no width, whose
    // line reads on to the end; typed into, the line reads less far than
    // the old one did.
    const std::string no_width_start = std::string(23, '\x80') + " " + std::string(10, '\x80') + "aa" +
                                       std::string(20, '\x80') + std::string(43, 'a');
    const std::string stray = "ab\x80 c\xBF\xBF d\n\x80" "e \xE6\xBC\x80" "f\t\x80\x80 \xE6\xBC\xA2\x80g\n\n\xBFh i\x80j";
    const Case cases[] = {
        {"typed into stray bytes at the start", no_width_start, 18, 2, "a", 16, 91, false},
        {"the stray bytes at the start erased", no_width_start, 0, 23, "", 16, 91, false},
        {"a cut sequence completed", stray, 15, 0, "\xA2", 16, 40, false},
        {"a line feed replaced by a stray byte", stray, 9, 1, "\x80", 40, 1, false},
        {"a stray byte after a line feed erased", stray, 10, 1, "", 40, 1, false},
        {"a stray byte typed between line feeds, nowrap", stray, 27, 0, "\x80", 16, 1, true},
    };
    const auto check = [&](const std::string& name, const std::string& before, const std::string& after, int font_px,
                           float width, bool nowrap) {
        const TextControlGeometry g{CallLogPainter::font_handle(1, font_px), 0, 0, width, 0, 0, {}, nowrap};
        TextLayoutEntry e;
        detail::build_text_lines(e, before, g, {g.font, 0, 0, false}, painter);
        edit_lines(e, before, after, g, painter);
        EXPECT_EQ(e.lines, fresh_lines(after, g, painter)) << name;
    };
    for (const Case& c : cases) {
        std::string after = c.before;
        after.replace(c.at, c.erase, c.insert);
        check(c.name, c.before, after, c.font_px, c.width, c.nowrap);
    }
    // Each stray byte in turn replaced by a line feed, splitting the
    // character it belonged to, at 40 px in a box 1 px wide.
    for (std::size_t at = 0; at < stray.size(); ++at) {
        if (!detail::utf8_continuation_byte(stray[at])) continue;
        std::string after = stray;
        after[at] = '\n';
        check("line feed at " + std::to_string(at), stray, after, 40, 1, false);
    }
}

TEST_F(TextControlLayout, TypingKeepsOneLayoutWithinTwiceItsText) {
    std::string value;
    while (value.size() < 64 * 1024) value += "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod\n";
    load_value(value, 320);
    const int t = index("t");
    detail::set_focus(doc(), t);
    detail::move_text_caret(doc(), t, block("t"), value.size() / 2, false);
    Event typed;
    typed.type = EventType::TextInput;
    typed.text = "x y";
    for (int key = 0; key < 40; ++key) {
        document.dispatch(typed, painter);
        document.layout(800, 600, &painter);
        ASSERT_EQ(doc().text_layout_cache.entries.size(), 1u) << "key " << key;
    }
    const std::string& now = block("t").control().value;
    ASSERT_EQ(now.size(), value.size() + 120);
    EXPECT_LE(doc().text_layout_cache.footprint_bytes(), 2 * now.size());
    const TextControlGeometry g = detail::text_control_geometry(doc(), t, painter);
    EXPECT_EQ(layout_of("t").lines, fresh_lines(now, g, painter)) << "the edits re-broke what they reached";
}

// Text the control never stores (a line feed before continuation bytes)
// still gets lines and stops on character boundaries only.
TEST_F(TextControlLayout, LinesAndStopsStayOnCharacterBoundariesOfMalformedText) {
    const std::string texts[] = {"a\n\x80" "b", "\n\x80\x80\n\xBF", "ab \xE6\xBC\n\xA2" "cd", "\x80\x80\x80 xx\n",
                                 "\n\n\x80", "aa \t\xBF" "bbbbb"};
    for (const std::string& text : texts) {
        for (const bool nowrap : {false, true}) {
            const TextControlGeometry g{CallLogPainter::font_handle(1, 16), 0, 0, 16, 0, 0, {}, nowrap};
            TextLayoutEntry e;
            detail::build_text_lines(e, text, g, {g.font, 0, 0, false}, painter);
            const detail::StopMeasure measure{text, &painter};
            for (std::size_t line = 0; line < e.line_count(); ++line) {
                EXPECT_EQ(detail::snap_utf8_boundary(text, e.lines[line].begin), e.lines[line].begin);
                EXPECT_EQ(detail::snap_utf8_boundary(text, e.lines[line].end), e.lines[line].end);
                for (const TextStop& stop : detail::line_stops(e, measure, line)) {
                    EXPECT_EQ(detail::snap_utf8_boundary(text, stop.offset), stop.offset)
                        << testing::PrintToString(text) << " line " << line;
                }
            }
        }
    }
}

TEST_F(TextControlLayout, CaretAndClicksPastLine65535) {
    std::string value;
    for (int i = 0; i < 70000; ++i) value += "ab\n";
    load_value(value, 320);
    const int t = index("t");
    const TextLayoutEntry& e = layout_of("t");
    ASSERT_EQ(e.line_count(), 70001u);
    const std::uint64_t offset = 68000 * 3 + 1; // after the "a" of line 68,000
    detail::move_text_caret(doc(), t, block("t"), offset, false);
    const Rect caret = detail::text_caret_rect(doc(), t, &painter);
    EXPECT_EQ(caret.y, int(std::floor(68000 * e.line_height + float(e.origin_y))));
    EXPECT_EQ(caret.x, e.origin_x + 8);

    detail::move_text_caret(doc(), t, block("t"), 0, false);
    EXPECT_TRUE(detail::set_text_caret_from_point(doc(), t, {caret.x + 7, caret.y + 1}, false, 0, &painter));
    EXPECT_EQ(block("t").control().sel_end, offset + 1) << "the click lands on line 68,000";
}

} // namespace
} // namespace orvaneui::test
