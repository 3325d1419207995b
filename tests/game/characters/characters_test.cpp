/*
 * Runs a Characters collection and a CharacterModelView against fixture content and checks what
 * they announce, in which order, and what state they show. The fixture writes the Added, Changed
 * and Created events into one log, so a test can compare a whole sequence at once. The collection
 * tests create characters, then change stats or inventories and look for the events that follow.
 * The view tests build a hero directly and bypass the collection. Rewards are read from RewardLog,
 * separate from the event log.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "game/characters/character_model_view.h"
#include "game/characters/inventory/inventory_cells.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "tests/game/characters/character_fixture.h"

namespace character_test {
namespace {

using Strings = std::vector<std::string>;
using engine::Vector3;

class CharactersTest : public ::testing::Test {
protected:
    CharactersTest() {
        connections += characters.Added().Subscribe([this](auto&, const auto&) { log.push_back("added"); });
        connections += characters.Changed().Subscribe([this](auto&) { log.push_back("changed"); });
        connections += characters.Created().Subscribe(
            [this](Characters&, const std::shared_ptr<CharacterModel>& c) { log.push_back("created:" + c->Name()); });
    }
    // Members die in reverse order, so the log goes before the collection. Disconnecting first
    // keeps the handlers, which capture this, from writing to a destroyed log.
    ~CharactersTest() override { connections.DisconnectAll(); }

    CharacterContent content;
    std::shared_ptr<FixedClock> clock = std::make_shared<FixedClock>();
    // Built after content and clock because members initialise in declaration order; moving it
    // above them would pass a clock pointer that is not yet constructed.
    Characters characters{clock, References::Instance().GetNode("characters"), RawNode::Make()};
    Strings log;
    engine::Connections connections;
};

TEST_F(CharactersTest, CreateAvatarSetsUpPlacesAndAddsTheCharacterThenAnnouncesIt) {
    engine::ScopedRandomScript script;
    // Draws are consumed in the order creation asks for them: the 2 yields the name Cy and the 1
    // yields PrefabIndex 1. An added or reordered draw in creation shifts the values that follow
    // it.
    for (int draw : {2, 1, 40, 3, 1}) script.Script().PushInt(draw);  // name, body model, goods
    // Starts listening for moves at the announcement. Since the expected log has no "moved", the
    // character must be in place before Created is raised.
    characters.Created().Subscribe([this](Characters&, const std::shared_ptr<CharacterModel>& c) {
        c->OnChangePosition().Subscribe([this](Vector3, Vector3, bool) { log.push_back("moved"); });
    });
    const auto created = characters.CreateAvatar("bot", {3, 4, 5}, content.profile.get(), 90, "spot_2", 7);
    const auto bot = std::dynamic_pointer_cast<CharacterModel>(created);
    ASSERT_TRUE(bot);
    EXPECT_EQ(log, (Strings{"added", "changed", "created:Cy"}));
    EXPECT_EQ(bot->Id(), "bot");
    EXPECT_EQ(bot->Name(), "Cy");
    EXPECT_EQ(bot->PrefabIndex(), 1);
    EXPECT_EQ(bot->TsCreate(), 1000);
    EXPECT_EQ(bot->LocationCharacterId(), "spot_2");
    EXPECT_FALSE(bot->IsPlayerCreated());
    // The requested height of 4 becomes 0 for this kind, while the bird in the next test keeps its
    // height of 6. The angle of 90 ends up as the y component of the rotation.
    EXPECT_EQ(bot->Position(), (Vector3{3, 0, 5}));
    EXPECT_EQ(bot->Rotation(), (Vector3{0, 90, 0}));
    // The collection key is a running number, not the character's Id "bot".
    EXPECT_EQ(characters.GetIndex(bot), "0");
    EXPECT_EQ(RewardLog(), (Strings{"created:bot@bot"}));
}

TEST_F(CharactersTest, TheFirstMoveOfANewCharacterComesBeforeItIsAdded) {
    // The collection's Added handler sees a character already placed.
    Vector3 seen{-1, -1, -1};
    characters.Added().Subscribe([&](auto&, const std::shared_ptr<CharacterModel>& c) { seen = c->Position(); });
    characters.CreateAvatar("bird", {1, 6, 2}, nullptr, 0, "", 0);
    EXPECT_EQ(seen, (Vector3{1, 6, 2}));
}

TEST_F(CharactersTest, ACorpseIsDeadPlacedForGoodAndPaidForOnce) {
    const auto corpse = characters.CreateDeadAvatar("bird", {1, 0, 1}, content.profile.get());
    // Announced alive; its death is a change of the collection after that.
    EXPECT_EQ(log, (Strings{"added", "changed", "created:Bird", "changed"}));
    // CreateDeadAvatar returns a character that is already dead, with its position initialised and
    // its health at zero.
    EXPECT_TRUE(corpse->IsDead());
    EXPECT_TRUE(corpse->InitedPosition());
    EXPECT_EQ((*corpse->Stats())["health"].Amount(), 0);
    EXPECT_EQ(RewardLog(), (Strings{"die:bird@profile/bot"}));
}

TEST_F(CharactersTest, KindsSharingABodyAreKeyedApartAndFoundByTheirBody) {
    characters.CreateAvatar("bird", {0, 0, 0}, nullptr, 0, "", 0);
    characters.CreateAvatar("bird", {0, 0, 0}, nullptr, 0, "", 0);
    EXPECT_TRUE(characters.GetItem("0"));
    EXPECT_TRUE(characters.GetItem("1"));
    // Item and ContainsKey look up by body, and both birds have the body "bot". GetItem takes the
    // numeric key, and the kind "bird" is a key for neither lookup.
    EXPECT_EQ(characters.Item("bot").size(), 2u);
    EXPECT_TRUE(characters.ContainsKey("bot"));
    EXPECT_FALSE(characters.ContainsKey("bird"));
}

TEST_F(CharactersTest, AnyCharacterChangeIsAChangeOfTheCollectionUntilItIsTakenOut) {
    const auto bird = std::dynamic_pointer_cast<CharacterModel>(characters.CreateAvatar("bird", {0, 0, 0}, nullptr, 0, "", 0));
    log.clear();
    (*bird->Stats())["health"].SetAmount(5);
    // Clearing the cells must raise a single change, however many cells are emptied.
    bird->Inventories()->ClearCells();
    EXPECT_EQ(log, (Strings{"changed", "changed"}));
    characters.RemoveItem("0");
    // Drops whatever the removal itself logged, so the empty log below speaks only of the later
    // stat change. The local pointer keeps the bird alive after it leaves the collection.
    log.clear();
    (*bird->Stats())["health"].SetAmount(4);
    EXPECT_TRUE(log.empty());
}

TEST_F(CharactersTest, UnknownKindsAndBodiesFailBeforeAnythingIsAdded) {
    EXPECT_THROW(characters.CreateAvatar("dragon", {0, 0, 0}, nullptr, 0, "", 0), engine::KeyNotFoundError);
    // Covers the restore path: the unknown description is met while the constructor reads saved
    // items. The count below belongs to the fixture's collection, so it checks the failed
    // CreateAvatar.
    EXPECT_THROW(Characters(clock, References::Instance().GetNode("characters"),
                            engine::Json::ParseNode(R"({"index": 1, "items": {"0": {"description_id": "ghost", "item": {}}}})")),
                 engine::KeyNotFoundError);
    EXPECT_EQ(characters.Count(), 0u);
}

TEST_F(CharactersTest, BotNamesAreDrawnFromTheNamesResource) {
    std::vector<std::string> names;
    for (int i = 0; i < 30; ++i)
        names.push_back(std::dynamic_pointer_cast<CharacterModel>(
                            characters.CreateAvatar("bot", {0, 0, 0}, nullptr, 0, "", 0))->Name());
    for (const auto& name : names) EXPECT_TRUE(name == "Ada" || name == "Bo" || name == "Cy") << name;
    // If the three names are equally likely, 30 equal draws have a chance of (1/3)^29, so a
    // failure means the name is not being drawn.
    EXPECT_NE(std::count(names.begin(), names.end(), names.front()), 30);
}

// --- the view model

TEST_F(CharactersTest, TheBodyPartShownIsTheWornItemsOrElseTheEmptyCells) {
    const auto hero = CharacterContent::Make("player");
    CharacterModelView view(hero);
    EXPECT_EQ(view.GetBodypartId("body"), 7);
    EXPECT_EQ(view.GetBodypartId("weapon"), 0);
    // The view reads the cells at call time: the same object answers 3 for the weapon after this,
    // without a refresh. The earlier 0 was therefore the worn weapon's part and not a sign of
    // nothing worn.
    hero->Equip()->ClearCells();
    EXPECT_EQ(view.GetBodypartId("weapon"), 3);
    EXPECT_EQ(view.GetBodypartId("body"), -1);
    // An equipment layout without a view entry is a content fault.
    const auto bird = CharacterContent::Make("bird");
    EXPECT_THROW(CharacterModelView(bird).GetBodypartId("weapon"), engine::KeyNotFoundError);
}

TEST_F(CharactersTest, TheViewModelFollowsWhatIsWornAndTheLastDurabilityChange) {
    const auto hero = CharacterContent::Make("player");
    CharacterModelView view(hero);
    EXPECT_EQ(view.GetEquipCell("weapon"), hero->WeaponCell());
    EXPECT_THROW(view.GetEquipCell("head"), engine::KeyNotFoundError);

    Strings seen;
    view.OnEqipmentChanged().Subscribe([&](TagInventoryCell& cell) { seen.push_back(cell.Tag()); });
    int durabilityRaises = 0;
    view.EqipmentDurability.Selected.Subscribe([&](auto&, const auto&, const auto&) { ++durabilityRaises; });

    const auto vest = std::dynamic_pointer_cast<DurabilityInventoryStack>(view.GetEquipCell("body")->Stack());
    // One change fills the selected item with type, old and new amount: 30 - 5 = 25.
    vest->ChangeDurability(-5);
    ASSERT_TRUE(view.EqipmentDurability.Item());
    EXPECT_EQ(view.EqipmentDurability.Item()->Type, "body");
    EXPECT_EQ(view.EqipmentDurability.Item()->OldAmount, 30);
    EXPECT_EQ(view.EqipmentDurability.Item()->NewAmount, 25);

    // Taken off into the backpack and worn again: one subscription to the worn copy, none to the old.
    hero->Equip()->DragItemTo(0, 1, *hero->Inventories(), 0, 2, false);
    // Equipment cell 1 is the body cell, and backpack cell 2 is just a stop on the way. Taking off
    // and putting on each report the cell once, hence two "body" entries.
    hero->Inventories()->DragItemTo(0, 2, *hero->Equip(), 0, 1, false);
    EXPECT_EQ(seen, (Strings{"body", "body"}));
    durabilityRaises = 0;
    vest->ChangeDurability(-1);
    EXPECT_EQ(durabilityRaises, 0);
    std::dynamic_pointer_cast<DurabilityInventoryStack>(view.GetEquipCell("body")->Stack())->ChangeDurability(-1);
    EXPECT_EQ(durabilityRaises, 1);

    view.Dispose();
    EXPECT_TRUE(view.Equip().empty());
    // Goes through the hero because the disposed view has no cells left. The unchanged counter
    // shows that Dispose also dropped the durability subscription.
    std::dynamic_pointer_cast<DurabilityInventoryStack>(hero->Equip()->InventoryParts()[0]->Cells()[1]->Stack())
        ->ChangeDurability(-1);
    EXPECT_EQ(durabilityRaises, 1);
}

}  // namespace
}  // namespace character_test
