/*
 * Exercises the class registry end to end: families of small stub classes are registered under
 * text keys, then built, checked or listed through the shared factory, directly or by way of the
 * helpers that read the key from a node's "type". The registry is reached through static calls and
 * so is shared by all tests here, which is why the fixture resets it before and after each of its
 * tests. Later tests move on to typed records that build further records inside their
 * constructors, to whole tables built from a node, and to typed lookups in such tables.
 */
#include "game/core/factory_builder.h"

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/json/json.h"
#include "game/core/description.h"
#include "game/core/factory_manager.h"

namespace {

using namespace game;

// A family is described by two members: FamilyName is the text that Keys takes and that error
// messages quote, and FactoryArgs fixes what Build and Check take after the key. Here that is one
// node, as in Build<IWidget>("a", node).
struct IWidget {
    static constexpr std::string_view FamilyName = "IWidget";
    using FactoryArgs = FactoryArguments<RawNodePtr>;
    virtual ~IWidget() = default;
    virtual std::string Name() const = 0;
};

struct FirstWidget : IWidget {
    explicit FirstWidget(RawNodePtr) {}
    std::string Name() const override { return "first"; }
};

struct SecondWidget : IWidget {
    explicit SecondWidget(RawNodePtr) {}
    std::string Name() const override { return "second"; }
};

// Its builds take an id before the node, so calls read Build<IGadget>(key, id, node). The virtual
// destructor makes the type polymorphic, which the dynamic_casts back to Gadget and Holder need.
struct IGadget {
    static constexpr std::string_view FamilyName = "IGadget";
    using FactoryArgs = FactoryArguments<std::string, RawNodePtr>;
    virtual ~IGadget() = default;
};

struct Gadget : IGadget, TypedDescription {
    Gadget(std::string id, RawNodePtr node) : TypedDescription(std::move(id), node) {
        // The id parameter has been moved into the base by now, so the message reads it back
        // through Id(). The node was passed on as a copy of the pointer and is still usable here.
        if (GetBool(node, "explode", false)) throw engine::FormatError("gadget " + Id() + " exploded");
    }
};

struct PlainDescription : Description {
    PlainDescription(std::string id, const RawNodePtr& node) : Description(std::move(id), node) {}
};

// Counts constructions and checks; a "bad" node fails both the same way.
struct Counts {
    int built = 0;
    int checked = 0;
};
// Shared by all tests in the process, so a test that reads it must reset it first.
Counts counts;

void RefuseBad(const RawNodePtr& node) {
    if (GetBool(node, "bad", false)) throw engine::FormatError("a bad widget");
}

struct CountedWidget : IWidget {
    explicit CountedWidget(const RawNodePtr& node) {
        // Refusing comes before counting, so a construction that throws leaves built as it was.
        RefuseBad(node);
        ++counts.built;
    }
    std::string Name() const override { return "counted"; }
};

// Inherits the constructor, so it could be built like its base; the static CheckBuild is the one
// difference that Check can react to.
struct CheckedWidget : CountedWidget {
    using CountedWidget::CountedWidget;
    static void CheckBuild(const RawNodePtr& node) {
        RefuseBad(node);
        ++counts.checked;
    }
};

// A family without arguments: Build takes the key alone.
struct NoArgs {
    static constexpr std::string_view FamilyName = "NoArgs";
    using FactoryArgs = FactoryArguments<>;
    virtual ~NoArgs() = default;
};
struct NoArgsKind : NoArgs {};

// Installs a registry of this test's own for the duration of a test.
class FactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Starting from a fresh registry keeps the order of Keys and the set of known keys
        // predictable, whatever ran before.
        FactoryManager::Init();
        auto& factory = FactoryManager::Factory();
        factory.AddVariant<IWidget, FirstWidget>("a");
        // The empty key is what BuildTyped looks up for a node without a "type", so SecondWidget
        // acts as the fallback of this family.
        factory.AddVariant<IWidget, SecondWidget>("");
        factory.AddVariant<IGadget, Gadget>("gadget");
        factory.AddVariant<NoArgs, NoArgsKind>("x");
    }
    // Drops the stub classes again, so that tests outside this fixture do not meet them.
    void TearDown() override { FactoryManager::Init(); }
};

TEST_F(FactoryTest, RepeatedKeyReplacesTheEarlierClassInPlace) {
    auto& factory = FactoryManager::Factory();
    factory.AddVariant<IWidget, FirstWidget>("b");
    // "a" already holds FirstWidget from SetUp. Registering it again swaps the class but keeps its
    // first position, so the keys read a, empty, b and not empty, b, a.
    factory.AddVariant<IWidget, SecondWidget>("a");
    EXPECT_EQ(factory.Build<IWidget>("a", RawNode::Make())->Name(), "second");
    EXPECT_EQ(factory.Keys("IWidget"), (std::vector<std::string>{"a", "", "b"}));
}

// Many keys of one length sharing their first and last eight bytes, beside short ones: each finds
// its own class, and a key that differs only in the middle, or only in length, is not found.
TEST_F(FactoryTest, KeysAlikeAtBothEndsFindTheirOwnClass) {
    auto& factory = FactoryManager::Factory();
    std::vector<std::string> keys;
    // Gives 26 keys of 18 characters, from "detect_taarget_new" to "detect_tzarget_new", that
    // differ only in the ninth.
    for (char middle = 'a'; middle <= 'z'; ++middle) keys.push_back(std::string("detect_t") + middle + "arget_new");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Neighbouring keys get different classes, so a lookup that lands on the next key shows up
        // as the wrong name.
        if (i % 2 == 0)
            factory.AddVariant<IWidget, FirstWidget>(keys[i]);
        else
            factory.AddVariant<IWidget, SecondWidget>(keys[i]);
    }
    factory.AddVariant<IWidget, SecondWidget>("b");
    for (std::size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(factory.Build<IWidget>(keys[i], RawNode::Make())->Name(), i % 2 == 0 ? "first" : "second") << keys[i];
    EXPECT_EQ(factory.Build<IWidget>("a", RawNode::Make())->Name(), "first");
    EXPECT_EQ(factory.Build<IWidget>("", RawNode::Make())->Name(), "second");
    EXPECT_TRUE(factory.Contains<IWidget>("b"));
    // The first and third differ from real keys only in the ninth character, a digit and a
    // capital. The second matches the key with "a" there and differs in the tenth. "c" is as long
    // as the known "a" and "b", and "ab" begins with a known key.
    for (const auto* missing : {"detect_t0arget_new", "detect_tarrget_new", "detect_tAarget_new", "c", "ab"}) {
        EXPECT_FALSE(factory.Contains<IWidget>(missing)) << missing;
        EXPECT_THROW(factory.Build<IWidget>(missing, RawNode::Make()), engine::KeyNotFoundError) << missing;
    }
}

TEST_F(FactoryTest, EveryBuildMakesANewObject) {
    auto& factory = FactoryManager::Factory();
    // Both results stay alive until the comparison is done, so different addresses do mean two
    // objects and not one address used twice.
    EXPECT_NE(factory.Build<IWidget>("a", RawNode::Make()), factory.Build<IWidget>("a", RawNode::Make()));
    EXPECT_NE(factory.Build<NoArgs>("x"), nullptr);
}

TEST_F(FactoryTest, UnknownKeyOrFamilyFailsNamingBoth) {
    auto& factory = FactoryManager::Factory();
    // A plain try block is used because the text of the error is examined too; FAIL ends the test
    // if nothing is thrown.
    try {
        factory.Build<IWidget>("missing", RawNode::Make());
        FAIL();
    } catch (const engine::KeyNotFoundError& e) {
        EXPECT_NE(std::string(e.what()).find("IWidget"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("\"missing\""), std::string::npos);
    }
    // A key registered in another family is not found here.
    EXPECT_THROW(factory.Build<IGadget>("a", std::string("id"), RawNode::Make()), engine::KeyNotFoundError);
}

TEST_F(FactoryTest, CheckRunsTheClassesOwnCheckOrElseBuildsAndDrops) {
    auto& factory = FactoryManager::Factory();
    factory.AddVariant<IWidget, CountedWidget>("built");
    factory.AddVariant<IWidget, CheckedWidget>("checked");
    const auto good = RawNode::Make();
    const auto bad = engine::Json::ParseNode(R"({"bad":true})");
    // Clears what earlier tests may have counted. The steps below build on each other's counts:
    // checked goes to 1 while built stays 0, then built goes to 1.
    counts = {};
    factory.Check<IWidget>("checked", good);
    EXPECT_EQ(counts.checked, 1);
    EXPECT_EQ(counts.built, 0) << "a class with its own check is not constructed";
    factory.Check<IWidget>("built", good);
    EXPECT_EQ(counts.built, 1) << "a class without one is constructed to be checked";
    EXPECT_THROW(factory.Check<IWidget>("checked", bad), engine::FormatError);
    EXPECT_THROW(factory.Check<IWidget>("built", bad), engine::FormatError);
    EXPECT_THROW(factory.Check<IWidget>("missing", good), engine::KeyNotFoundError);
    // "a" is a key of IWidget only, so checking keeps families apart just as building does.
    EXPECT_THROW(factory.Check<IGadget>("a", std::string("id"), good), engine::KeyNotFoundError);
}

TEST_F(FactoryTest, TypedBuilderReadsTypeWithEmptyDefault) {
    EXPECT_EQ(BuildTyped<IWidget>(engine::Json::ParseNode(R"({"type":"a"})"))->Name(), "first");
    EXPECT_EQ(BuildTyped<IWidget>(RawNode::Make())->Name(), "second");
    FactoryManager::Init();  // nothing under the empty key now: no fallback
    EXPECT_THROW(BuildTyped<IWidget>(RawNode::Make()), engine::KeyNotFoundError);
}

// A record takes the "type" of its own node, also when it builds typed records of its nodes inside
// (each nested build hands its node's type in) and when it was not built by its type at all.
struct Holder : IGadget, TypedDescription {
    // The inner records are built by type through the factory, while the last one is constructed
    // directly, after those builds have ended. GetNode throws on an absent key, so every holder
    // node needs a "plain" entry, even an empty one.
    Holder(std::string id, RawNodePtr node) : TypedDescription(std::move(id), node) {
        for (const auto& child : GetNodeList(node, "inner")) inner.push_back(BuildTyped<IGadget>("", child));
        after = std::make_shared<Gadget>("", GetNode(node, "plain"));
    }
    std::vector<std::shared_ptr<IGadget>> inner;
    std::shared_ptr<Gadget> after;
};

TEST_F(FactoryTest, TypedRecordsReadTheTypeOfTheirOwnNode) {
    FactoryManager::Factory().AddVariant<IGadget, Holder>("holder");
    const auto node = engine::Json::ParseNode(
        R"({"type":"holder","inner":[{"type":"gadget"},{"type":"holder","inner":[],"plain":{"type":7}}],"plain":{}})");
    const auto built = BuildTyped<IGadget>("h", node);
    // The cast to a reference throws when the class is not Holder, which fails the test without a
    // separate null check. The reference stays valid because built owns the record.
    const auto& holder = dynamic_cast<const Holder&>(*built);
    EXPECT_EQ(holder.Type(), "holder");
    ASSERT_EQ(holder.inner.size(), 2u);
    EXPECT_EQ(dynamic_cast<const Gadget&>(*holder.inner[0]).Type(), "gadget");
    const auto& nested = dynamic_cast<const Holder&>(*holder.inner[1]);
    EXPECT_EQ(nested.Type(), "holder");
    EXPECT_EQ(nested.after->Type(), "7") << "a type that is not text reads as the getters read it";
    EXPECT_EQ(holder.after->Type(), "") << "a node without a type, built after nested builds ended";
    // Constructed without the factory, and "other" is not a registered key: the type is plain text
    // taken from the node, not the result of a lookup.
    EXPECT_EQ(Gadget("g", engine::Json::ParseNode(R"({"type":"other"})")).Type(), "other");
}

TEST_F(FactoryTest, TypedTableKeepsOrderAndFailsWhole) {
    const auto good = engine::Json::ParseNode(R"({"z":{"type":"gadget"},"a":{"type":"gadget","k":1}})");
    const auto table = BuildTypedDictionaryDescription<IGadget>(good);
    ASSERT_EQ(table.Size(), 2u);
    // "z" stands first in the text, so the table follows the order of the node and does not sort
    // its keys. Each key also becomes the id of its record.
    EXPECT_EQ(table.begin()->first, "z");
    EXPECT_EQ(dynamic_cast<const Gadget&>(*table.At("a")).Id(), "a");

    // Entry "a" is sound and comes first, yet the failure of "b" reaches the caller as thrown by
    // the constructor, and no partly filled table is returned.
    const auto bad = engine::Json::ParseNode(R"({"a":{"type":"gadget"},"b":{"type":"gadget","explode":true}})");
    EXPECT_THROW(BuildTypedDictionaryDescription<IGadget>(bad), engine::FormatError);
    const auto unknown = engine::Json::ParseNode(R"({"a":{"type":"nope"}})");
    EXPECT_THROW(BuildTypedDictionaryDescription<IGadget>(unknown), engine::KeyNotFoundError);
    const auto notANode = engine::Json::ParseNode(R"({"a":{"type":"gadget"},"b":3})");
    EXPECT_THROW(BuildTypedDictionaryDescription<IGadget>(notANode), engine::InvalidCastError);
}

TEST_F(FactoryTest, PlainAndInjectedTables) {
    EXPECT_TRUE(BuildDictionaryDescription<PlainDescription>(RawNode::Make()).Empty());
    const auto node = engine::Json::ParseNode(R"({"p":{},"q":{}})");
    const auto plain = BuildDictionaryDescription<PlainDescription>(node);
    EXPECT_EQ(plain.At("q")->Id(), "q");
    // The table is typed by the interface and filled with the concrete class, so its entries are
    // read through IDescription.
    const auto injected = BuildInjectedDictionaryDescription<IDescription, PlainDescription>(node);
    EXPECT_EQ(injected.At("p")->Id(), "p");
}

TEST_F(FactoryTest, TypedLookupInDescriptionTable) {
    Descriptions<IDescription> table;
    table.Set("plain", std::make_shared<const PlainDescription>("plain", RawNode::Make()));
    // A stored null is a valid entry: it reads back as null for the requested type, while an entry
    // of another class fails the cast and an absent key fails the lookup.
    table.Set("null", nullptr);
    EXPECT_EQ(table.Get<PlainDescription>("plain")->Id(), "plain");
    EXPECT_EQ(table.Get<PlainDescription>("null"), nullptr);
    EXPECT_THROW(table.Get<TypedDescription>("plain"), engine::InvalidCastError);
    EXPECT_THROW(table.Get<PlainDescription>("absent"), engine::KeyNotFoundError);
}

// Runs without the fixture and so calls Init itself. The second call must drop "extra" and leave
// the fixed list with its keys in order of registration.
TEST(FactoryManager, InitReplacesTheRegistryWithTheFixedList) {
    FactoryManager::Init();
    auto& factory = FactoryManager::Factory();
    factory.AddVariant<IWidget, FirstWidget>("extra");
    FactoryManager::Init();
    EXPECT_FALSE(FactoryManager::Factory().Contains<IWidget>("extra"));
    EXPECT_EQ(FactoryManager::Factory().Keys("IText"), (std::vector<std::string>{"simple", "random_bot_name"}));
}

}  // namespace
