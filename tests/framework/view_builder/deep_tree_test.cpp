// A View 10,000 levels deep, on a thread whose stack is far too small for
// any walk that recurses per level: build, diff, flush, lookups, replay,
// unregistering and destruction must all iterate.
#include "support/view_nodes.hpp"

#include "view_builder/replay_view_node.hpp"
#include "support/recording_view_sink.hpp"

#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>
#include <string>

namespace orvaneui {
namespace {

constexpr int kDepth = 10000;

// Runs `body` on a thread with a 512 KiB stack; 10,000 levels of recursion
// would need far more than that even without sanitizers.
void on_small_stack(const std::function<void()>& body) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 512 * 1024);
    pthread_t thread;
    auto run = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&body)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
}

void chain(View& v, bool mark_deepest) {
    for (int i = 0; i < kDepth; ++i) {
        WidgetNode& n = v.open_node(WidgetKind::Container, "div", "", i == kDepth - 1 ? "deepest" : "", {}, true);
        if (mark_deepest && i == kDepth - 1) v.set_attr(n, "title", "deep");
    }
    v.close_to(1);
}

TEST(DeepTree, TenThousandLevelsBuildDiffAndDieWithoutRecursion) {
    on_small_stack([] {
        test::CountingViewSink counting;
        auto view = std::make_unique<View>(ViewTheme::Plain);
        view->begin(&counting);
        chain(*view, false);
        view->end();
        EXPECT_EQ(counting.count, std::uint64_t(kDepth) + 1); // creations and one name

        counting.count = 0;
        view->begin(&counting);
        chain(*view, false);
        view->end();
        EXPECT_EQ(counting.count, 0u);

        view->begin(&counting);
        chain(*view, true); // one attribute deep down: a flush over the whole tree
        view->end();
        EXPECT_EQ(counting.count, 1u);

        const WidgetRef deepest = view->find_widget("deepest");
        ASSERT_TRUE(deepest);
        EXPECT_EQ(deepest.attr_value("title"), "deep");
        EXPECT_NE(view->find_remote(deepest.node()->dom_id), nullptr);

        counting.count = 0;
        detail::replay_view_node(counting, view->root().children.at(0), nullptr, 0);
        EXPECT_EQ(counting.count, std::uint64_t(kDepth));

        test::RecordingViewSink recording;
        view->begin(&recording); // nothing declared: the whole chain goes
        view->end();
        ASSERT_EQ(recording.calls.size(), 1u);
        EXPECT_FALSE(view->find_widget("deepest"));

        view->begin(nullptr);
        chain(*view, false);
        view->end();
        view.reset(); // destroys a 10,000-level tree
    });
}

TEST(DeepTree, TenThousandLevelsWriteAsHtmlWithoutRecursion) {
    on_small_stack([] {
        View view(ViewTheme::Plain);
        view.begin(nullptr);
        chain(view, true);
        view.end();
        const std::string html = view.to_html_fragment();
        EXPECT_EQ(html.size(), std::size_t(kDepth) * std::string_view("<div></div>").size() +
                                   std::string_view(" data-orv-name=\"deepest\" title=\"deep\"").size());
        EXPECT_EQ(html.find("<div data-orv-name=\"deepest\" title=\"deep\"></div></div>"),
                  std::size_t(kDepth - 1) * std::string_view("<div>").size());
    });
}

} // namespace
} // namespace orvaneui
