// transform and transform-origin, parsed by lexbor's declaration parser
// through the property table, and printed back by the rows' serializers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/css_parse_fixture.hpp"

namespace {

using namespace orvaneui::test::css_expect;
using orvaneui::test::CssDeclaration;
using orvaneui::test::CssParse;

using Transform = lxb_css_property_transform_t;
using Function = lxb_css_property_transform_function_t;
using Origin = lxb_css_property_transform_origin_t;

void ExpectTranslate(const Function& fn, std::uint32_t kind, const LengthPercentage& x,
                     const LengthPercentage& y) {
    EXPECT_EQ(fn.kind, kind);
    EXPECT_TRUE(Same(fn.x, x));
    EXPECT_TRUE(Same(fn.y, y));
}

void ExpectScale(const Function& fn, std::uint32_t kind, double sx, double sy) {
    EXPECT_EQ(fn.kind, kind);
    EXPECT_EQ(fn.numbers[0].num, sx);
    EXPECT_EQ(fn.numbers[1].num, sy);
}

void ExpectRotate(const Function& fn, std::uint32_t kind, double num, unsigned unit) {
    EXPECT_EQ(fn.kind, kind);
    EXPECT_EQ(fn.angle.num, num);
    EXPECT_EQ(static_cast<unsigned>(fn.angle.unit), unit);
}

// The whole record, as the style engine reads it.
const Transform& parsed(CssParse& css, const char* text) {
    static const Transform empty{};
    const CssDeclaration d = css.declaration(text);
    EXPECT_EQ(d.type, ORV_CSS_PROPERTY_TRANSFORM) << text;
    if (d.type != ORV_CSS_PROPERTY_TRANSFORM) return empty;
    return d.as<Transform>();
}

TEST(TransformValue, Accepted) {
    const auto one = [](auto check) {
        return [check](const Transform& t) {
            EXPECT_EQ(t.type, 1u);
            ASSERT_EQ(t.count, 1);
            check(t.functions[0]);
        };
    };
    ExpectAccepted<Transform>(
        ORV_CSS_PROPERTY_TRANSFORM,
        {
            {"transform: translate(10px)", one([](const Function& f) {
                 ExpectTranslate(f, ORV_CSS_TRANSFORM_TRANSLATE, length(10), zero());
             })},
            {"transform: translate(10px, 50%)", one([](const Function& f) {
                 ExpectTranslate(f, ORV_CSS_TRANSFORM_TRANSLATE, length(10), percent(50));
             })},
            {"transform: translate( 10px 50% )", one([](const Function& f) {
                 ExpectTranslate(f, ORV_CSS_TRANSFORM_TRANSLATE, length(10), percent(50));
             })},
            {"transform: translate(0, -2em)", one([](const Function& f) {
                 ExpectTranslate(f, ORV_CSS_TRANSFORM_TRANSLATE, zero(), length(-2, LXB_CSS_UNIT_EM));
             })},
            {"transform: translateX(5%)", one([](const Function& f) {
                 ExpectTranslate(f, ORV_CSS_TRANSFORM_TRANSLATEX, percent(5), zero());
             })},
            {"transform: TRANSLATEY(3px)", one([](const Function& f) {
                 ExpectTranslate(f, ORV_CSS_TRANSFORM_TRANSLATEY, zero(), length(3));
             })},
            {"transform: scale(2)",
             one([](const Function& f) { ExpectScale(f, ORV_CSS_TRANSFORM_SCALE, 2, 2); })},
            {"transform: scale(2, 3)",
             one([](const Function& f) { ExpectScale(f, ORV_CSS_TRANSFORM_SCALE, 2, 3); })},
            {"transform: scale(2 -0.5)",
             one([](const Function& f) { ExpectScale(f, ORV_CSS_TRANSFORM_SCALE, 2, -0.5); })},
            {"transform: scalex(2)",
             one([](const Function& f) { ExpectScale(f, ORV_CSS_TRANSFORM_SCALEX, 2, 1); })},
            {"transform: scaleY(3)",
             one([](const Function& f) { ExpectScale(f, ORV_CSS_TRANSFORM_SCALEY, 1, 3); })},
            {"transform: rotate(45deg)", one([](const Function& f) {
                 ExpectRotate(f, ORV_CSS_TRANSFORM_ROTATE, 45, LXB_CSS_UNIT_DEG);
             })},
            {"transform: rotate(0.5turn)", one([](const Function& f) {
                 ExpectRotate(f, ORV_CSS_TRANSFORM_ROTATE, 0.5, LXB_CSS_UNIT_TURN);
                 EXPECT_TRUE(f.angle.is_float);
             })},
            {"transform: rotateX(-1rad)", one([](const Function& f) {
                 ExpectRotate(f, ORV_CSS_TRANSFORM_ROTATEX, -1, LXB_CSS_UNIT_RAD);
             })},
            {"transform: rotatey(100grad)", one([](const Function& f) {
                 ExpectRotate(f, ORV_CSS_TRANSFORM_ROTATEY, 100, LXB_CSS_UNIT_GRAD);
             })},
            {"transform: rotatez(0deg)", one([](const Function& f) {
                 ExpectRotate(f, ORV_CSS_TRANSFORM_ROTATEZ, 0, LXB_CSS_UNIT_DEG);
             })},
            {"transform: matrix(1 0 0 1 10 20)", one([](const Function& f) {
                 EXPECT_EQ(f.kind, ORV_CSS_TRANSFORM_MATRIX);
                 const double want[] = {1, 0, 0, 1, 10, 20};
                 for (int i = 0; i < 6; ++i) EXPECT_EQ(f.numbers[i].num, want[i]) << i;
             })},
            {"transform: none",
             [](const Transform& t) {
                 EXPECT_EQ(t.type, 0u);
                 EXPECT_EQ(t.count, 0);
             }},
            {"transform: inherit",
             [](const Transform& t) {
                 EXPECT_EQ(t.type, 0u);
                 EXPECT_EQ(t.count, 0);
             }},
            {"transform: translate(1px)scale(2) rotate(1deg)",
             [](const Transform& t) {
                 EXPECT_EQ(t.type, 1u);
                 ASSERT_EQ(t.count, 3);
                 ExpectTranslate(t.functions[0], ORV_CSS_TRANSFORM_TRANSLATE, length(1), zero());
                 ExpectScale(t.functions[1], ORV_CSS_TRANSFORM_SCALE, 2, 2);
                 ExpectRotate(t.functions[2], ORV_CSS_TRANSFORM_ROTATE, 1, LXB_CSS_UNIT_DEG);
             }},
        });
}

TEST(TransformValue, CommaFormsGiveTheSameRecord) {
    const std::pair<const char*, const char*> pairs[] = {
        {"transform: matrix(1 0 0 1 10 20)", "transform: matrix(1, 0, 0, 1, 10, 20)"},
        {"transform: matrix(1 0 0 1 10 20)", "transform: matrix(1,0 0,1 10, 20)"},
        {"transform: translate(10px, 50%)", "transform: translate(10px 50%)"},
        {"transform: scale(2, 3)", "transform: scale(2 3)"},
    };
    for (const auto& [a, b] : pairs) {
        SCOPED_TRACE(b);
        CssParse css;
        const Transform& first = parsed(css, a);
        const Transform& second = parsed(css, b);
        ASSERT_EQ(first.count, 1);
        ASSERT_EQ(second.count, 1);
        EXPECT_EQ(std::memcmp(&first.functions[0], &second.functions[0], sizeof(Function)), 0);
    }
}

TEST(TransformValue, EightFunctionsAtMost) {
    std::string eight = "transform:";
    for (int i = 0; i < 8; ++i) eight += " translatex(" + std::to_string(i) + "px)";
    CssParse css;
    const Transform& t = parsed(css, eight.c_str());
    ASSERT_EQ(t.count, 8);
    for (int i = 0; i < 8; ++i) {
        ExpectTranslate(t.functions[i], ORV_CSS_TRANSFORM_TRANSLATEX, length(i), zero());
    }
    const std::string nine = eight + " scale(2)";
    ExpectRejected(ORV_CSS_PROPERTY_TRANSFORM, {nine.c_str()});
}

TEST(TransformValue, Rejected) {
    ExpectRejected(ORV_CSS_PROPERTY_TRANSFORM,
                   {
                       "transform: translate(5)",
                       "transform: translate(1px, 2px, 3px)",
                       "transform: translate(1px,)",
                       "transform: translate()",
                       "transform: translate(1deg)",
                       "transform: translatex(1px 2px)",
                       "transform: scale(50%)",
                       "transform: scale(2px)",
                       "transform: scale(1, 2, 3)",
                       "transform: scalex(1, 2)",
                       "transform: rotate(0)",
                       "transform: rotate(45)",
                       "transform: rotate(1px)",
                       "transform: rotate(1deg 2deg)",
                       "transform: matrix(1 2 3 4 5)",
                       "transform: matrix(1 2 3 4 5 6 7)",
                       "transform: matrix(1,, 2 3 4 5 6)",
                       "transform: skew(10deg)",
                       "transform: translate3d(1px, 2px, 3px)",
                       "transform: rotate3d(1, 1, 1, 1deg)",
                       "transform: foo",
                       "transform: 1px",
                       "transform: translate(1px) red",
                       "transform: none translate(1px)",
                       "transform: none none",
                       "transform: translate(1px), scale(2)",
                       "transform: translate(1px",
                   });
}

TEST(TransformValue, FailureInsideAFunctionLeavesTheNextDeclarationIntact) {
    CssParse css;
    auto decls = css.declarations(
        "transform: translate(1px, 2px, 3px) scale(2); row-gap: 1px; "
        "transform: rotate(0); transform-origin: center top; column-gap: 2px");
    ASSERT_EQ(decls.size(), 5u);
    EXPECT_EQ(decls[0].type, ORV_CSS_PROPERTY__UNDEF);
    ASSERT_EQ(decls[1].type, ORV_CSS_PROPERTY_ROW_GAP);
    EXPECT_TRUE(Same(decls[1].as<LengthPercentage>(), length(1)));
    EXPECT_EQ(decls[2].type, ORV_CSS_PROPERTY__UNDEF);
    EXPECT_EQ(decls[3].type, ORV_CSS_PROPERTY__UNDEF);
    ASSERT_EQ(decls[4].type, ORV_CSS_PROPERTY_COLUMN_GAP);
    EXPECT_TRUE(Same(decls[4].as<LengthPercentage>(), length(2)));
}

TEST(TransformValue, InsideStyleRules) {
    CssParse css;
    auto decls = css.stylesheet(
        "a { transform: scale(2) rotate(90deg) !important; transform-origin: right }"
        "b { transform: matrix(1, 0, 0, 1, 0, 0) }");
    ASSERT_EQ(decls.size(), 3u);
    ASSERT_EQ(decls[0].type, ORV_CSS_PROPERTY_TRANSFORM);
    EXPECT_TRUE(decls[0].important);
    EXPECT_EQ(decls[0].as<Transform>().count, 2);
    ASSERT_EQ(decls[1].type, ORV_CSS_PROPERTY_TRANSFORM_ORIGIN);
    EXPECT_TRUE(Same(decls[1].as<Origin>().x, percent(100)));
    ASSERT_EQ(decls[2].type, ORV_CSS_PROPERTY_TRANSFORM);
    EXPECT_EQ(decls[2].as<Transform>().functions[0].kind, ORV_CSS_TRANSFORM_MATRIX);
}

TEST(TransformValue, Printed) {
    ExpectPrinted({
        {"transform: translate(1px)", "transform-list"},
        {"transform: matrix(1, 0, 0, 1, 10, 20) rotate(1deg)", "transform-list"},
        {"transform: none", "none"},
        {"transform: unset", "none"},
    });
}

TEST(TransformOriginValue, Accepted) {
    const auto expect = [](LengthPercentage x, LengthPercentage y) {
        return [x, y](const Origin& o) {
            EXPECT_TRUE(Same(o.x, x));
            EXPECT_TRUE(Same(o.y, y));
        };
    };
    ExpectAccepted<Origin>(ORV_CSS_PROPERTY_TRANSFORM_ORIGIN,
                           {
                               {"transform-origin: left top", expect(percent(0), percent(0))},
                               {"transform-origin: top left", expect(percent(0), percent(0))},
                               {"transform-origin: 0% 0%", expect(percent(0), percent(0))},
                               {"transform-origin: left center", expect(percent(0), percent(50))},
                               {"transform-origin: top center", expect(percent(50), percent(0))},
                               {"transform-origin: right bottom", expect(percent(100), percent(100))},
                               {"transform-origin: left 10px", expect(percent(0), length(10))},
                               {"transform-origin: 10px", expect(length(10), percent(50))},
                               {"transform-origin: 10px top", expect(length(10), percent(0))},
                               {"transform-origin: 0 -2em", expect(zero(), length(-2, LXB_CSS_UNIT_EM))},
                               {"transform-origin: center", expect(percent(50), percent(50))},
                               {"transform-origin: bottom", expect(percent(50), percent(100))},
                               {"transform-origin: RIGHT", expect(percent(100), percent(50))},
                               {"transform-origin: inherit", expect(percent(50), percent(50))},
                           });
}

TEST(TransformOriginValue, Rejected) {
    ExpectRejected(ORV_CSS_PROPERTY_TRANSFORM_ORIGIN,
                   {
                       "transform-origin: center top",
                       "transform-origin: center center",
                       "transform-origin: center left", // a leading center gives both axes
                       "transform-origin: center bottom",
                       "transform-origin: center 10px",
                       "transform-origin: top 10px",
                       "transform-origin: 10px 20% 5px",
                       "transform-origin: left right",
                       "transform-origin: top bottom",
                       "transform-origin: 10px left",
                       "transform-origin: 5",
                       "transform-origin: 10deg",
                       "transform-origin: middle",
                       "transform-origin: inherit left",
                       "transform-origin: left inherit",
                       "transform-origin: left, top",
                   });
}

TEST(TransformOriginValue, Printed) {
    ExpectPrinted({
        {"transform-origin: left top", "0% 0%"},
        {"transform-origin: 10px", "10px 50%"},
        {"transform-origin: right 2.5em", "100% 2.5em"},
        {"transform-origin: inherit", "50% 50%"},
    });
}

} // namespace
