// The tables built at once on the pool against the same document built one table after the other
// on one thread: the same tables, entries, first failure and log lines.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/random.h"
#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "engine/json/json.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/characters/items/item_description.h"
#include "tests/support/grown_content.h"
#include "tests/support/log_capture.h"

namespace {

using namespace game;

// Nothing sent through here is ever answered: both callbacks are dropped, so a References set on
// it can be filled only with LoadFromText.
class NoRequests : public IContentRequests {
public:
    void SendGetWWWBytesRequest(double, const std::string&, BytesCallback, ErrorCallback, bool) override {}
};

// The repository's content grown to several thousand entries, two of its items naming weapons
// that do not exist (each logs a line as its table builds), in pieces far apart.
const engine::RawNodePtr& GrownContent() {
    // Made on the first call and then shared by each test in the process. The pointer is const but
    // the nodes behind it are not, so a test that wants to change the document must work on a
    // DeepCopy, or the change would reach the tests that run after it.
    static const engine::RawNodePtr document = [] {
        const auto text = engine::Files::ReadAllText(engine::SourceTree() / "content/content.json");
        auto node = engine::Json::ParseNode(test_support::GrowContent(text, 2 << 20));
        const auto& items = *node->At("items").AsNode();
        // The two ids are tied to the expectations below: the knife~2 line has to come out before
        // the pistol~20 line, and one of the failure cases breaks an item that lies between them.
        items.At("knife~2").AsNode()->Set("weapon", engine::RawValue(std::string("no_such_weapon")));
        items.At("pistol~20").AsNode()->Set("weapon", engine::RawValue(std::string("gone_weapon")));
        return node;
    }();
    return document;
}

// What one load left behind. The three optionals are filled together and only when the load threw
// a ContentError, so testing message is enough to tell success from failure. The references stay
// usable for inspection after a failure too.
struct Opened {
    std::unique_ptr<References> references;
    std::vector<std::string> lines;
    std::optional<std::string> table, entry, message;
};

// Runs one load in a database of its own and turns a ContentError into data, so that two builds
// can be compared field by field. An exception of another type is not caught and fails the calling
// test.
Opened Open(const std::string& text, bool inOrder) {
    // Static because the References goes back to the caller inside Opened: a local object would be
    // gone while the caller still uses the database that was given a reference to it.
    static NoRequests requests;
    Opened opened;
    opened.references = std::make_unique<References>(requests, nullptr);
    // Chosen before the load, since the load is what builds the tables: true gives the build the
    // tests take as their reference, false the one on the pool.
    opened.references->SetBuildInOrder(inOrder);
    test_support::LogCapture log;
    try {
        opened.references->LoadFromText(text);
    } catch (const ContentError& error) {
        opened.table = error.Table();
        opened.entry = error.EntryId();
        opened.message = error.what();
    }
    // Reached on both paths, so the lines logged before a failure are kept along with the error.
    opened.lines = log.lines;
    return opened;
}

// Each keyed table as its ids in order, with each entry's class.
using TableIds = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Writes each entry as its id, a colon and the class name of the object itself, or "null" for an
// empty pointer. The ids go in as the table iterates, so a different order counts as a difference
// just like a different class. Class names from typeid vary between compilers, so these strings
// are fit only for comparing builds within one run.
template <class T>
void AddIds(TableIds& out, const std::string& name, const Descriptions<T>& table) {
    std::vector<std::string> ids;
    for (const auto& [id, entry] : table) ids.push_back(id + ":" + (entry ? typeid(*entry).name() : "null"));
    out.emplace_back(name, std::move(ids));
}

// The list is kept by hand: a table that has no line here is compared only by its entry count,
// through TableSizes.
TableIds Ids(const References& r) {
    TableIds out;
    AddIds(out, "loot_object_views", r.LootObjectViews());
    AddIds(out, "resource_object_views", r.ResourceObjectViews());
    AddIds(out, "bush_object_views", r.BushObjectViews());
    AddIds(out, "locations", r.Locations());
    AddIds(out, "weapons", r.Weapons());
    AddIds(out, "items", r.Items());
    AddIds(out, "avatars", r.Avatars());
    AddIds(out, "actions", r.Actions());
    AddIds(out, "builder_grades", r.Grades());
    AddIds(out, "builder_foundaments", r.BuilderFoundaments());
    AddIds(out, "builder_walls", r.BuilderWalls());
    AddIds(out, "builder_furnitures", r.BuilderFurnitures());
    AddIds(out, "amounts", r.Amounts());
    AddIds(out, "prices", r.Prices());
    AddIds(out, "rewards", r.Rewards());
    AddIds(out, "requirements", r.Requirements());
    AddIds(out, "states", r.States());
    AddIds(out, "effects", r.Effects());
    AddIds(out, "behaviours", r.Behaviours());
    AddIds(out, "behaviour_tree_nodes", r.BehaviourTreeNodes());
    AddIds(out, "behaviour_tree_conditions", r.BehaviourTreeConditions());
    AddIds(out, "randoms", r.RandomModelsDescriptions());
    AddIds(out, "vorx", r.Vorxs());
    AddIds(out, "ranks", r.Ranks());
    AddIds(out, "ranks_view", r.RanksView());
    AddIds(out, "avatars_view", r.AvatarsView());
    AddIds(out, "locations_view", r.LocationsView());
    AddIds(out, "death_animation_associations", r.AvatarDeathAnimationViews());
    AddIds(out, "vorx_view", r.VorxViews());
    return out;
}

class ReferencesBuildTest : public ::testing::Test {
protected:
    // The tables pick the class of an entry by its type key in the registry, so the registry has
    // to be filled before the first load.
    void SetUp() override { FactoryManager::Init(); }
};

TEST_F(ReferencesBuildTest, TheTablesBuiltAtOnceAreTheTablesBuiltInOrder) {
    const auto text = engine::Json::Write(GrownContent());
    const auto inOrder = Open(text, true);
    // The optional is read only when the check fails, which is just when it holds a message.
    ASSERT_FALSE(inOrder.message) << *inOrder.message;
    std::size_t entries = 0;
    for (const auto& [table, size] : inOrder.references->TableSizes()) entries += size;
    // Guards the premise of the test: with only a few entries the tables would be done so quickly
    // that a build at once could hardly go wrong in a visible way.
    ASSERT_GT(entries, 4000u);
    const auto expectedIds = Ids(*inOrder.references);

    // Several builds, to give a race a chance to show.
    for (int run = 0; run < 3; ++run) {
        const auto atOnce = Open(text, false);
        ASSERT_FALSE(atOnce.message) << *atOnce.message;
        EXPECT_EQ(atOnce.references->TableSizes(), inOrder.references->TableSizes());
        EXPECT_EQ(Ids(*atOnce.references), expectedIds);
        // The two items naming no weapon, in table order.
        EXPECT_EQ(atOnce.lines, inOrder.lines);
        // Stops the test here on a wrong count, since the next two lines index the vector.
        ASSERT_EQ(atOnce.lines.size(), 2u);
        EXPECT_NE(atOnce.lines[0].find("knife~2"), std::string::npos);
        EXPECT_NE(atOnce.lines[1].find("pistol~20"), std::string::npos);

        // Records read the tables built before them in their own database.
        const auto& r = *atOnce.references;
        for (const auto& [id, item] : r.Items()) {
            // Items of another class, and weapon items that hold no weapon, have nothing to
            // compare and are passed over.
            const auto* weaponItem = dynamic_cast<const WeaponItemDescription*>(item.get());
            if (!weaponItem || !weaponItem->WeaponDescription()) continue;
            // Compares addresses, not contents: the item must point at the very object in the
            // weapons table of its own database. An equal weapon from another build would have the
            // same id and still fail.
            EXPECT_EQ(weaponItem->WeaponDescription(), r.Weapons().At(weaponItem->WeaponDescription()->Id())) << id;
        }
        // Here the two records belong to different databases and are different objects, so their
        // values and classes are compared instead of their addresses.
        for (const auto& [id, avatar] : r.Avatars()) {
            const auto& expected = *inOrder.references->Avatars().At(id);
            EXPECT_EQ(avatar->CharacterId(), expected.CharacterId()) << id;
            EXPECT_EQ(avatar->DefaultWeapon(), expected.DefaultWeapon()) << id;
            EXPECT_EQ(typeid(*avatar->BehaviourDescription()), typeid(*expected.BehaviourDescription())) << id;
            // Equal sizes plus a lookup of each expected stat show that both hold the same set;
            // the loop alone would miss a stat that only the new build has.
            ASSERT_EQ(avatar->Stats().Size(), expected.Stats().Size()) << id;
            for (const auto& [stat, value] : expected.Stats()) EXPECT_EQ(avatar->Stats().At(stat), value) << id;
        }
        for (const auto& [id, weapon] : r.Weapons()) {
            const auto& expected = *inOrder.references->Weapons().At(id);
            EXPECT_EQ(weapon->HitStates(), expected.HitStates()) << id;
            // Only the number of elements in the damage tree is compared, not what they hold.
            EXPECT_EQ(weapon->DamageTree().size(), expected.DamageTree().size()) << id;
        }
    }
}

// Sets a key of one entry of a section.
void Break(const engine::RawNodePtr& document, const char* section, const char* id, const char* key,
           engine::RawValue value) {
    // Changes the document in place, so the caller passes a copy and never the shared grown
    // content.
    document->At(section).AsNode()->At(id).AsNode()->Set(key, std::move(value));
}

engine::RawValue Text(const char* text) { return engine::RawValue(std::string(text)); }

// Each case damages a fresh copy of the content, loads it in order to learn the failure, then
// loads it twice at once and expects the same failure, log lines and table sizes.
TEST_F(ReferencesBuildTest, TheFirstFailureAndTheLinesBeforeItAreThoseOfTheBuildInOrder) {
    // The table and entry are what the error must name; the entry is empty when a whole section is
    // at fault and no single entry can be named.
    struct Case {
        const char* name;
        std::function<void(const engine::RawNodePtr&)> breakIt;
        const char* table;
        const char* entry;
    };
    // A function and not a value, so that each use gets a list node of its own.
    const auto badGrades = [] {
        auto grades = engine::RawList::Make();
        grades->Add(Text("no_such_grade"));
        return engine::RawValue(grades);
    };
    const std::vector<Case> cases = {
        {"early, in a table that reads another",
         [&](const auto& d) { Break(d, "builder_walls", "wood_door~1", "grades", badGrades()); }, "builder_walls",
         "wood_door~1"},
        {"late, in the costliest table",
         [](const auto& d) { Break(d, "behaviours", "sniper~20", "start_node", Text("nowhere")); }, "behaviours",
         "sniper~20"},
        {"in the check of the behaviours, after their table",
         [](const auto& d) {
             // The entry is well formed by itself and only its target is absent, so the fault can
             // show only once the ids of the whole table are known.
             auto external = engine::RawNode::Make();
             external->Set("type", Text("external"));
             external->Set("id", Text("no_such_behaviour"));
             d->At("behaviours").AsNode()->Set("gunner~7", engine::RawValue(external));
         },
         "behaviours", "gunner~7"},
        // The behaviours are built in the first wave, the kinds after the weapons: the kind still
        // comes first in table order.
        {"in two places at once",
         [](const auto& d) {
             Break(d, "behaviours", "gunner~3", "start_node", Text("nowhere"));
             Break(d, "avatars", "bot_gunner~20", "default_weapon", Text("no_such_weapon"));
         },
         "avatars", "bot_gunner~20"},
        // One of the two lines the items log comes before the failure, the other after it.
        {"between lines logged by the same table",
         [](const auto& d) {
             // Since knife~2 logs ahead of pistol~20, the knife~2 line is the one due before this
             // failure.
             auto equip = engine::RawNode::Make();
             equip->Set("type", Text("no_such_equip_behaviour"));
             Break(d, "items", "axe~10", "equip_behaviour", engine::RawValue(equip));
         },
         "items", "axe~10"},
        {"a late section missing", [](const auto& d) { d->Remove("ranks_view"); }, "ranks_view", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto document = GrownContent()->DeepCopy();
        c.breakIt(document);
        const auto text = engine::Json::Write(document);
        const auto inOrder = Open(text, true);
        // Ends the test if the damage went unnoticed, as the optionals read below would be empty.
        ASSERT_TRUE(inOrder.message);
        EXPECT_EQ(*inOrder.table, c.table);
        EXPECT_EQ(*inOrder.entry, c.entry);
        for (int run = 0; run < 2; ++run) {
            const auto atOnce = Open(text, false);
            ASSERT_TRUE(atOnce.message);
            EXPECT_EQ(*atOnce.message, *inOrder.message);
            EXPECT_EQ(*atOnce.table, *inOrder.table);
            EXPECT_EQ(*atOnce.entry, *inOrder.entry);
            // Built at once, a table past the failure may already have logged its own lines by
            // then; they must not come out.
            EXPECT_EQ(atOnce.lines, inOrder.lines);
            // Likewise, tables past the failure that happened to be finished must not count as
            // loaded.
            EXPECT_EQ(atOnce.references->TableSizes(), inOrder.references->TableSizes());
            EXPECT_FALSE(atOnce.references->IsBuilt());
        }
    }
}

TEST_F(ReferencesBuildTest, AReloadThatFailsKeepsTheOldTablesPastTheFailure) {
    const auto good = engine::Json::Write(GrownContent());
    const auto document = GrownContent()->DeepCopy();
    // The kinds fail; the actions, later in table order but built in an earlier wave, must not
    // replace the old ones.
    Break(document, "avatars", "bot_gunner~2", "default_weapon", Text("no_such_weapon"));
    // The added action repeats the value of the first one, so it builds without a fault of its
    // own. Finding it after the reload could then only mean that the new actions had replaced the
    // old.
    document->At("actions").AsNode()->Set("extra_action", document->At("actions").AsNode()->begin()->second);
    const auto broken = engine::Json::Write(document);

    for (const bool inOrder : {true, false}) {
        SCOPED_TRACE(inOrder ? "in order" : "at once");
        NoRequests requests;
        // A new database for each mode, declared after the requests it refers to so that it is
        // destroyed before them.
        References references(requests, nullptr);
        references.SetBuildInOrder(inOrder);
        test_support::LogCapture log;
        references.LoadFromText(good);
        // Copies of the table's pointers, which keep the old objects alive through the reload. A
        // new object therefore cannot land on an old address, and the comparisons of addresses
        // below mean what they say.
        const auto oldAction = references.Actions().begin()->second;
        const auto oldWeapon = references.Weapons().begin()->second;
        EXPECT_THROW(references.LoadFromText(broken), ContentError);
        EXPECT_EQ(references.Actions().begin()->second, oldAction);
        EXPECT_FALSE(references.Actions().ContainsKey("extra_action"));
        // The weapons come before the failure: they are the new document's.
        EXPECT_NE(references.Weapons().begin()->second, oldWeapon);
    }
}

TEST_F(ReferencesBuildTest, BuildingTheTablesDrawsNothingRandom) {
    // The text is made before the scripted source is set up, so only the load itself runs without
    // draws.
    const auto text = engine::Json::Write(GrownContent());
    // The scripted source has no draws to give: a draw at load fails the build.
    engine::ScopedRandomScript script;
    const auto opened = Open(text, false);
    EXPECT_FALSE(opened.message) << *opened.message;
    EXPECT_TRUE(opened.references->IsBuilt());
}

}  // namespace
