#include "engine/json/raw_node.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/errors.h"

namespace {

using engine::RawList;
using engine::RawNode;

TEST(RawNode, KeepsInsertionOrderAcrossTheIndexThreshold) {
    RawNode node;
    for (int i = 40; i > 0; --i) node.Set("k" + std::to_string(i), i);
    int expected = 40;
    for (const auto& [key, value] : node) EXPECT_EQ(value.AsInteger(), expected--);
    EXPECT_EQ(node.At("k7").AsInteger(), 7);
    node.Set("k7", 70);
    EXPECT_EQ(node.IndexOf("k7"), 33);
    EXPECT_TRUE(node.Remove("k40"));
    EXPECT_EQ(node.IndexOf("k7"), 32);
    EXPECT_EQ(node.At("k1").AsInteger(), 1);
    for (int i = 1; i < 35; ++i) node.Remove("k" + std::to_string(i));
    EXPECT_EQ(node.Size(), 5u);
    EXPECT_EQ(node.begin()->first, "k39");
    EXPECT_TRUE(node.Contains("k35"));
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
    inner->Add(3);
    EXPECT_FALSE(engine::DeepEquals(node, copy));
}

TEST(RawList, AccessIsBoundsChecked) {
    RawList list{1, "a"};
    EXPECT_THROW(list.At(2), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(list.At(-1), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(list.At(1).AsInteger(), engine::InvalidCastError);
}

}  // namespace
