// Bounded random and mutated CSS through lexbor's stylesheet and declaration
// parsers with our property table; run under ASan/UBSan in CI. Leaks show as
// live blocks of the memory front.
#include "fuzz/css_fuzz_input.hpp"

#include "orvaneui/memory.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace orvaneui {
namespace {

// Each seed has to serialize to non-empty text on its own, since SeedsRoundTripWithoutLeaks checks
// that; mutate also splices whole seeds into other inputs.
const char* const kSeeds[] = {
    ".a { margin: 1px 2px 3px 4px; padding: 0 !important; color: #ff0000; }",
    "#x > .y:hover { box-shadow: 0 1px 2px rgba(0,0,0,.5), inset 0 0 4px 1px red; border-radius: 4px / 2px; }",
    "div { background: linear-gradient(45deg, red 10%, blue) no-repeat, url(a.png); background-size: cover; }",
    ":root { --gap: calc(2px + 1em); } .g { gap: var(--gap) 4px; transform: translate(10px, 5%) rotate(30deg) scale(1.5); }",
    "p { font: italic bold 12px/1.5 \"IBM Plex Sans\", sans-serif; text-decoration: underline dotted red; }",
    "@media (max-width: 600px) { .m { display: none; flex: 1 1 0%; } }",
    "li::before { content: \"\\2022  \" attr(data-x); list-style: square inside; opacity: 0.5; }",
    "@keyframes spin { from { transform: rotate(0turn) } to { transform: rotate(1turn) } }",
    ".an { animation: spin 2s cubic-bezier(0.1, 0.7, 1.0, 0.1) infinite alternate both; transform-origin: left 20%; }",
    "x { color: hsl(120deg 50% 50% / 0.5); border-color: oklch(70% 0.1 200) lab(50 20 -30) hwb(0 0% 0%) currentcolor; }",
    "y { inset: 1px auto; border: 2px solid; border-width: thin medium thick 0; overflow: hidden auto; z-index: -3; }",
};

// Applies one to eight random edits to its own copy of the text. The result may be empty and may
// hold NUL or non-ASCII bytes, so callers have to pass its length along.
std::string mutate(std::string s, std::mt19937& rng) {
    static const char kAlphabet[] = "(){}[];:,./%#!\"'\\-+ \t\n0123456789aezpx*@";
    std::uniform_int_distribution<int> op(0, 5);
    int rounds = 1 + static_cast<int>(rng() % 8);
    for (int r = 0; r < rounds; ++r) {
        // The empty check avoids a modulo by zero; otherwise pos is a valid index, so the edits
        // below need no further bounds check.
        std::size_t pos = s.empty() ? 0 : rng() % s.size();
        switch (op(rng)) {
        // The - 1 leaves out the terminating NUL of the literal.
        case 0: if (!s.empty()) s[pos] = kAlphabet[rng() % (sizeof kAlphabet - 1)]; break;
        case 1: s.insert(pos, 1, kAlphabet[rng() % (sizeof kAlphabet - 1)]); break;
        // The count may run past the end; std::string::erase stops at the last character.
        case 2: if (!s.empty()) s.erase(pos, 1 + rng() % 8); break;
        case 3: s.insert(pos, kSeeds[rng() % std::size(kSeeds)]); break;
        // Cuts the text off at pos, which leaves blocks, strings and functions unclosed. With pos
        // 0 the text becomes empty, and then only the two insert cases can refill it.
        case 4: s.resize(pos); break;
        case 5: if (!s.empty()) s[pos] = static_cast<char>(rng() & 0xff); break;
        }
    }
    return s;
}

// An unset or empty variable means 20000 rounds. The noise loop runs a tenth of the count, so
// values below 10 skip it.
int iterations() {
    const char* env = std::getenv("ORVANEUI_FUZZ_ITERATIONS");
    return env && *env ? std::atoi(env) : 20000;
}

TEST(CssFuzz, SeedsRoundTripWithoutLeaks) {
    // The hooks go in before the baseline is read, so that lexbor's blocks are counted from the
    // same starting point on both sides.
    mem::install_lexbor_hooks();
    const mem::Stats before = mem::stats();
    for (const char* seed : kSeeds) {
        std::string text = fuzz::run_css_input(reinterpret_cast<const std::uint8_t*>(seed), std::strlen(seed));
        EXPECT_FALSE(text.empty()) << seed;
    }
    // Compared with the baseline rather than with zero, since other code in the process may
    // already hold blocks.
    EXPECT_EQ(mem::stats().live_blocks, before.live_blocks);
}

TEST(CssFuzz, MutatedInputsNeitherCrashNorLeak) {
    mem::install_lexbor_hooks();
    // A fixed seed makes a failing input come up again on the next run with the same iteration
    // count and standard library.
    std::mt19937 rng(20261214);
    const mem::Stats before = mem::stats();
    const int n = iterations();
    for (int i = 0; i < n; ++i) {
        // Walks the eleven seeds in turn, so rounds 0, 11 and 22 all start from the first one.
        std::string input = mutate(kSeeds[i % std::size(kSeeds)], rng);
        // The returned text is ignored: a mutated input may well serialize to nothing, and only
        // crashes and leaks count here.
        fuzz::run_css_input(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    }
    // Pure noise, too.
    for (int i = 0; i < n / 10; ++i) {
        // The length is 0 to 511, so empty input is covered as well.
        std::string noise(rng() % 512, '\0');
        for (char& c : noise) c = static_cast<char>(rng());
        fuzz::run_css_input(reinterpret_cast<const std::uint8_t*>(noise.data()), noise.size());
    }
    EXPECT_EQ(mem::stats().live_blocks, before.live_blocks);
    // Bytes are compared too, which would reveal a kept block that had grown while the block count
    // stayed the same.
    EXPECT_EQ(mem::stats().live_bytes, before.live_bytes);
}

} // namespace
} // namespace orvaneui
