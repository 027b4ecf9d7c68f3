#include "loaded_document.hpp"

#include "css/computed_style.hpp"
#include "document/html_load.hpp"

#include <gtest/gtest.h>

namespace orvaneui {
namespace {

using detail::ComputedStyle;
using test::animated_of;
using test::block_index;
using test::computed_of;

TEST(HtmlLoad, InlineStyleAttributesReachTheCascade) {
    Document document;
    document.set_html(R"(<div id="a" style="width:33px;color:#102030"></div>)");
    EXPECT_EQ(computed_of(document, "a").width, 33);
    EXPECT_EQ(animated_of(document, "a").color, 0x102030ffu);
}

} // namespace
} // namespace orvaneui
