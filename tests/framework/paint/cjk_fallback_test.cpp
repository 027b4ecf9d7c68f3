// CJK fallback: the locale rule (LC_ALL, else LANG) ordering the Noto Sans CJK
// faces, and the one-time set-up on a real context. Each case runs in a child
// process with its own environment.
#include "paint/font_registry.hpp"
#include "paint/nanovg_text.hpp"
#include "paint/system_font_table.hpp"

#include "support/child_process.hpp"
#include "support/null_nanovg.hpp"

#include <orvaneui/embedded_font.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace orvaneui::detail {
namespace {

// Sets (or, for null, unsets) a variable in the child.
void put_env(const char* name, const char* value) {
    if (value) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

TEST(CjkFallback, LocaleOrdersTheFaces) {
    // Noto Sans CJK collection indices: 0 JP, 1 KR, 2 SC, 3 TC, 4 HK.
    struct Case {
        const char* lc_all;
        const char* lang;
        std::vector<int> order;
    } cases[] = {
        {nullptr, "ko_KR.UTF-8", {1, 2, 3, 4, 0}},
        {"", "ko_KR.UTF-8", {1, 2, 3, 4, 0}},          // empty LC_ALL falls through to LANG
        {"ja_JP.UTF-8", "ko_KR.UTF-8", {0, 2, 3, 4, 1}}, // LC_ALL wins
        {nullptr, "zh_CN.UTF-8", {2, 3, 4, 0, 1}},
        {nullptr, "zh_TW.UTF-8", {3, 2, 4, 0, 1}},
        {nullptr, "zh_HK.UTF-8", {4, 2, 3, 0, 1}},
        {nullptr, "KO_KR", {2, 3, 4, 0, 1}}, // prefixes are case-sensitive
        {nullptr, nullptr, {2, 3, 4, 0, 1}},
    };
    for (const Case& c : cases) {
        const int status = test::run_in_child([&] {
            put_env("LC_ALL", c.lc_all);
            put_env("LANG", c.lang);
            std::vector<int> got;
            for (const CjkFaceRow& row : cjk_rows_in_order(cjk_locale_class(cjk_locale_from_env()))) {
                got.push_back(row.face_index);
            }
            return got == c.order ? 0 : 1;
        });
        EXPECT_EQ(status, 0) << (c.lc_all ? c.lc_all : "(unset)") << " / " << (c.lang ? c.lang : "(unset)");
    }
}

// The whole set-up in a Korean locale: nothing for Latin text, once at the
// first Hangul, KR first, every earlier face and every later CSS face falls
// back to the CJK faces.
TEST(CjkFallback, SetUpOnceAndAttachedToEveryFace) {
    const int status = test::run_in_child([] {
        setenv("LC_ALL", "", 1);
        setenv("LANG", "ko_KR.UTF-8", 1);
        test::NullNanoVG vg;
        register_default_font(vg.get());
        FontRegistry fonts(vg.get());
        const std::uint32_t sans = fonts.resolve_font("sans", 16, 400, false);
        if (measure_text(fonts, sans, "Latin and Кириллица") <= 0 || fonts.cjk_fallback_done()) return 1;
        // Roboto has neither Hangul nor Han: the widths come from the fallback
        // face (Hangul 0.92 em, Han 1 em in Noto Sans CJK).
        if (measure_text(fonts, sans, "\xED\x95\x9C") != 15) return 2; // U+D55C
        if (!fonts.cjk_fallback_done() || fonts.cjk_fallback_faces().size() != 5) return 3;
        if (nvgFindFont(vg.get(), "__orv_cjk_0") != fonts.cjk_fallback_faces()[0]) return 4;
        const std::uint32_t mono = fonts.resolve_font("monospace", 20, 400, false);
        if (measure_text(fonts, mono, "\xE6\xBC\xA2") != 20) return 5; // an alias face falls back too
        // A face registered later gets the fallbacks at registration.
        if (!fonts.register_font_face("Late", 400, false, embedded_font_data(false))) return 6;
        const std::uint32_t late = fonts.resolve_font("Late", 16, 400, false);
        if (measure_text(fonts, late, "\xE6\xBC\xA2") != 16) return 7;
        // Never set up twice.
        fonts.ensure_cjk_fallback_fonts("\xE6\xBC\xA2");
        if (fonts.cjk_fallback_faces().size() != 5 || nvgFindFont(vg.get(), "__orv_cjk_5") >= 0) return 8;
        return 0;
    });
    EXPECT_EQ(status, 0);
}

} // namespace
} // namespace orvaneui::detail
