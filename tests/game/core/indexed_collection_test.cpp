/*
 * Drives an indexed collection through a small subclass whose hooks write each build, attach and
 * detach to a log, to which the fixture adds the events raised. Most tests load a collection from
 * JSON, act on it and compare the log, the keys handed out or the saved counter. Keys are decimal
 * texts drawn from a counter that only moves forward, and they are separate from the ids the items
 * carry themselves.
 */
#include "game/core/indexed_collection.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/json/json.h"

namespace game {
namespace {

using Strings = std::vector<std::string>;

// The id takes the description id when the item is loaded. The node it was loaded from is kept in
// saved, which is null for items made by New.
struct Thing {
    std::string id;
    RawNodePtr saved;
};

struct ThingContext : IIndexedCollectionContext {
    std::string section = "things";
};

class Things : public IndexedCollection<Thing, ThingContext> {
public:
    Things(const RawNodePtr& initNode, Strings* log)
        : IndexedCollection(std::make_shared<TsNow>(0.0, 1.0), ThingContext{}), _log(log) {
        // Loading runs in this constructor's body because it calls the virtual hooks below: during
        // the base constructor they would not yet dispatch to this class, and _log would not be
        // set.
        Load(initNode);
    }

protected:
    ItemPtr BuildItem(const std::string& descriptionId, const RawNodePtr& itemNode) override {
        _log->push_back("build:" + descriptionId);
        return std::make_shared<Thing>(Thing{descriptionId, itemNode});
    }
    // Feeds the lookups by id, ContainsKey and Item. It is not the key under which the item is
    // stored.
    std::string GetItemId(const Thing& item) const override { return item.id; }
    void AttachItem(const ItemPtr& item) override { _log->push_back("attach:" + item->id); }
    void DetachItem(const ItemPtr& item) override { _log->push_back("detach:" + item->id); }

private:
    // Not owned; it points at the fixture's log, which outlives the collections the tests make.
    Strings* _log;
};

class IndexedCollectionTest : public ::testing::Test {
protected:
    std::unique_ptr<Things> Make(const std::string& json) {
        auto things = std::make_unique<Things>(engine::Json::ParseNode(json), &log);
        // Subscribing happens after the constructor has loaded the saved items, so the log already
        // starts with the hook entries of that load.
        connections += things->Added().Subscribe([this](auto&, const auto& item) { log.push_back("added:" + item->id); });
        connections += things->Changed().Subscribe([this](auto&) { log.push_back("changed"); });
        return things;
    }
    static std::shared_ptr<Thing> New(const std::string& id) { return std::make_shared<Thing>(Thing{id, nullptr}); }

    Strings log;
    engine::Connections connections;
};

TEST_F(IndexedCollectionTest, KeysContinueFromTheSavedCounter) {
    auto things = Make(R"({"index": 5})");
    EXPECT_EQ(things->AddItem(New("a")), "5");
    EXPECT_EQ(things->AddItem(New("b")), "6");
    // The counter holds the next key to hand out: from 5, two adds use "5" and "6" and leave 7.
    EXPECT_EQ(GetInt(things->Serialize(), "index", -1), 7);
    EXPECT_EQ(things->Serialize()->Size(), 1u) << "the kept node holds the counter only";
}

TEST_F(IndexedCollectionTest, KeysAreNeverReusedAfterARemoval) {
    auto things = Make("{}");
    auto a = New("a"), b = New("b"), c = New("c");
    things->AddItem(a);
    things->AddItem(b);
    things->AddItem(c);
    things->RemoveItem("1");

    // The three adds took "0", "1" and "2". With "1" removed two items remain, but the next add
    // gets "3" and c keeps "2". GetItem answers a missing key with null, whereas GetIndex and
    // RemoveItem throw.
    EXPECT_EQ(things->GetItem("1"), nullptr);
    EXPECT_EQ(things->Count(), 2u);
    EXPECT_EQ(things->AddItem(New("d")), "3");
    EXPECT_EQ(things->GetIndex(c), "2");
    EXPECT_THROW(things->GetIndex(b), engine::KeyNotFoundError);
    EXPECT_THROW(things->RemoveItem("1"), engine::KeyNotFoundError);
}

TEST_F(IndexedCollectionTest, AddingAttachesThenRaisesAddedThenChangedAndRemovingRaisesNothing) {
    auto things = Make("{}");
    things->AddItem(New("a"));
    EXPECT_EQ(log, (Strings{"attach:a", "added:a", "changed"}));

    log.clear();
    things->RemoveItem("0");
    EXPECT_EQ(log, (Strings{"detach:a"}));

    // CallChanged raises the event by itself, with no item added and no hook run.
    log.clear();
    things->CallChanged();
    EXPECT_EQ(log, (Strings{"changed"}));
}

TEST_F(IndexedCollectionTest, LookupsByIdCompareTheItemsOwnIdsNotTheKeys) {
    auto things = Make("{}");
    auto first = New("chest");
    things->AddItem(first);
    things->AddItem(New("barrel"));
    auto second = New("chest");
    things->AddItem(second);

    EXPECT_TRUE(things->ContainsKey("chest"));
    // The first chest is stored under key "0", but no item has that id yet. The item added at the
    // end has the id "0" under key "3", and only then does the lookup succeed.
    EXPECT_FALSE(things->ContainsKey("0"));
    EXPECT_EQ(things->Item("chest"), (std::vector<std::shared_ptr<Thing>>{first, second}));
    EXPECT_TRUE(things->Item("crate").empty());

    auto zero = New("0");
    things->AddItem(zero);
    EXPECT_TRUE(things->ContainsKey("0"));
}

TEST_F(IndexedCollectionTest, EnumerationAndValuesFollowTheOrderOfAdding) {
    auto things = Make("{}");
    // c, a and b take the keys "0", "1" and "2", so removing "1" drops a; d then goes to the end
    // and does not fill the gap.
    for (const auto* id : {"c", "a", "b"}) things->AddItem(New(id));
    things->RemoveItem("1");
    things->AddItem(New("d"));

    Strings ids;
    for (const auto& item : *things) ids.push_back(item->id);
    EXPECT_EQ(ids, (Strings{"c", "b", "d"}));
    ASSERT_EQ(things->Values().size(), 3u);
    EXPECT_EQ(things->Values()[2]->id, "d");
}

TEST_F(IndexedCollectionTest, ReadsTheSavedItemsWithoutRaisingEvents) {
    auto things = Make(R"({"index": 4, "items": {
        "3": {"description_id": "chest", "item": {"hp": 1}},
        "0": {"item": {}}}})");
    // Entries load in the order of the text, "3" before "0", each built and then attached. The one
    // without a description_id is built with an empty id.
    EXPECT_EQ(log, (Strings{"build:chest", "attach:chest", "build:", "attach:"}));
    EXPECT_EQ(things->Count(), 2u);
    ASSERT_NE(things->GetItem("3"), nullptr);
    EXPECT_EQ(GetInt(things->GetItem("3")->saved, "hp", 0), 1);
    EXPECT_EQ(things->GetIndex(things->GetItem("0")), "0");
    // The counter is taken as saved; loading two items does not advance it.
    EXPECT_EQ(GetInt(things->Serialize(), "index", -1), 4);
}

TEST_F(IndexedCollectionTest, AnAddThatMeetsALoadedKeyFailsAndAddsNothing) {
    // The saved counter points at a key that is already loaded, so the next add would be "3"
    // again. The clash is found before the item is attached and before the counter moves, so the
    // log stays empty and the index stays 3.
    auto things = Make(R"({"index": 3, "items": {"3": {"item": {}}}})");
    log.clear();
    EXPECT_THROW(things->AddItem(New("x")), engine::DuplicateKeyError);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(things->Count(), 1u);
    EXPECT_EQ(GetInt(things->Serialize(), "index", -1), 3);
}

TEST_F(IndexedCollectionTest, MalformedSavedFormsFail) {
    struct Case {
        const char* json;
        const char* what;
    };
    // Each text is valid JSON with an object at the top, so the error comes from loading it inside
    // the constructor, and no collection is returned.
    for (const auto& c : {Case{R"({"items": {"0": {"description_id": "a"}}})", "an entry without item"},
                          Case{R"({"items": {"0": {"item": null}}})", "a null item"},
                          Case{R"({"items": {"0": null}})", "a null entry"},
                          Case{R"({"items": {"0": 5}})", "an entry that is no object"},
                          Case{R"({"items": [1, 2]})", "items that are no object"},
                          Case{R"({"items": null})", "null items"}}) {
        EXPECT_THROW(Make(c.json), engine::Error) << c.what;
    }
}

}  // namespace
}  // namespace game
