// The battle's world as the bots and the world's triggers meet it: the base's chest a bot loots,
// the walls and the closed door that stop strikes, the doors and bushes that see the characters
// walking in.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/random.h"
#include "game/ai/behaviour_condition.h"
#include "game/ai/bot_world.h"
#include "game/battle/action_views.h"
#include "game/ai/behaviour_tree_node.h"
#include "game/buildings/builder_model.h"
#include "game/buildings/buildings.h"
#include "game/buildings/view/builder_hatch_controller.h"
#include "game/buildings/view/builder_structure.h"
#include "game/characters/actions/attack_location.h"
#include "game/characters/actions/weapon_attack_action.h"
#include "game/characters/entity_actions.h"
#include "game/characters/inventory/inventories.h"
#include "game/characters/inventory/inventory_content.h"
#include "engine/render/scene/renderer.h"
#include "game/core/state.h"
#include "game/core/states.h"
#include "game/core/unlock.h"
#include "game/location/location_description.h"
#include "game/location/objects/bush_object_model.h"
#include "game/location/objects/loot_object_model.h"
#include "game/location/objects/resource_object_model.h"
#include "game/ui/hud/markers.h"
#include "tests/game/battle/battle_fixture.h"

namespace battle_test {
namespace {

using R = EBehaviourTreeNodeResult;
using Ids = std::vector<std::string>;
using engine::Vector3;

Ids Contents(const IInventories& inventories) {
    Ids ids;
    for (const auto& part : inventories.InventoryParts())
        for (const auto& cell : part->Cells())
            if (!cell->IsEmpty()) ids.push_back(cell->Stack()->Id());
    return ids;
}

bool Holds(const IInventories& inventories, const std::string& id) {
    const auto ids = Contents(inventories);
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The first bot of the kind, taken out of the AI so that the test alone moves it.
std::shared_ptr<CharacterModel> DrivenBot(BattleRig& rig, const std::string& avatar) {
    for (const auto& bot : rig.Bots())
        if (bot->AvatarId() == avatar) {
            rig.battle->AiSystem()->Remove(bot);
            bot->Actions()->Clear();
            return bot;
        }
    throw engine::KeyNotFoundError("no " + avatar + " in the arena");
}

// Every other bot taken out of the AI and put far off, where no check of the test meets it.
void ClearTheField(BattleRig& rig, const std::vector<const CharacterModel*>& kept) {
    float z = -60;
    for (const auto& bot : rig.Bots()) {
        if (std::find(kept.begin(), kept.end(), bot.get()) != kept.end()) continue;
        rig.battle->AiSystem()->Remove(bot);
        bot->Actions()->Clear();
        bot->SetPosition({-60, 0, z -= 3}, true);
    }
}

R RunNode(BattleRig& rig, CharacterModel& bot, const std::string& json) {
    auto node = BuildTreeNode(BuildTreeNodeDescription(engine::Json::ParseNode(json)));
    node->Init();
    return node->Run(*rig.player, *rig.battle->Location(), bot);
}

bool Check(BattleRig& rig, CharacterModel& bot, const std::string& json) {
    auto condition = BuildCondition(BuildConditionDescription("test", engine::Json::ParseNode(json)));
    condition->Init();
    return condition->Check(*rig.player, *rig.battle->Location(), bot);
}

// Puts the character there, its view and body with it, and lets the physics see it.
void Place(BattleRig& rig, CharacterModel& character, Vector3 at) {
    character.SetPosition(at, true);
    rig.Frame();
    rig.Frame();
}

void Face(CharacterModel& character, Vector3 towards) {
    const Vector3 d = towards - character.Position();
    character.SetRotation({0, std::atan2(d.x, d.z) * 57.29578f, 0});
}

TEST(BattleWorld, ABotWalksToTheBaseChestUnlocksItAndTakesItsMedicine) {
    BattleRig rig;
    auto& location = *rig.battle->Location();
    const auto& points = location.Description()->ChestLootPoints();
    ASSERT_EQ(points.Size(), 1u);
    const auto& [key, point] = *points.begin();
    const auto* found = location.BuilderModel()->Furnitures().Find(key);
    ASSERT_NE(found, nullptr) << "the chest point names a furniture of the base";
    const auto chest = std::dynamic_pointer_cast<ContainerFurnitureBuilding>(*found);
    ASSERT_NE(chest, nullptr) << "a container";
    ASSERT_TRUE(Holds(*chest->Inventories(), "bandage")) << "the chest always holds bandages";
    const auto chests = rig.world.FindObjectsOfType<BuilderChestController>();
    ASSERT_EQ(chests.size(), 1u);
    const auto standing = chests[0]->GetTransform().Position() - Vector3(point[0], 0, point[1]);
    EXPECT_LT(std::hypot(standing.x, standing.z), 1.2f) << "the chest point stands within the chest's reach";

    auto bot = DrivenBot(rig, "bot_scavenger");
    Place(rig, *bot, {point[0] + 6.0f, 0, point[1] - 9.0f});
    EXPECT_EQ(RunNode(rig, *bot, R"({"type":"add_point_of_interest","key":"chest","point":{"type":"vorx_building_chest"}})"),
              R::SUCCESS);
    EXPECT_EQ(bot->TargetLootObject, key);
    EXPECT_EQ(bot->TargetLootType, TargetLootType::BuildingLoot);

    // In through the base's door to the chest point, on the battle's navigation mesh, until it
    // stands close enough to open the chest (as the arena's bots move on).
    const std::string walk = R"({"type":"move_to_point_of_interest","key":"chest","indent":0.25,"attempt_count":1})";
    const std::string usable = R"({"type":"target_loot_usable","point_of_interest":"chest"})";
    auto move = BuildTreeNode(BuildTreeNodeDescription(engine::Json::ParseNode(walk)));
    move->Init();
    for (int tick = 0; tick < 300 && !Check(rig, *bot, usable); ++tick) {
        ASSERT_NE(move->Run(*rig.player, location, *bot), R::FAIL) << "a way in";
        rig.Run(0.1);
    }
    ASSERT_TRUE(Check(rig, *bot, usable)) << "at " << bot->Position().x << ", " << bot->Position().z;
    EXPECT_GT(bot->Position().z, -2.0f) << "inside the base";

    EXPECT_EQ(RunNode(rig, *bot, R"({"type":"unlock_building_loot"})"), R::SUCCESS);
    ASSERT_EQ(bot->Actions()->Peek()->Type(), "bot_unlock_loot");
    rig.Run(chest->Unlock()->Description()->UnlockDuration() + 0.5);
    EXPECT_EQ(bot->Actions()->Peek(), bot->Actions()->DefaultAction()) << "the unlock has run its time";

    EXPECT_FALSE(Holds(*bot->Inventories(), "bandage"));
    EXPECT_EQ(RunNode(rig, *bot, R"({"type":"take_chest_loot"})"), R::SUCCESS);
    EXPECT_TRUE(Holds(*bot->Inventories(), "bandage"));
    EXPECT_FALSE(Holds(*chest->Inventories(), "bandage"));
    EXPECT_EQ(bot->BuildingLootedObjects, (Ids{key}));
    EXPECT_EQ(RunNode(rig, *bot, R"({"type":"unlock_building_loot"})"), R::FAIL) << "the only chest is looted";
}

TEST(BattleWorld, ABaseWallStopsThePlayersShotAndHidesItFromABotsAim) {
    BattleRig rig;
    auto bot = DrivenBot(rig, "bot_sniper");
    auto& hero = rig.Hero();
    ClearTheField(rig, {bot.get()});
    hero.WeaponCell()->Add(*BuildInventoryStack("pistol", engine::Json::ParseNode("{}")));
    ASSERT_EQ(hero.Weapon()->Id(), "pistol");
    // The bot inside the base, the player outside its south wall.
    Place(rig, *bot, {3, 0, 0});
    Place(rig, hero, {3, 0, -4});
    bot->SetPlayerTarget();
    const std::string aim = R"({"type":"weapon_check_walls"})";
    EXPECT_FALSE(Check(rig, *bot, aim)) << "the wall stands between them";

    CharactersAttackLocation targets(*rig.battle->Location()->Characters());
    const auto shoot = [&] {
        std::vector<std::int32_t> verdicts;
        const auto shot = MakeWeaponAttack(hero, rig.player.get(), &targets, bot.get(), false);
        auto connection = shot->OnHit().Subscribe([&](std::int32_t verdict) { verdicts.push_back(verdict); });
        hero.Actions()->Add(shot);
        rig.Run(1.0);
        return verdicts;
    };
    const double health = (*bot->Stats())["health"].Amount();
    EXPECT_EQ(shoot(), (std::vector<std::int32_t>{static_cast<std::int32_t>(StrikeVerdict::Miss)}));
    EXPECT_EQ((*bot->Stats())["health"].Amount(), health);

    // Inside with it, nothing between them.
    Place(rig, hero, {3, 0, 3.5f});
    EXPECT_TRUE(Check(rig, *bot, aim));
    engine::Random::InitState(7);
    EXPECT_EQ(shoot(), (std::vector<std::int32_t>{static_cast<std::int32_t>(StrikeVerdict::True)}));
    EXPECT_LT((*bot->Stats())["health"].Amount(), health);
}

// The views' registry names no view for a radius strike; a shotgun still shows as a strike and
// lands on what stands in its radius.
TEST(BattleWorld, AShotgunsRadiusStrikeIsShownAsAPlainStrikeAndHurtsTheBotInFront) {
    BattleRig rig;
    auto bot = DrivenBot(rig, "bot_brawler");
    auto& hero = rig.Hero();
    ClearTheField(rig, {bot.get()});
    hero.WeaponCell()->Add(*BuildInventoryStack("shotgun", engine::Json::ParseNode(R"({"durability": 40})")));
    Place(rig, hero, {-20, 0, -20});
    Place(rig, *bot, {-20, 0, -19});
    rig.battle->AiSystem()->Remove(bot);
    rig.Frame();
    const double health = (*bot->Stats())["health"].Amount();
    CharactersAttackLocation targets(*rig.battle->Location()->Characters());
    hero.Actions()->Clear();
    hero.Actions()->Add(MakeWeaponAttack(hero, rig.player.get(), &targets, bot.get(), false));
    ASSERT_EQ(hero.Actions()->Peek()->Type(), "radius_attack");
    rig.Frame();
    EXPECT_NE(dynamic_cast<const AttackActionView*>(rig.battle->PlayerView()->CurrentView()), nullptr);
    rig.Run(1.0);
    EXPECT_LT((*bot->Stats())["health"].Amount(), health);
}

TEST(BattleWorld, TheBaseDoorOpensForACharacterComingNearAndStopsStrikesOnlyWhileShut) {
    BattleRig rig;
    auto bot = DrivenBot(rig, "bot_sniper");
    auto& hero = rig.Hero();
    ClearTheField(rig, {bot.get()});
    const auto doors = rig.world.FindObjectsOfType<BuilderHatchController>();
    ASSERT_EQ(doors.size(), 1u);
    auto& door = *doors[0];
    const Vector3 doorway = door.GetTransform().Position();
    // The bot deep inside, the player well in front of the door: nobody near it.
    Place(rig, *bot, doorway + Vector3(0, 0, 4));
    Place(rig, hero, doorway + Vector3(0, 0, -5));
    rig.Run(0.5);
    EXPECT_EQ(door.CharactersNearHatch(), 0);
    EXPECT_FALSE(door.Opened());
    bot->SetPlayerTarget();
    const std::string aim = R"({"type":"weapon_check_walls"})";
    EXPECT_FALSE(Check(rig, *bot, aim)) << "the shut door stands between them";
    Place(rig, hero, doorway + Vector3(0, 0, -1.5f));
    rig.Run(0.5);
    EXPECT_EQ(door.CharactersNearHatch(), 1) << "the player's character came near";
    EXPECT_TRUE(door.Opened());
    EXPECT_NE(door.LeafRotation(), Vector3(0.0f)) << "the leaf swings";
    EXPECT_TRUE(Check(rig, *bot, aim)) << "through the open door";

    // A bot coming near opens it as well; the door shuts once both have gone.
    Place(rig, *bot, doorway + Vector3(0, 0, 1));
    rig.Run(0.2);
    EXPECT_EQ(door.CharactersNearHatch(), 2);
    Place(rig, hero, doorway + Vector3(0, 0, -6));
    Place(rig, *bot, doorway + Vector3(0, 0, 4));
    rig.Run(0.5);
    EXPECT_EQ(door.CharactersNearHatch(), 0);
    EXPECT_FALSE(door.Opened());
    EXPECT_FALSE(Check(rig, *bot, aim));
}

TEST(BattleWorld, ABotInABushIsHiddenFromAnotherBotsEyesUntilItLeavesOrTheOtherComesIn) {
    BattleRig rig;
    auto watcher = DrivenBot(rig, "bot_sniper");
    auto hider = DrivenBot(rig, "bot_brawler");
    ClearTheField(rig, {watcher.get(), hider.get()});
    const auto bushes = rig.battle->Location()->BushObjects()->Values();
    ASSERT_FALSE(bushes.empty());
    const auto& bush = *bushes.front();
    Place(rig, rig.Hero(), bush.Position() + Vector3(40, 0, 40));
    const Vector3 open = bush.Position() + Vector3(bush.Radius() + 3, 0, 0);
    Place(rig, *watcher, bush.Position() + Vector3(0, 0, -8));
    Place(rig, *hider, open);
    Face(*watcher, bush.Position());
    const std::string sees = R"({"type":"external","condition":"see_enemy_sniper"})";
    ASSERT_TRUE(Check(rig, *watcher, sees)) << "in the open";
    EXPECT_TRUE(hider->Bushes().empty());

    Place(rig, *hider, bush.Position());
    EXPECT_EQ(hider->Bushes().size(), 1u) << "the bush's volume saw it come in";
    EXPECT_FALSE(Check(rig, *watcher, sees)) << "hidden in the bush";

    // The watcher stepping into the same bush sees it again.
    Place(rig, *watcher, bush.Position() + Vector3(0, 0, -0.3f));
    Face(*watcher, bush.Position() + Vector3(0, 0, 1));
    EXPECT_TRUE(Check(rig, *watcher, sees));
    Place(rig, *watcher, bush.Position() + Vector3(0, 0, -8));

    Place(rig, *hider, open);
    EXPECT_TRUE(hider->Bushes().empty());
    EXPECT_TRUE(Check(rig, *watcher, sees));
}

// The player's body reveals a bot hidden in a bush within a few metres of it; a bot's body has none
// of the player's volumes (its checkers are inert), so a bot next to the hider leaves it hidden.
TEST(BattleWorld, OnlyThePlayerComingNearRevealsABotHiddenInABush) {
    BattleRig rig;
    auto hider = DrivenBot(rig, "bot_brawler");
    auto neighbour = DrivenBot(rig, "bot_gunner");
    ClearTheField(rig, {hider.get(), neighbour.get()});
    const auto& bush = *rig.battle->Location()->BushObjects()->Values().front();
    Place(rig, rig.Hero(), bush.Position() + Vector3(40, 0, 40));
    Place(rig, *neighbour, bush.Position() + Vector3(1.5f, 0, 0));
    Place(rig, *hider, bush.Position());
    const auto& body = *rig.ViewOf(*hider).Container()->MeshRenderer;
    const auto& bot = *rig.ViewOf(*neighbour).Container();
    EXPECT_EQ(bot.InBushVisible.Get(), nullptr);
    EXPECT_EQ(bot.UseVolume.Get(), nullptr);
    EXPECT_EQ(bot.EnemyVolume.Get(), nullptr);
    ASSERT_NE(rig.ViewOf(rig.Hero()).Container()->InBushVisible.Get(), nullptr);
    EXPECT_FALSE(hider->Visible());
    EXPECT_FALSE(body.Enabled()) << "hidden, with a bot right next to it";

    Place(rig, rig.Hero(), bush.Position() + Vector3(-1.5f, 0, 0));
    EXPECT_TRUE(hider->Visible()) << "the player is near";
    EXPECT_TRUE(body.Enabled());
    Place(rig, rig.Hero(), bush.Position() + Vector3(40, 0, 40));
    EXPECT_FALSE(hider->Visible());
    EXPECT_FALSE(body.Enabled());
}

// A bot stepping into a bush switches its hiding state on and its body goes from sight; a strike of
// its own shows it for the state's break time; stepping out switches the state off. The player's
// own character is never hidden.
TEST(BattleWorld, ABotInABushIsHiddenFromThePlayersSightUntilItStrikesOrLeaves) {
    BattleRig rig;
    auto hider = DrivenBot(rig, "bot_brawler");
    ClearTheField(rig, {hider.get()});
    const auto& bush = *rig.battle->Location()->BushObjects()->Values().front();
    Place(rig, rig.Hero(), bush.Position() + Vector3(40, 0, 40));
    const Vector3 open = bush.Position() + Vector3(bush.Radius() + 3, 0, 0);
    Place(rig, *hider, open);
    auto& view = rig.ViewOf(*hider);
    const auto& body = *view.Container()->MeshRenderer;
    auto& hiding = dynamic_cast<InBushNotVisibleState&>(*hider->States()->Values().At("in_bush_not_visible"));
    EXPECT_FALSE(view.CheckInBushNotVisible());
    EXPECT_TRUE(body.Enabled());

    Place(rig, *hider, bush.Position());
    ASSERT_EQ(hider->Bushes().size(), 1u);
    EXPECT_TRUE(hiding.Activated()) << "switched on by the content's action";
    EXPECT_TRUE(view.CheckInBushNotVisible());
    EXPECT_TRUE(hider->InBushVisibleState());
    EXPECT_FALSE(body.Enabled());

    hiding.BreakInvise(rig.clock->Now());
    rig.Frame();
    EXPECT_TRUE(body.Enabled()) << "its strike shows it";
    rig.Run(hiding.Description()->BreakInviseDuration() + 0.1);
    EXPECT_FALSE(body.Enabled()) << "hidden again once the break time is over";

    Place(rig, *hider, open);
    EXPECT_FALSE(hiding.Activated()) << "switched off on leaving its last bush";
    EXPECT_FALSE(hider->InBushVisibleState());
    EXPECT_TRUE(body.Enabled());

    Place(rig, rig.Hero(), bush.Position());
    ASSERT_EQ(rig.Hero().Bushes().size(), 1u);
    EXPECT_TRUE(rig.battle->PlayerView()->CheckInBushNotVisible());
    EXPECT_TRUE(rig.battle->PlayerView()->Container()->MeshRenderer->Enabled()) << "the player sees itself";
}

// Where bushes overlap, a character stands in several; the bots choosing among them (a random one,
// the first, the last) meet them in the order the character entered them, whatever their addresses.
TEST(BattleWorld, TheBushesACharacterStandsInReachTheBotsInTheOrderItEnteredThem) {
    BattleRig rig;
    auto hider = DrivenBot(rig, "bot_brawler");
    const auto bushes = rig.battle->Location()->BushObjects()->Values();
    ASSERT_GE(bushes.size(), 2u);
    const BushObjectModel* low = std::min(bushes[0].get(), bushes[1].get(), std::less<>());
    const BushObjectModel* high = std::max(bushes[0].get(), bushes[1].get(), std::less<>());
    for (const auto& order : {std::vector{high, low}, std::vector{low, high}}) {
        for (const auto* bush : order) hider->AppendToBush(*bush);
        std::vector<Vector3> met;
        IBotWorld::Instance().ForEachBushOf(*hider, [&](const BotWorldObject& bush) { met.push_back(bush.position); });
        ASSERT_EQ(met.size(), 2u);
        EXPECT_EQ(met[0], order[0]->Position());
        EXPECT_EQ(met[1], order[1]->Position());
        for (const auto* bush : order) hider->RemoveFromBush(*bush);
        EXPECT_TRUE(hider->Bushes().empty());
    }
}

// The bots walk the location's characters in place: every one, in order, with its key; a visit that
// adds or removes one is refused before the walk goes on over the moved entries.
TEST(BattleWorld, TheBotsMeetTheLocationsCharactersInOrderAndMayNotChangeThemOnTheWay) {
    BattleRig rig;
    auto& location = *rig.battle->Location();
    auto& characters = *location.Characters();
    std::vector<std::pair<std::string, const CharacterModel*>> expected, met;
    for (const auto& [key, character] : characters.Entries()) expected.emplace_back(key, character.get());
    ASSERT_GE(expected.size(), 2u);
    IBotWorld::Instance().ForEachCharacter(
        location, [&](const std::string& index, CharacterModel& character) { met.emplace_back(index, &character); });
    EXPECT_EQ(met, expected);

    // The first that passes a test ends the walk there: the second character, with one visit each
    // up to it; none passing gives null after a visit of all.
    std::vector<std::string> tested;
    const auto* second = IBotWorld::Instance().FirstCharacter(location, [&](const std::string& index, CharacterModel&) {
        tested.push_back(index);
        return tested.size() == 2;
    });
    EXPECT_EQ(second, expected[1].second);
    EXPECT_EQ(tested, (std::vector<std::string>{expected[0].first, expected[1].first}));
    tested.clear();
    EXPECT_EQ(IBotWorld::Instance().FirstCharacter(location,
                                                   [&](const std::string& index, CharacterModel&) {
                                                       tested.push_back(index);
                                                       return false;
                                                   }),
              nullptr);
    EXPECT_EQ(tested.size(), expected.size());

    const std::vector<std::function<void(const std::string&)>> changes = {
        [&](const std::string&) { characters.CreateCharacter("bot_brawler", {0, 0, 0}, rig.player.get(), 0, "", 0); },
        [&](const std::string& index) { characters.RemoveItem(std::string(index)); },
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const std::size_t before = characters.Count();
        int visits = 0;
        EXPECT_THROW(IBotWorld::Instance().ForEachCharacter(location,
                                                            [&](const std::string& index, CharacterModel&) {
                                                                ++visits;
                                                                changes[i](index);
                                                            }),
                     engine::InvalidOperationError)
            << "change " << i;
        EXPECT_EQ(visits, 1) << "change " << i;
        EXPECT_NE(characters.Count(), before) << "change " << i;
    }
}

// The loot objects, bushes and resource objects are walked in place too: each in order with what the
// bots read of it, and a visit that takes a loot object away is refused as soon as it returns.
TEST(BattleWorld, TheBotsMeetTheLocationsObjectsInOrderAndMayNotTakeThemAwayOnTheWay) {
    BattleRig rig;
    auto& location = *rig.battle->Location();
    auto& world = IBotWorld::Instance();
    using Met = std::vector<std::tuple<std::string, Vector3, float>>;
    Met loot, bushes, expectedLoot, expectedBushes;
    for (const auto& [key, object] : location.LootObjects()->Entries())
        expectedLoot.emplace_back(key, object->Position(), 0.0f);
    for (const auto& [key, bush] : location.BushObjects()->Entries())
        expectedBushes.emplace_back(key, bush->Position(), bush->Radius());
    ASSERT_FALSE(expectedLoot.empty());
    ASSERT_FALSE(expectedBushes.empty());
    world.ForEachLootObject(location, [&](const BotWorldObject& o) { loot.emplace_back(o.index, o.position, o.radius); });
    world.ForEachBush(location, [&](const BotWorldObject& o) { bushes.emplace_back(o.index, o.position, o.radius); });
    EXPECT_EQ(loot, expectedLoot);
    EXPECT_EQ(bushes, expectedBushes);

    std::vector<std::string> resources, expectedResources;
    for (const auto& [key, resource] : location.ResourceObjects()->Entries())
        expectedResources.push_back(key + " " + resource->Id() + " " + std::to_string(resource->Amount()));
    world.ForEachResourceObject(location, [&](const BotResourceObject& o) {
        resources.push_back(o.index + " " + o.kind + " " + std::to_string(o.amount));
    });
    EXPECT_EQ(resources, expectedResources);

    auto& objects = *location.LootObjects();
    const std::size_t before = objects.Count();
    int visits = 0;
    EXPECT_THROW(world.ForEachLootObject(location,
                                         [&](const BotWorldObject& o) {
                                             ++visits;
                                             objects.RemoveItem(std::string(o.index));
                                         }),
                 engine::InvalidOperationError);
    EXPECT_EQ(visits, 1);
    EXPECT_EQ(objects.Count(), before - 1);
}

}  // namespace
}  // namespace battle_test
