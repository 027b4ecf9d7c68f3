// The road a change takes, read back from the "[attr]" lines. The lines only
// print above time thresholds, so the changed element carries a subtree large
// enough that a subtree restyle or a rematch always crosses them, while a
// block-local restyle never prints a subtree line at all.
#include "support/loaded_document.hpp"

#include "support/child_process.hpp"
#include "document/live_mutation.hpp"
#include "support/document_probe.hpp"

#include <gtest/gtest.h>

#include <clocale>

#include <fstream>
#include <regex>
#include <string>

namespace orvaneui {
namespace {

std::string big_page() {
    std::string html = "<style>.dark span{color:red}</style><div id=pad>p</div><div id=big>";
    for (int i = 0; i < 20000; ++i) html += "<span>x</span>";
    return html + "</div>";
}

struct Step {
    const char* label;
    const char* op; // "set" or "remove"
    const char* name;
    const char* value;
};

// Every step runs on the same loaded page, in order.
constexpr Step kSteps[] = {
    {"unreferenced", "set", "title", "t"},
    {"selector", "set", "class", "dark"},
    {"selector-remove", "remove", "class", ""},
    {"style-local", "set", "style", "width:5px"},
    {"style-inherited", "set", "style", "color:blue"},
};

TEST(MutationTrace, TheRoadIsReadFromTheAttrLines) {
    const std::string dir = test::copy_shared_dir();
    ASSERT_FALSE(dir.empty());
    const std::string locpath = test::comma_locale_dir();
    ASSERT_FALSE(locpath.empty()) << "localedef could not build de_DE";
    const int rc = test::run_in_fresh_copy(dir, [&] {
        setenv("ORVANEUI_MENU_TRACE", "", 1);
        // A decimal comma in the C locale must not reach the lines.
        setenv("LOCPATH", locpath.c_str(), 1);
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) return 9;
        Document document;
        document.set_html(big_page());
        lxb_dom_element_t* big = test::by_id_in(document, "big");
        if (big == nullptr) return 2;
        std::ofstream(dir + "/index") << test::block_index(document, "big");
        for (const Step& step : kSteps) {
            test::StderrCapture capture;
            const bool done = std::string_view(step.op) == "set"
                                  ? detail::set_attribute_on_element(*probe::record_of(document), big, step.name, step.value)
                                  : detail::remove_attribute_on_element(*probe::record_of(document), big, step.name);
            // The write waits for the next read, whose settle traces its road.
            (void)document.content_size();
            std::ofstream(dir + "/" + step.label) << (done ? "" : "refused\n") << capture.text();
        }
        return 0;
    });
    ASSERT_EQ(rc, 0);

    auto trace = [&](const char* label) { return test::read_file(dir + "/" + label); };
    auto has = [](const std::string& text, const std::string& pattern) {
        return std::regex_search(text, std::regex(pattern));
    };
    const std::string ms = R"(\d+\.\d\d)";
    const std::string big_index = trace("index");

    const std::string unreferenced = trace("unreferenced");
    EXPECT_TRUE(has(unreferenced, R"((^|\n)\[attr\]   set 'title' TAIL restyle_subtree\()" + big_index + R"(\)=)" + ms +
                                      " ms\n"))
        << unreferenced;
    EXPECT_TRUE(has(unreferenced, R"(\[attr\] set 'title' took )" + ms + " ms\n")) << unreferenced;
    EXPECT_FALSE(has(unreferenced, "root=")) << unreferenced;

    const std::string selector = trace("selector");
    EXPECT_TRUE(has(selector, R"((^|\n)\[attr\]   set 'class' root=)" + big_index + " rematch=" + ms + " clear=" + ms +
                                  " restyle=" + ms + " reveal=" + ms + "\n"))
        << selector;
    EXPECT_FALSE(has(selector, "TAIL")) << selector;

    const std::string removed = trace("selector-remove");
    EXPECT_TRUE(has(removed, R"((^|\n)\[attr\]   remove 'class' root=)" + big_index + " rematch=" + ms + " restyle=" + ms +
                                 " reveal=" + ms + "\n"))
        << removed;
    EXPECT_TRUE(has(removed, R"(\[attr\] remove 'class' took )" + ms + " ms\n")) << removed;

    // A box-only declaration restyles the one block; an inherited one the subtree.
    const std::string local = trace("style-local");
    EXPECT_FALSE(has(local, "refused")) << local;
    EXPECT_FALSE(has(local, "restyle_subtree|root=")) << local;
    const std::string inherited = trace("style-inherited");
    EXPECT_TRUE(has(inherited, R"(\[attr\]   set 'style' TAIL restyle_subtree\()" + big_index + R"(\)=)")) << inherited;
}

} // namespace
} // namespace orvaneui
