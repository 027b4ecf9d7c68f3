// A host's reload of a View-built page (the shell, the tree forgotten, a pass
// through the document's sink) keeps the scroll offsets of the elements that
// survive it, matched by id, though they only come back with the pass.
#include "orvaneui/document.hpp"
#include "orvaneui/view.hpp"
#include "support/dispatch_page.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvaneui {
namespace {

class ReloadScroll : public test::LaidOutDocument {
protected:
    // Two scroll boxes of 100 px over 40 rows of 20 px; `second` names the
    // second one (another key: an element that does not survive).
    void page(View& v) {
        for (const std::string& key : {std::string("first"), second}) {
            View::Scope box = v.element("div");
            box.attr("id", key).attr("style", "height:100px;width:200px;overflow:auto");
            for (int i = 0; i < 40; ++i) v.element_ref("div").attr("style", "height:20px");
        }
    }
    void pass() {
        view.begin(document.begin_view_mutations());
        page(view);
        view.end();
        document.end_view_mutations();
    }
    void reload() {
        view.begin(nullptr);
        page(view);
        view.end();
        document.set_html(view.to_html_shell());
        view.clear();
        pass();
    }
    void start() {
        document.set_resource_loader([](std::string_view) { return std::string(); });
        reload();
        document.layout(800, 600, nullptr);
    }
    void scroll(std::string_view id, int units) {
        const Rect r = rect(id);
        document.dispatch(test::wheel(r.x + 10, r.y + 10, float(-units)));
    }

    View view{ViewTheme::Plain};
    std::string second = "second";
};

TEST_F(ReloadScroll, AReloadKeepsTheOffsetsOfSurvivingElements) {
    start();
    scroll("first", 3);
    scroll("second", 5);
    const int first = block("first").scroll_y;
    ASSERT_GT(first, 0);
    ASSERT_GT(block("second").scroll_y, first);
    second = "other";
    reload();
    document.layout(800, 600, nullptr);
    EXPECT_EQ(block("first").scroll_y, first);
    EXPECT_EQ(block("other").scroll_y, 0) << "another element takes nothing";
    // Nothing is held past the layout that follows a reload: the old
    // element coming back later starts at the top.
    second = "second";
    pass();
    document.layout(800, 600, nullptr);
    EXPECT_EQ(block("second").scroll_y, 0);
    EXPECT_EQ(block("first").scroll_y, first);
}

TEST_F(ReloadScroll, TwoReloadsBeforeALayoutKeepTheOffsets) {
    start();
    scroll("second", 2);
    const int kept = block("second").scroll_y;
    ASSERT_GT(kept, 0);
    reload();
    reload();
    document.layout(800, 600, nullptr);
    EXPECT_EQ(block("second").scroll_y, kept);
}

} // namespace
} // namespace orvaneui
