// The id table behind the View's lookups by node id.
#include "view_builder/id_table.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace orvaneui {
namespace {

// Ids that share their low bits, so probes run into each other's slots.
std::vector<StableId> crowded_ids(std::size_t count) {
    std::vector<StableId> ids;
    for (std::size_t i = 1; i <= count; ++i) ids.push_back(StableId(i) << 40);
    return ids;
}

TEST(IdTable, PutFindReplaceGrowAndClear) {
    detail::IdTable table;
    EXPECT_EQ(table.find(7), std::nullopt);
    const std::vector<StableId> ids = crowded_ids(1000); // grows from 16 slots many times
    for (std::size_t i = 0; i < ids.size(); ++i) table.put(ids[i], std::uint32_t(i));
    EXPECT_EQ(table.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) ASSERT_EQ(table.find(ids[i]), std::uint32_t(i)) << i;
    EXPECT_EQ(table.find(ids.back() + 1), std::nullopt);

    table.put(ids[10], 99); // replaces, adds nothing
    EXPECT_EQ(table.find(ids[10]), 99u);
    EXPECT_EQ(table.size(), ids.size());

    table.put(0, 5); // 0 marks a free slot: never held
    EXPECT_EQ(table.find(0), std::nullopt);
    EXPECT_EQ(table.size(), ids.size());

    table.clear();
    EXPECT_EQ(table.size(), 0u);
    for (StableId id : ids) ASSERT_EQ(table.find(id), std::nullopt);
    table.put(ids[3], 1);
    EXPECT_EQ(table.find(ids[3]), 1u);
    EXPECT_EQ(table.find(ids[4]), std::nullopt);
}

} // namespace
} // namespace orvaneui
