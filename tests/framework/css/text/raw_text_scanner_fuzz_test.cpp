// Bounded random inputs for the raw CSS text scanners: no crash (run it under
// ASan/UBSan) and the invariants every answer must keep.
#include "css/grammar/cursor_keyword.hpp"
#include "css/text/declaration_text.hpp"
#include "css/text/inline_style_scan.hpp"
#include "css/text/number_list.hpp"
#include "css/compute/raw_css_color.hpp"
#include "css/text/raw_css_value.hpp"
#include "css/compute/style_var_expansion.hpp"

#include <lexbor/dom/interfaces/element.h>
#include <lexbor/html/interfaces/document.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace orvaneui::detail {
namespace {

constexpr int kRounds = 20000;

// Pieces that steer the scanners into their interesting states, plus any byte.
class RandomCss {
public:
    // A fixed seed makes a failing round repeatable with the same standard library. The
    // distribution's algorithm is left to the implementation, so another library may draw other
    // texts.
    explicit RandomCss(std::uint32_t seed) : rng_(seed) {}

    // Joins 0 to max_pieces pieces. About one in eight is a random byte, which may be NUL or above
    // 0x7f, and the rest come from the table. The result can therefore be empty or hold NULs, so
    // callers must pass its length along.
    std::string text(std::size_t max_pieces) {
        static constexpr std::string_view kPieces[] = {
            "var(", "--a", "--b", "--c", ",", ";", ":", "'", "\"", "(", ")", " ", "\t", "\n", "\f", "\r", "\v",
            "#", "rgb(", "rgba(", "%", "/", "e", ".", "-", "+", "0", "1", "255", "0.5", "1e999", "nan", "f",
            "color", "cursor", "grid-template-columns", "!important", "pointer", "grey", "currentcolor",
        };
        std::string out;
        // pick() excludes its argument, so the +1 makes max_pieces itself reachable.
        const std::size_t n = pick(max_pieces + 1);
        for (std::size_t i = 0; i < n; ++i) {
            if (pick(8) == 0) {
                out += static_cast<char>(pick(256));
            } else {
                out += kPieces[pick(std::size(kPieces))];
            }
        }
        return out;
    }

    // Gives an index from 0 to n - 1. n must be at least 1, because for 0 the subtraction wraps
    // round to the largest size_t.
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

private:
    // Each draw advances this state, so adding or moving a pick() changes the inputs of later
    // rounds.
    std::mt19937 rng_;
};

bool has_css_ws_at_ends(std::string_view s) {
    // front() and back() are undefined on an empty view, so emptiness is tested first; empty text
    // counts as trimmed.
    return !s.empty() && (is_css_ws(s.front()) || is_css_ws(s.back()));
}

TEST(RawTextScannerFuzz, DeclarationText) {
    RandomCss rnd(0x5eed01);
    const std::string_view names[] = {"color", "cursor", "--a", "grid-template-columns", "e"};
    for (int i = 0; i < kRounds; ++i) {
        const std::string text = rnd.text(24);
        const std::string_view trimmed = trim_css_ws(text);
        EXPECT_FALSE(has_css_ws_at_ends(trimmed));

        const std::string_view name = names[rnd.pick(std::size(names))];
        const std::string value = find_decl_value(text, name);
        EXPECT_FALSE(has_css_ws_at_ends(value));
        // The value must be one unbroken piece of the input. An empty value is found at position
        // 0, so an absent declaration passes too.
        EXPECT_NE(text.find(value), std::string::npos);

        const std::string rewritten = style_with_properties(text, {{"color", "red"}, {"cursor", "move"}});
        EXPECT_EQ(rewritten.find(";;"), std::string::npos);
        // Two declarations are always added, so the result should not be empty and front() has a
        // character to read.
        EXPECT_NE(rewritten.front(), ';');
        // Either kept declarations come first, joined by one semicolon, or nothing was kept and
        // the new pair stands alone.
        EXPECT_TRUE(rewritten.ends_with(";color:red;cursor:move") || rewritten == "color:red;cursor:move");

        EXPECT_LE(parse_cursor_keyword(value), 7);
    }
}

TEST(RawTextScannerFuzz, StyleAttributeScanners) {
    lxb_html_document_t* doc = lxb_html_document_create();
    ASSERT_NE(doc, nullptr);
    const std::string_view html = "<div id=x></div>";
    ASSERT_EQ(lxb_html_document_parse(doc, reinterpret_cast<const lxb_char_t*>(html.data()), html.size()),
              LXB_STATUS_OK);
    // The markup has no text before the div, so the body's first child is that element.
    lxb_dom_element_t* el = lxb_dom_interface_element(
        lxb_dom_node_first_child(lxb_dom_interface_node(lxb_html_document_body_element(doc))));
    ASSERT_NE(el, nullptr);

    RandomCss rnd(0x5eed02);
    for (int i = 0; i < kRounds; ++i) {
        const std::string style = rnd.text(24);
        // The same element is used in every round, with its style value replaced. 5 is the length
        // of "style", and the explicit value length carries NUL bytes through.
        ASSERT_NE(lxb_dom_element_set_attribute(el, reinterpret_cast<const lxb_char_t*>("style"), 5,
                                                reinterpret_cast<const lxb_char_t*>(style.data()), style.size()),
                  nullptr);
        const std::string word = scan_inline_keyword(el, "cursor");
        EXPECT_EQ(word.find_first_of(" \t\n;"), std::string::npos);
        EXPECT_NE(style.find(word), std::string::npos);
        // Reading through the element must agree with scanning the same text directly.
        EXPECT_EQ(scan_inline_decl_value(el, "color"), find_decl_value(style, "color"));
    }
    // The element belongs to the document, so el must not be used after this.
    lxb_html_document_destroy(doc);
}

TEST(RawTextScannerFuzz, RawValuesAndColours) {
    RandomCss rnd(0x5eed03);
    for (int i = 0; i < kRounds; ++i) {
        auto props = std::make_shared<CustomPropertyMap>();
        (*props)["--a"] = rnd.text(12);
        (*props)["--b"] = rnd.text(12);
        (*props)["--c"] = rnd.text(12);
        ResolvedStyle style;
        style.custom_properties = props;

        const std::string text = rnd.text(24);
        const std::string expanded = substitute_style_vars(text, style);
        // Fallbacks and values may lengthen the text by up to 2 MiB (2 << 20 = 2097152 bytes)
        // beyond its own size.
        EXPECT_LE(expanded.size(), text.size() + (std::size_t{2} << 20));

        const std::string unquoted = unquote_css_string(text);
        // Either both quotes go or neither does; a difference of one byte would mean half a pair
        // was removed.
        EXPECT_TRUE(unquoted.size() == text.size() || unquoted.size() + 2 == text.size());
        const std::string lower = lowercase_copy(text.data(), text.size());
        EXPECT_EQ(lower.size(), text.size());
        EXPECT_EQ(lower.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), std::string::npos);

        // On false the colour is left as it was.
        std::uint32_t out = 0xdeadbeefu;
        const bool hex = parse_hex_color(text, out);
        EXPECT_TRUE(hex || out == 0xdeadbeefu);
        // The marker is set again because a successful parse may have stored a colour, which would
        // make the next check fail wrongly.
        out = 0xdeadbeefu;
        const bool function = parse_color_function(text, out);
        EXPECT_TRUE(function || out == 0xdeadbeefu);
        out = 0xdeadbeefu;
        const bool generated = parse_generated_color(text, style, out);
        EXPECT_TRUE(generated || out == 0xdeadbeefu);

        std::vector<double> numbers;
        const bool listed = parse_number_list(text, numbers);
        // Success has to deliver at least one number. Nothing is claimed about the vector's
        // contents after a failure.
        EXPECT_TRUE(!listed || !numbers.empty());
    }
}

} // namespace
} // namespace orvaneui::detail
