// Drives the devtools executor through the bridge's real queues without a
// socket: commands go into the command queue, tools_pump answers them, and
// the reply bodies come back out of the response queue in order.
#pragma once

#include "devtools/bridge.hpp"
#include "devtools/queues.hpp"
#include "orvaneui/document.hpp"
#include "orvaneui/tools_pump.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

namespace orvaneui::test {

using NodeId = std::array<std::uint32_t, 3>;

inline detail::ToolsCommand tools_command(detail::ToolsCommandKind kind, std::int64_t id, NodeId nid = {},
                                          std::int32_t index = -1) {
    detail::ToolsCommand c;
    c.id = id;
    c.kind = kind;
    c.nid = nid;
    c.index = index;
    return c;
}

// Queues the commands, pumps once and returns the replies, in order, with
// the generation each was pushed with.
inline std::vector<std::pair<std::uint64_t, std::string>> pump_with_generations(
    Document& doc, const std::vector<detail::ToolsCommand>& commands) {
    detail::ToolsBridge& bridge = detail::tools_bridge();
    bridge.responses.discard();
    for (const detail::ToolsCommand& c : commands) EXPECT_TRUE(bridge.commands.try_push(c));
    tools_pump(doc);
    EXPECT_FALSE(detail::tools_has_pending_commands());
    std::deque<detail::ToolsResponseQueue::Entry> entries;
    bridge.responses.take(entries);
    return {entries.begin(), entries.end()};
}

inline std::vector<std::string> pump(Document& doc, const std::vector<detail::ToolsCommand>& commands) {
    std::vector<std::string> replies;
    for (auto& [generation, reply] : pump_with_generations(doc, commands)) replies.push_back(std::move(reply));
    return replies;
}

// The one reply to one command ("" and a failure when there is not exactly one).
inline std::string ask(Document& doc, const detail::ToolsCommand& command) {
    std::vector<std::string> replies = pump(doc, {command});
    EXPECT_EQ(replies.size(), 1u);
    return replies.size() == 1 ? replies[0] : std::string();
}

} // namespace orvaneui::test
