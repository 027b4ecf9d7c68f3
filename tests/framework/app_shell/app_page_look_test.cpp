// An App shows an HTML page as a plain Document does: the page's own rules
// on body, tags and ids win over the stylesheet the App installs, with the
// Tavrin bundle and without it; and a page that sets no colours is readable.
#include "support/renderer_fixture.hpp"

#include "orvaneui/app.hpp"
#include "orvaneui/document.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace orvaneui::test {
namespace {

constexpr int kWidth = 320, kHeight = 200;

// Rules on body (padding, background, colour), on tags and on an id.
constexpr const char* kStyledPage = R"(<html><head><style>
body { padding: 24px; background: #203040; color: #f0e0d0; font-size: 14px; }
h1 { color: #ffcc00; font-size: 20px; margin: 0 0 8px 0; }
p { color: #80ff80; margin: 0; }
a { color: #ff8080; }
#box { width: 40px; height: 30px; background: #c03060; }
</style></head><body><h1 id="title">Title</h1><p id="line">Line <a id="link" href="#">link</a></p><div>Text</div>
<div id="box"></div></body></html>)";

constexpr const char* kElements[] = {"#title", "#line", "#link", "#box"};

App::Config config_with(bool bundle) {
    App::Config config;
    config.resource_loader = [](std::string_view) { return std::string(); };
    config.no_bundle_tavrin = !bundle;
    return config;
}

// WCAG contrast ratio of two opaque colours.
double luminance(Rgba c) {
    auto channel = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(Rgba a, Rgba b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class AppPageLook : public RendererGpuTest {
protected:
    std::vector<Rgba> render(Document& document) {
        TargetFramebuffer target(kWidth, kHeight);
        renderer.render_to(document, target.target());
        return target.read();
    }
    static Rgba at(const std::vector<Rgba>& px, int x, int y) { return px[std::size_t(y) * kWidth + std::size_t(x)]; }
};

TEST_F(AppPageLook, PageRulesApplyAsInAPlainDocument) {
    Document plain;
    plain.set_resource_loader([](std::string_view) { return std::string(); });
    plain.set_html(kStyledPage);
    const std::vector<Rgba> expected = render(plain);
    ASSERT_EQ(plain.find_element_rect("#box").x, 24);

    for (const bool bundle : {false, true}) {
        SCOPED_TRACE(bundle ? "with the Tavrin bundle" : "no_bundle_tavrin");
        App app(config_with(bundle));
        app.load_html(kStyledPage);
        const std::vector<Rgba> actual = render(app.document());
        for (const char* element : kElements) {
            const Rect want = plain.find_element_rect(element), got = app.document().find_element_rect(element);
            EXPECT_TRUE(got.x == want.x && got.y == want.y && got.w == want.w && got.h == want.h)
                << element << " at " << got.x << "," << got.y << " " << got.w << "x" << got.h << ", not "
                << want.x << "," << want.y << " " << want.w << "x" << want.h;
        }
        EXPECT_TRUE(near(at(actual, 4, 4), {0x20, 0x30, 0x40, 255})) << "body background " << at(actual, 4, 4);
        int differing = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) differing += near(actual[i], expected[i], 24) ? 0 : 1;
        EXPECT_EQ(differing, 0) << "pixels that differ from the plain Document's picture";
    }
}

// The pixel furthest from the page's background, the heading's text, is
// readable against it.
TEST_F(AppPageLook, PageWithoutColoursIsReadable) {
    struct Case {
        const char* name;
        const char* html;
        bool bundle;
        Rgba page; // the page's background
    };
    const Case cases[] = {
        {"run()'s page with the bundle", "<h1>Hello</h1>", true, {0xff, 0xff, 0xff, 255}},
        {"run()'s page without the bundle", "<h1>Hello</h1>", false, {0xff, 0xff, 0xff, 255}},
        // The bundle's own document: light text on its dark page.
        {"a Tavrin document", "<html><body class=\"tvr\"><h1>Hello</h1></body></html>", true, {0x1f, 0x22, 0x2a, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App app(config_with(c.bundle));
        app.load_html(c.html);
        const std::vector<Rgba> px = render(app.document());
        const Rgba page = at(px, kWidth - 4, kHeight - 4);
        EXPECT_TRUE(near(page, c.page)) << "page " << page;
        double best = 1;
        Rgba text = page;
        for (const Rgba& p : px)
            if (const double r = contrast(p, page); r > best) best = r, text = p;
        EXPECT_GE(best, 7.0) << "text " << text << " on " << page;
    }
}

} // namespace
} // namespace orvaneui::test
