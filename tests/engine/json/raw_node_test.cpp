/*
 * Checks that a JSON object keeps its entries in the order they were first set: replacing a value
 * leaves the key where it was, and removing a key moves later ones down. Positions from IndexOf
 * are compared with values from At, so a lookup gone stale after a removal, a clear or a copy
 * shows as a wrong index or value. Lists get a short check of bounds and casts.
 */
#include "engine/json/raw_node.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "engine/base/errors.h"

namespace {

using engine::RawList;
using engine::RawNode;

TEST(RawNode, KeepsInsertionOrderAcrossTheIndexThreshold) {
    RawNode node;
    // Keys go in from k40 down to k1, so key number i lands at 40 - i: k7 is at 33, and at 32 once
    // k40 is removed.
    for (int i = 40; i > 0; --i) node.Set("k" + std::to_string(i), i);
    int expected = 40;
    for (const auto& [key, value] : node) EXPECT_EQ(value.AsInteger(), expected--);
    EXPECT_EQ(node.At("k7").AsInteger(), 7);
    node.Set("k7", 70);
    EXPECT_EQ(node.IndexOf("k7"), 33);
    EXPECT_TRUE(node.Remove("k40"));
    EXPECT_EQ(node.IndexOf("k7"), 32);
    EXPECT_EQ(node.At("k1").AsInteger(), 1);
    // Removes k1 to k34, which leaves k39 down to k35.
    for (int i = 1; i < 35; ++i) node.Remove("k" + std::to_string(i));
    EXPECT_EQ(node.Size(), 5u);
    EXPECT_EQ(node.begin()->first, "k39");
    EXPECT_TRUE(node.Contains("k35"));
}

TEST(RawNode, SettingAKeyViewedFromTheNodeItselfReplacesIt) {
    // The key views storage that growing the node would move.
    RawNode node;
    for (int i = 0; i < 16; ++i) node.Set("a_key_longer_than_a_short_string_" + std::to_string(i), i);
    node.Reserve(node.Size());
    node.Set(node.begin()->first, 100);
    node.Set(std::next(node.begin(), 9)->first, 109);
    EXPECT_EQ(node.Size(), 16u);
    EXPECT_EQ(node.begin()->second.AsInteger(), 100);
    EXPECT_EQ(node.At("a_key_longer_than_a_short_string_9").AsInteger(), 109);
    EXPECT_EQ(node.IndexOf("a_key_longer_than_a_short_string_15"), 15);
}

TEST(RawNode, ReservedRoomKeepsLookupsAndOrderThroughRemovals) {
    RawNode node;
    node.Reserve(100);
    for (const char* key : {"a", "b", "c"}) node.Set(key, key);
    EXPECT_TRUE(node.Remove("b"));
    EXPECT_EQ(node.IndexOf("c"), 1);
    EXPECT_EQ(node.Find("b"), nullptr);
    for (int i = 0; i < 60; ++i) node.Set("n" + std::to_string(i), i);
    EXPECT_TRUE(node.Remove("a"));
    EXPECT_EQ(node.IndexOf("c"), 0);
    for (int i = 0; i < 60; ++i) ASSERT_EQ(node.At("n" + std::to_string(i)).AsInteger(), i);
    node.Clear();
    EXPECT_FALSE(node.Contains("c"));
    // A position remembered from before Clear would put this key somewhere other than 0.
    node.Set("c", 1);
    EXPECT_EQ(node.IndexOf("c"), 0);
}

TEST(RawNode, AddRefusesARepeatedKeyAndAtRefusesAnAbsentOne) {
    RawNode node;
    node.Add("a", 1);
    EXPECT_THROW(node.Add("a", 2), engine::DuplicateKeyError);
    EXPECT_EQ(node.At("a").AsInteger(), 1);
    EXPECT_THROW(node.At("b"), engine::KeyNotFoundError);
}

TEST(RawNode, DeepCopyIsIndependent) {
    auto inner = RawList::Make({1, 2});
    auto node = RawNode::Make({{"list", inner}, {"x", "y"}});
    auto copy = node->DeepCopy();
    EXPECT_TRUE(engine::DeepEquals(node, copy));
    // The node shares this list rather than holding a copy, so the change shows through node but
    // must not reach the deep copy.
    inner->Add(3);
    EXPECT_FALSE(engine::DeepEquals(node, copy));
}

TEST(RawNode, DeepCopyOfALargeNodeLooksUpOnItsOwn) {
    auto node = RawNode::Make();
    for (int i = 0; i < 30; ++i) node->Set("k" + std::to_string(i), i);
    auto copy = node->DeepCopy();
    node->Remove("k0");
    node->Set("new", 1);
    EXPECT_EQ(copy->IndexOf("k0"), 0);
    EXPECT_EQ(copy->At("k29").AsInteger(), 29);
    EXPECT_FALSE(copy->Contains("new"));
    copy->Set("k5", 50);
    EXPECT_EQ(node->At("k5").AsInteger(), 5);
    EXPECT_EQ(copy->IndexOf("k5"), 5);
}

TEST(RawList, AccessIsBoundsChecked) {
    RawList list{1, "a"};
    EXPECT_THROW(list.At(2), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(list.At(-1), engine::ArgumentOutOfRangeError);
    // Index 1 is in range; the failure comes from reading a string as an integer.
    EXPECT_THROW(list.At(1).AsInteger(), engine::InvalidCastError);
}

}  // namespace
