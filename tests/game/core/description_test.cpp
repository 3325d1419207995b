/*
 * Checks small building blocks of the content model: typed descriptions, views, indexed items, the
 * joining of two sequences, and texts built through the factory. Most tests parse a short JSON
 * node and compare both the values given and the defaults for absent keys.
 */
#include "game/core/description.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "engine/json/json.h"
#include "game/core/content_view.h"
#include "game/core/indexed_item.h"
#include "game/core/merge_enumerable.h"
#include "game/core/text.h"

namespace {

using namespace game;
using engine::Json;

TEST(TypedDescription, TypeDefaultsToEmpty) {
    EXPECT_EQ(TypedDescription("id", RawNode::Make()).Type(), "");
    EXPECT_EQ(TypedDescription("id", Json::ParseNode(R"({"type":"tick"})")).Type(), "tick");
}

TEST(ContentViews, DefaultsAndFailures) {
    const auto views = ContentViews(Json::ParseNode(
        R"({"b":{"prefab":"P","sprite":"S","sound":"snd","alpha":0.5,"params":{"k":1}},"a":{}})"));
    ASSERT_EQ(views.Size(), 2u);
    // "b" comes first in the JSON, so iteration keeps the document's order and does not sort by
    // id.
    EXPECT_EQ(views.begin()->first, "b");
    const auto& full = views.At("b");
    EXPECT_EQ(full.Prefab(), "P");
    EXPECT_EQ(full.Sound(), "snd");
    EXPECT_EQ(full.Alpha(), 0.5f);
    EXPECT_EQ(GetInt(full.ParamsNode(), "k", 0), 1);
    const auto& empty = views.At("a");
    EXPECT_EQ(empty.Alpha(), 1.0f);
    EXPECT_EQ(empty.Sprite(), "");
    // Absent params give an empty node, not null, so a caller can read keys from it directly.
    ASSERT_NE(empty.ParamsNode(), nullptr);
    EXPECT_TRUE(empty.ParamsNode()->Empty());
    // One entry that is not an object fails the whole set, even after a good one.
    EXPECT_THROW(ContentViews(Json::ParseNode(R"({"a":{},"b":"x"})")), engine::InvalidCastError);
}

TEST(IndexedItem, FromNodeOrTexts) {
    const IndexedItem fromNode(Json::ParseNode(R"({"id":"wall","index":"3"})"));
    EXPECT_EQ(fromNode.Id(), "wall");
    // The index stays text, not a number.
    EXPECT_EQ(fromNode.Index(), "3");
    EXPECT_EQ(IndexedItem(RawNode::Make()).Index(), "");
}

TEST(MergeEnumerable, YieldsFirstThenSecond) {
    const std::vector<int> none;
    const std::list<int> two{1, 2};
    const std::vector<int> three{7, 8, 9};
    std::vector<int> out;
    // With an empty first sequence, iteration has to move on to the second at once. The two may be
    // different container types.
    for (int x : MergeEnumerable(none, two)) out.push_back(x);
    EXPECT_EQ(out, (std::vector<int>{1, 2}));
    out.clear();
    for (int x : MergeEnumerable(three, two)) out.push_back(x);
    EXPECT_EQ(out, (std::vector<int>{7, 8, 9, 1, 2}));
    out.clear();
    for (int x : MergeEnumerable(none, none)) out.push_back(x);
    EXPECT_TRUE(out.empty());
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override { FactoryManager::Init(); }
};

TEST_F(TextTest, SimpleTextIgnoresTheEntity) {
    const auto text = BuildTyped<IText>(Json::ParseNode(R"({"type":"simple","text":"Hello"})"));
    EXPECT_EQ(text->Value(nullptr), "Hello");
    // A missing text key gives an empty string.
    EXPECT_EQ(BuildTyped<IText>(Json::ParseNode(R"({"type":"simple"})"))->Value(nullptr), "");
}

}  // namespace
