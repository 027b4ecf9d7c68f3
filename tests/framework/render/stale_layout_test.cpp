// Public calls that lay a document out without the renderer's painter (an
// element lookup, a dispatch without a painter) never leave the next frame
// painting that layout: the frame lays out again with its painter. A widget
// value set on a text input lays the document out again as typing does.
#include "document/block_rects.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/event.hpp"
#include "orvaneui/renderer.hpp"

#include "support/document_probe.hpp"
#include "support/renderer_fixture.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace orvaneui::test {
namespace {

constexpr const char* kPage = R"(<style>body{margin:0} button{padding:4px 12px;font-size:14px}</style>
<div id=row style='display:flex;gap:8px'><button id=b>Save</button><input id=i data-orv-name=field></div>
<ul id=list><li>one</li><li>two</li></ul>)";

class StaleLayout : public RendererGpuTest {
protected:
    void SetUp() override {
        RendererGpuTest::SetUp();
        if (HasFatalFailure()) return;
        document.set_html(kPage);
    }
    void frame() {
        FrameTarget t;
        t.width = kFramebufferWidth;
        t.height = kFramebufferHeight;
        renderer.render_to(document, t);
    }
    Rect block_rect(std::string_view id) {
        for (const auto& b : probe::blocks(document))
            if (b.id == id) return detail::block_rect(*probe::record_of(document), b);
        ADD_FAILURE() << "no block " << id;
        return {};
    }

    Document document;
};

TEST_F(StaleLayout, PainterlessLayoutsAreLaidOutAgainBeforeTheyArePainted) {
    struct Case {
        const char* what;
        std::function<void(Document&)> call;
    };
    const Case cases[] = {
        {"element lookup", [](Document& d) { d.find_element_rect("#b"); }},
        {"dispatch without a painter",
         [](Document& d) {
             Event e;
             e.type = EventType::MouseMove;
             e.pos = {200, 200};
             d.dispatch(e);
         }},
    };
    frame();
    const Rect button = block_rect("b");
    const Rect list = block_rect("list");
    for (const Case& c : cases) {
        // Something that asks for a layout, then the call that does one.
        ASSERT_TRUE(document.set_attribute_by_id("list", "title", c.what));
        ASSERT_TRUE(document.set_attribute_by_id("list", "style", "margin-top:5px"));
        c.call(document);
        frame();
        EXPECT_EQ(block_rect("b").h, button.h) << c.what;
        EXPECT_EQ(block_rect("list").h, list.h) << c.what;
        ASSERT_TRUE(document.set_attribute_by_id("list", "style", ""));
        frame();
    }
}

TEST_F(StaleLayout, WidgetValueOnATextInputLaysOutAgain) {
    frame();
    const Rect empty = block_rect("i");
    ASSERT_TRUE(document.set_widget_value("field", "typed text"));
    frame();
    EXPECT_GT(block_rect("i").w, empty.w) << "an input with a value takes its twenty characters";
    EXPECT_EQ(block_rect("i").h, empty.h);
}

} // namespace
} // namespace orvaneui::test
