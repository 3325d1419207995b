/*
 * Runs complete headless battles and checks what their systems, views and events do in response to
 * hits, deaths, movement and teardown. Most tests build a BattleRig, change a character model
 * directly, then step frames and read the result back through the battle, its engine or a
 * character's view. Whether a frame comes between the change and the check matters: some effects
 * must show at once, others only after the engine's next pass. SystemIds and Membership turn
 * system state into lists and short strings, so a failed comparison prints the whole state. The
 * last test needs no battle and checks a sound lookup alone.
 */
#include "game/battle/battle_controller.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "game/battle/action_views.h"
#include "game/characters/entity_actions.h"
#include "game/characters/heal_action.h"
#include "game/characters/inventory/inventories.h"
#include "game/characters/inventory/inventory_cells.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "game/characters/simple_actions.h"
#include "game/characters/weapons/weapon_description.h"
#include "game/core/engine.h"
#include "game/rules/resources/resource.h"
#include "tests/game/battle/battle_fixture.h"

namespace battle_test {
namespace {

using Ids = std::vector<std::string>;

Ids SystemIds(const game::Engine& engine) {
    Ids ids;
    for (const auto& system : engine.Systems()) ids.push_back(system->Id());
    return ids;
}

// In the system and not queued to leave it.
template <class System>
bool Holds(const System& system, const CharacterModel& character) {
    for (const auto& item : system->Items())
        if (item.get() == &character) return !system->IsRemoved(&character);
    return false;
}

// Which of the five character systems hold the character, in the order ai, action, use_durability,
// time_resource, effect.
std::string Membership(const BattleController& battle, const CharacterModel& character) {
    // Each system keeps a fixed position, with a dash where the character is absent, so "-CU-E"
    // reads as action, use_durability and effect without ai or time_resource. This order is not
    // the engine's running order, where ai comes third.
    std::string marks;
    marks += Holds(battle.AiSystem(), character) ? 'A' : '-';
    marks += Holds(battle.ActionSystem(), character) ? 'C' : '-';
    marks += Holds(battle.UseDurabilitySystem(), character) ? 'U' : '-';
    marks += Holds(battle.TimeResourceSystem(), character) ? 'T' : '-';
    marks += Holds(battle.EffectSystem(), character) ? 'E' : '-';
    return marks;
}

// Goes through Hit, so a death here sets off whatever an ordinary hit does. The amount only has to
// exceed any health in the arena document.
void Kill(CharacterModel& character) { character.Hit(100000, character.Position() + engine::Vector3(0, 0, 1), nullptr, 0, "bot_brawler", "x"); }

TEST(BattleController, TheSevenSystemsRunInOrderAndEachCharacterJoinsItsOwn) {
    BattleRig rig;
    // Compared as an ordered list, so a system added in a different place fails the test even when
    // all seven are present.
    EXPECT_EQ(SystemIds(*rig.engine),
              (Ids{"action", "use_durability", "ai", "time_resource", "location_event", "location_actions", "effect"}));
    EXPECT_EQ(rig.battle->LocationActionSystem()->Items().size(), 0u);
    EXPECT_EQ(rig.battle->LocationEventSystem()->Items().size(), rig.battle->Location()->Events().Size());
    EXPECT_EQ(Membership(*rig.battle, rig.Hero()), "-CU-E");
    const auto bots = rig.Bots();
    // The fixture's document asks for 3 + 2 + 2 + 2 bots; with the player that makes the ten views
    // expected below.
    ASSERT_EQ(bots.size(), 9u);
    for (const auto& bot : bots) EXPECT_EQ(Membership(*rig.battle, *bot), "ACUTE") << bot->AvatarId();
    EXPECT_EQ(rig.battle->Characters().size(), 10u) << "one view per character, the player's among them";

    // A bot that dies leaves every system at the end of the next pass; the others stay.
    Kill(*bots[0]);
    // Checked before any frame: the view must know of the death as soon as the hit returns.
    EXPECT_TRUE(rig.ViewOf(*bots[0]).IsDead());
    rig.Frame();
    EXPECT_EQ(Membership(*rig.battle, *bots[0]), "-----");
    EXPECT_EQ(Membership(*rig.battle, *bots[1]), "ACUTE");
    EXPECT_EQ(Membership(*rig.battle, rig.Hero()), "-CU-E");

    // A character created later gets a view and the systems; a corpse gets a view and none.
    auto& characters = *rig.battle->Location()->Characters();
    // No frame runs between this call and the checks, so the view and the memberships must be in
    // place when the creation returns.
    const auto late = characters.CreateCharacter("bot_gunner", {3, 0, 3}, rig.player.get(), 0, "", 0);
    ASSERT_NE(rig.battle->ViewOf(*late), nullptr);
    EXPECT_EQ(Membership(*rig.battle, *late), "ACUTE");
}

TEST(BattleController, APlayersDeathStopsTheSimulationAndCountsInThePreferences) {
    struct Case {
        int stored;
        int expected;
    };
    // The count goes up by one until the stored value has passed 1000: 1000 still gives 1001,
    // while 1001 starts over at 10.
    for (const auto& c : {Case{0, 1}, Case{1000, 1001}, Case{1001, 10}}) {
        // Built without starting, so that the stored count is in place before Init receives the
        // preferences.
        BattleRig rig(false);
        // A zero case writes nothing, so it covers a store where the key is absent.
        if (c.stored) rig.preferences.SetInt("death_count", c.stored);
        rig.Start();
        // Taken before the kill, because Bots() lists the location's characters and the dead
        // player joins them.
        const auto bot = rig.Bots()[0];
        Kill(rig.Hero());
        EXPECT_TRUE(rig.battle->PlayerView()->IsDead());
        EXPECT_EQ(rig.preferences.GetInt("death_count", -1), c.expected) << c.stored;
        rig.Frame();
        // The location_event and effect systems are gone after the player's death, which is why
        // the surviving bot below has lost its last mark.
        EXPECT_EQ(SystemIds(*rig.engine), (Ids{"action", "use_durability", "ai", "time_resource", "location_actions"}));
        EXPECT_EQ(Membership(*rig.battle, rig.Hero()), "-----");
        EXPECT_EQ(Membership(*rig.battle, *bot), "ACUT-");
        // The dead player becomes one of the location's characters.
        const auto values = rig.battle->Location()->Characters()->Values();
        EXPECT_NE(std::find(values.begin(), values.end(), rig.player->Character()), values.end());
    }
}

TEST(BattleController, DetachAndDisposeLeaveTheEngineEmptyAfterOnePassAndASecondBattleStarts) {
    BattleRig rig;
    // Run steps 1/30 s at a time, so half a second is 15 frames.
    rig.Run(0.5);
    rig.battle->DetachBattleSystems();
    rig.battle->Dispose();
    // Disposing twice must do no harm; the rig's destructor calls Dispose once more as well.
    rig.battle->Dispose();
    // Dispose releases the character before any frame, so Hero() must not be used on this rig from
    // here on.
    EXPECT_EQ(rig.player->Character(), nullptr);
    rig.Frame();
    EXPECT_TRUE(rig.engine->Systems().empty());

    // The next battle, in a scene of its own, starts even before the engine steps again after a
    // dispose.
    {
        // Shares the first rig's engine but has its own world, player and clock. No frame runs
        // between its dispose and the start of the third battle.
        BattleRig second(true, rig.engine);
        second.battle->Dispose();
    }
    BattleRig third(true, rig.engine);
    // Seven exactly: nothing left over from the second battle may be counted beside the third's
    // own systems.
    EXPECT_EQ(third.engine->Systems().size(), 7u);
    third.Run(0.2);
}

TEST(BattleController, EveryCharacterStandsAtItsSlotAndThePlayerAtTheEntrance) {
    BattleRig rig;
    const auto& generator = *rig.battle->LocationController;
    ASSERT_TRUE(generator.PlayerSpawnSlot());
    const auto spawn = generator.PlayerSpawnSlot()->Position;
    EXPECT_EQ(rig.Hero().Position(), spawn);
    // The model must match the slot exactly, while the view's transform is allowed a small
    // tolerance and its height is not compared.
    const auto drawn = rig.battle->PlayerView()->CachedTransform().Position();
    EXPECT_NEAR(drawn.x, spawn.x, 1e-3);
    EXPECT_NEAR(drawn.z, spawn.z, 1e-3);

    // Keyed by exact floats, so a bot passes only if its position equals a slot's x and z without
    // any rounding on the way.
    std::set<std::pair<float, float>> slots;
    for (const auto& slot : generator.CharactersSlots()) slots.insert({slot.Position.x, slot.Position.z});
    std::set<std::pair<float, float>> taken;
    for (const auto& bot : rig.Bots()) {
        const auto at = std::make_pair(bot->Position().x, bot->Position().z);
        EXPECT_TRUE(slots.contains(at)) << bot->AvatarId() << " at " << at.first << ", " << at.second;
        taken.insert(at);
        const auto view = rig.ViewOf(*bot).CachedTransform().Position();
        EXPECT_NEAR(view.x, at.first, 1e-3);
        EXPECT_NEAR(view.z, at.second, 1e-3);
    }
    // The set drops duplicates, so two bots on one slot would make it smaller than the list of
    // bots.
    EXPECT_EQ(taken.size(), rig.Bots().size()) << "no two characters share a slot";
}

TEST(BattleController, ABotWalkingOutOfTheLocationLeavesTheBattle) {
    BattleRig rig;
    const auto bot = rig.Bots()[1];
    const auto& description = *rig.battle->Location()->Description();
    // The limit lies three leave borders beyond the map's edge. With an edge at 50 and a leave
    // border of 5 it would be 65, and the test would probe 64 and 66.
    const float line = description.MaxBorderX() + 3 * description.LeaveBorder();
    bot->SetPosition({line - 1, 0, 0}, false);
    EXPECT_NE(rig.battle->ViewOf(*bot), nullptr);
    bot->SetPosition({line + 1, 0, 0}, false);
    // The view goes within SetPosition itself; the frame that follows is for the systems and the
    // location's list.
    EXPECT_EQ(rig.battle->ViewOf(*bot), nullptr);
    rig.Frame();
    EXPECT_EQ(Membership(*rig.battle, *bot), "-----");
    EXPECT_EQ(rig.Bots().size(), 8u);

    // The player only takes note.
    rig.Hero().SetPosition({line + 1, 0, 0}, false);
    EXPECT_NE(rig.battle->PlayerView(), nullptr);
    EXPECT_TRUE(rig.battle->PlayerView()->Leave().Armed());
}

TEST(BattleController, AMoveBlockedByAWallReportsSpeedZero) {
    BattleRig rig;
    rig.Frame();
    auto& hero = rig.Hero();
    const auto start = hero.Position();
    // Queues one move and steps two frames, so position and speed are read shortly after the move
    // began.
    const auto walk = [&](engine::Vector3 direction) {
        auto move = std::make_shared<MoveAction>(hero, direction, 90.0f, 1.0f, 0.3f);
        hero.Actions()->Add(move);
        rig.Frame();
        rig.Frame();
    };
    walk({1, 0, 0});
    EXPECT_GT(hero.Position().x, start.x + 0.1f) << "the open ground lets it walk";
    EXPECT_GT(hero.CurrentSpeed(), 0.0f);
    rig.Run(0.5);

    // A wall right in front of the character.
    auto& wall = rig.world.CreateGameObject("Wall");
    // The box is 0.2 thick and centred 0.6 ahead, so its near face is 0.5 from the hero's
    // position. It reaches 3 to either side, too wide to slip round in these few frames.
    wall.GetTransform().SetPosition(hero.Position() + engine::Vector3(0.6f, 0, 0));
    auto& box = wall.AddComponent<engine::BoxCollider>();
    box.SetSize({0.2f, 4, 6});
    box.SetCenter({0, 2, 0});
    // Steps the world once with the wall in it before the starting position is read.
    rig.Frame();
    const auto before = hero.Position();
    walk({1, 0, 0});
    walk({1, 0, 0});
    // The allowance of 0.3 is less than the 0.5 to the wall's face, so a hero that passed through
    // would not meet it.
    EXPECT_LT(hero.Position().x, before.x + 0.3f);
    EXPECT_EQ(hero.CurrentSpeed(), 0.0f);
}

TEST(BattleController, AHitDuringAHealEmptiesTheQueueAndTheIdleViewReturns) {
    BattleRig rig;
    // A bot that carries something to heal with (how much each carries is drawn).
    std::shared_ptr<CharacterModel> bot;
    std::shared_ptr<TimeLimitedInvetoryStack> bandage;
    for (const auto& candidate : rig.Bots())
        for (const auto& part : candidate->Inventories()->InventoryParts())
            for (const auto& cell : part->Cells())
                if (auto stack = std::dynamic_pointer_cast<TimeLimitedInvetoryStack>(cell->Stack()); stack && !bot) {
                    bot = candidate;
                    bandage = stack;
                }
    ASSERT_NE(bandage, nullptr);
    // Left to itself, the bot would replace its heal by what it decides.
    rig.battle->AiSystem()->Remove(bot);
    rig.Frame();
    auto heal = std::make_shared<HealAction>(*bot, bandage, bot->Inventories().get(), "heal_bandage");
    heal->Init();
    bot->Actions()->Add(heal);
    ASSERT_EQ(bot->Actions()->Peek()->Type(), "heal");
    auto& view = rig.ViewOf(*bot);
    rig.Frame();
    // The heal's view takes over only once a frame has run, unlike the return to idle after the
    // hit, which is checked without one.
    ASSERT_NE(view.CurrentView(), view.IdleView());
    EXPECT_TRUE(view.CurrentView()->IsPlaying());

    bot->Hit(5, bot->Position() + engine::Vector3(1, 0, 0), nullptr, 0, "bot_brawler", "x");
    EXPECT_EQ(bot->Actions()->Peek(), bot->Actions()->DefaultAction());
    EXPECT_EQ(view.CurrentView(), view.IdleView());
    rig.Frame();
    EXPECT_TRUE(view.IdleView()->IsPlaying());
}

TEST(BattleController, FloatingNumbersReachTheHudButNoneForTheKillingHit) {
    BattleRig rig;
    using Numbers = std::vector<std::pair<double, HpHudType>>;
    std::map<const CharacterModel*, Numbers> shown;
    // Amounts are collected per character in order of arrival, so two hits before one frame must
    // stay two entries, 7 and 3, and not merge into 10.
    rig.battle->FloatingNumber.Subscribe([&](CharacterController& view, double amount, HpHudType type) {
        shown[view.Model().get()].emplace_back(amount, type);
    });
    const auto bot = rig.Bots()[0];
    bot->Hit(7, {}, nullptr, 0, "bot_brawler", "x");
    bot->Hit(3, {}, nullptr, 0, "bot_brawler", "x");
    rig.Hero().Hit(4, {}, nullptr, 0, "bot_brawler", "x");
    rig.Frame();
    EXPECT_EQ(shown[bot.get()], (Numbers{{7, HpHudType::DamageSelf}, {3, HpHudType::DamageSelf}}));
    EXPECT_EQ(shown[&rig.Hero()], (Numbers{{4, HpHudType::Damage}}));
    // Indexing the map above adds entries by itself, so it is cleared to let the emptiness check
    // below mean that nothing was reported for anyone.
    shown.clear();
    Kill(*bot);
    rig.Frame();
    EXPECT_TRUE(shown.empty());
}

TEST(BattleController, OnlyThePlayersWeaponWearingOutIsReported) {
    BattleRig rig;
    int broken = 0;
    rig.battle->PlayerWeaponBroken.Subscribe([&] { ++broken; });
    // A bot's weapon wears out unnoticed.
    std::shared_ptr<CharacterModel> bot;
    std::shared_ptr<IDurabilityInventoryStack> axe;
    for (const auto& candidate : rig.Bots())
        for (const auto& part : candidate->Equip()->InventoryParts())
            for (const auto& cell : part->Cells())
                if (auto stack = std::dynamic_pointer_cast<IDurabilityInventoryStack>(cell->Stack());
                    stack && stack->Type() == "weapon" && !bot) {
                    bot = candidate;
                    axe = stack;
                }
    ASSERT_NE(axe, nullptr);
    // Leaves a single point: a durability of 40 would change by -39.
    axe->ChangeDurability(-axe->Durability() + 1);
    EXPECT_EQ(broken, 0);

    // Handed to the player, its last point is reported once.
    auto& from = *bot->Equip();
    // DragItemTo takes indexes, so the weapon's part and cell are searched for by address; -1
    // marks not found and stops the test before the drag.
    std::int32_t part = -1, cell = -1;
    for (std::size_t p = 0; p < from.InventoryParts().size(); ++p)
        for (std::size_t c = 0; c < from.InventoryParts()[p]->Cells().size(); ++c)
            if (from.InventoryParts()[p]->Cells()[c]->Stack().get() == axe.get()) {
                part = static_cast<std::int32_t>(p);
                cell = static_cast<std::int32_t>(c);
            }
    ASSERT_GE(part, 0);
    std::int32_t toPart = -1, toCell = -1;
    auto& to = *rig.Hero().Equip();
    for (std::size_t p = 0; p < to.InventoryParts().size(); ++p)
        for (std::size_t c = 0; c < to.InventoryParts()[p]->Cells().size(); ++c)
            if (to.InventoryParts()[p]->Cells()[c] == rig.Hero().WeaponCell()) {
                toPart = static_cast<std::int32_t>(p);
                toCell = static_cast<std::int32_t>(c);
            }
    ASSERT_GE(toPart, 0);
    from.DragItemTo(part, cell, to, toPart, toCell, true);
    // Read again from the hero's weapon cell, so the test does not rely on the drag keeping the
    // same stack object.
    const auto held = std::dynamic_pointer_cast<IDurabilityInventoryStack>(rig.Hero().WeaponCell()->Stack());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(rig.battle->PlayerView()->CurrentWeapon(), rig.Hero().Weapon());
    // Takes off all that is left, reaching zero in one change, which must raise the event exactly
    // once.
    held->ChangeDurability(-held->Durability());
    EXPECT_EQ(broken, 1);
}

TEST(ActionViews, AnAttacksSoundFollowsItsSwingAndNothingPlaysPastAList) {
    const WeaponView view("pistol", engine::Json::ParseNode(
                                        R"({"hit_sounds": ["shot_0", "shot_1"], "hit_empty_sounds": ["click_0"],)"
                                        R"("rechargeable_sound_id": "reload"})"));
    struct Case {
        std::int32_t index;
        bool reload;
        bool target;
        std::string sound;
    };
    // With a target the index picks from hit_sounds, without one from hit_empty_sounds: index 1
    // gives shot_1 in the first and nothing in the second, which has one entry. A reload sounds at
    // index 0 and is silent at 5. Negative indexes give an empty string too.
    const std::vector<Case> cases{{0, false, true, "shot_0"},  {1, false, true, "shot_1"}, {0, false, false, "click_0"},
                                  {1, false, false, ""},       {2, false, true, ""},       {0, true, true, "reload"},
                                  {5, true, true, ""},         {-1, false, true, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(AttackActionView::SoundOf(view, c.index, c.reload, c.target), c.sound)
            << c.index << " " << c.reload << " " << c.target;
}

}  // namespace
}  // namespace battle_test
