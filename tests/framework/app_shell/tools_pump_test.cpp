// tools_pump over the bridge's queues: nothing to do, one reply per command in
// queue order under the command's generation, a failing command beside good
// ones; then over a real loopback connection, where a reply for a client that
// left while it was built reaches nobody.
#include "support/tools_queue.hpp"
#include "support/tools_test_support.hpp"

#include "orvaneui/document.hpp"

#include <gtest/gtest.h>

#include <string>

namespace orvaneui {
namespace {

using Kind = detail::ToolsCommandKind;

TEST(ToolsPump, WithNothingQueuedItLeavesTheQueuesAlone) {
    Document doc;
    detail::tools_bridge().responses.discard();
    ASSERT_FALSE(detail::tools_has_pending_commands());
    tools_pump(doc);
    std::deque<detail::ToolsResponseQueue::Entry> replies;
    detail::tools_bridge().responses.take(replies);
    EXPECT_TRUE(replies.empty());
}

TEST(ToolsPump, AnswersEachCommandInOrderWithItsGeneration) {
    Document doc;
    doc.set_html("<style>p{}</style><p>x</p>");
    std::vector<detail::ToolsCommand> commands = {
        test::tools_command(Kind::DomChildren, 1, {1, 1, 1}), // stale
        test::tools_command(Kind::Stylesheets, 2),
        test::tools_command(static_cast<Kind>(6), 3),
        test::tools_command(Kind::StylesheetText, -1, {}, 0), // a request without id
        test::tools_command(static_cast<Kind>(255), 5),
    };
    for (std::size_t i = 0; i < commands.size(); ++i) commands[i].generation = 40 + i;
    const auto replies = test::pump_with_generations(doc, commands);
    ASSERT_EQ(replies.size(), 5u);
    const std::pair<std::uint64_t, std::string> expected[] = {
        {40, "{\"id\":1,\"error\":{\"code\":-32010,\"message\":\"stale node\"}}"},
        {41, "{\"id\":2,\"result\":{\"sheets\":[{\"index\":0,\"origin\":\"style\",\"label\":\"<style> #1\",\"bytes\":3}]}}"},
        {42, "{\"id\":3,\"error\":{\"code\":-32601,\"message\":\"unknown method\"}}"},
        {43, "{\"id\":-1,\"result\":{\"index\":0,\"text\":\"p{}\"}}"},
        {44, "{\"id\":5,\"error\":{\"code\":-32601,\"message\":\"unknown method\"}}"},
    };
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(replies[i], expected[i]) << i;
}

class ToolsPumpOverSocket : public test::ToolsServerTest {
protected:
    // Waits for the client's request to be queued, pumps once and reads the
    // next message.
    std::optional<std::string> pump_and_read(test::ToolsClient& client) {
        EXPECT_TRUE(test::wait_until([] { return detail::tools_has_pending_commands(); }));
        tools_pump(doc);
        return client.read();
    }

    Document doc;
};

TEST_F(ToolsPumpOverSocket, TheConnectedViewerGetsItsReply) {
    doc.set_html("<p id=a>x</p>");
    auto client = authenticated_client();
    ASSERT_TRUE(client->send("{\"method\":\"dom.html\",\"id\":12,\"params\":{\"nid\":[0,0,0]}}"));
    EXPECT_EQ(pump_and_read(*client),
              "{\"id\":12,\"result\":{\"html\":\"<html><head></head><body><p id=\\\"a\\\">x</p></body></html>\"}}");
    ASSERT_TRUE(client->send("{\"method\":\"dom.children\",\"id\":13,\"params\":{\"nid\":[" +
                             std::to_string(doc.weak_handle_for_id("a").document_id) + ",1,1]}}"));
    EXPECT_EQ(pump_and_read(*client), "{\"id\":13,\"result\":{\"nodes\":[{\"nid\":[" +
                                             std::to_string(doc.weak_handle_for_id("a").document_id) +
                                             ",2,1],\"tag\":\"#text\",\"children\":0,\"text\":\"x\"}]}}");
}

TEST_F(ToolsPumpOverSocket, AReplyForAClientThatLeftMeanwhileIsDropped) {
    auto first = authenticated_client();
    // The first client leaves while its reply is being built: the loader runs
    // inside the pump.
    doc.set_html("<link rel=stylesheet href=slow.css>");
    doc.set_resource_loader([&](std::string_view) {
        const std::uint64_t before = detail::tools_bridge().generation.load();
        first->close();
        EXPECT_TRUE(test::wait_until([&] { return detail::tools_bridge().generation.load() != before; }));
        return std::string("secret{}");
    });
    ASSERT_TRUE(first->send("{\"method\":\"resource.stylesheet_text\",\"id\":1,\"params\":{\"index\":0}}"));
    ASSERT_TRUE(test::wait_until([] { return detail::tools_has_pending_commands(); }));
    tools_pump(doc);

    doc.set_resource_loader(nullptr);
    auto second = authenticated_client();
    ASSERT_TRUE(second->send("{\"method\":\"resource.stylesheets\",\"id\":2}"));
    EXPECT_EQ(pump_and_read(*second),
              "{\"id\":2,\"result\":{\"sheets\":[{\"index\":0,\"origin\":\"link\",\"label\":\"slow.css\",\"bytes\":-1}]}}");
    EXPECT_FALSE(second->read(100).has_value()) << "nothing of the first client's reply";
}

} // namespace
} // namespace orvaneui
