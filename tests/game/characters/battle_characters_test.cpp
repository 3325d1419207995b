// The player's character and three bots from content, run headless through the engine's battle
// systems on the game clock: a delay, a container unlock, a heal, and a bot killed and looted.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/json/json.h"
#include "game/characters/inventory/inventory_cells.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "game/characters/simple_actions.h"
#include "game/core/engine.h"
#include "game/core/systems/action_system.h"
#include "game/core/systems/ai_system.h"
#include "game/core/systems/effect_system.h"
#include "game/core/systems/time_resource_system.h"
#include "game/core/systems/use_durability_system.h"
#include "game/core/ts_now.h"
#include "game/core/unlock.h"
#include "game/location/location_model.h"
#include "game/rules/reward.h"
#include "game/shell/profile/player.h"
#include "tests/game/characters/character_fixture.h"

namespace character_test {
namespace {

using Strings = std::vector<std::string>;
// Thirty frames a second, in seconds.
constexpr double Frame = 1.0 / 30.0;

// Owns the whole battle: content, clock, profile, location, bots and engine. Members are built top
// to bottom before the constructor body runs, so their order below matters.
class BattleCharactersTest : public ::testing::Test {
protected:
    BattleCharactersTest() {
        // CharacterContent has installed its own fixed clock and a plain profile entity by now.
        // Both are replaced, so that the rules read the clock that Run advances and rewards go to
        // the real Player.
        RuleServices::SetClock(clock);
        CharacterServices::SetCurrentPlayer([this] { return player.get(); });
        // Must come before Character(), which is then stored as the hero.
        player->InstantiateCharacter();
        hero = player->Character();
        // The bots stand in a row at x = 0, 4 and 8, all at z = 6.
        for (int i = 0; i < 3; ++i)
            bots.push_back(characters.CreateCharacter("bot", {float(i) * 4, 0, 6}, player.get(), 180, "", 0));

        auto actions = std::make_shared<ActionSystem<CharacterModel>>();
        auto effects = std::make_shared<EffectSystem<CharacterModel>>();
        auto time = std::make_shared<TimeResourceSystem<CharacterModel, Player>>(player);
        auto wear = std::make_shared<UseDurabilitySystem<CharacterModel, TagInventoryCell, UseDurabilityInventoryStack>>(
            std::vector<std::string>{"weapon"});
        auto ai = std::make_shared<AiSystem<CharacterModel, Player, LocationModel>>(player, location);
        // Each system gets all four characters, so the hero and the bots go through the same
        // updates.
        for (const auto& character : All()) {
            actions->Add(character);
            effects->Add(character);
            time->Add(character);
            wear->Add(character);
            ai->Add(character);
        }
        engine.Add(actions);
        engine.Add(effects);
        engine.Add(time);
        engine.Add(wear);
        engine.Add(ai);
    }

    // Returns a new list with the hero first; changing it does not touch bots.
    std::vector<std::shared_ptr<CharacterModel>> All() const {
        auto all = bots;
        all.insert(all.begin(), hero);
        return all;
    }

    // One frame: the game clock moves on, the engine steps by that advance, the profile follows.
    void Run(double seconds) {
        // The small slack absorbs rounding in the repeated sum. Run(0.6) is 18 frames, and without
        // it a sum ending just under 0.6 would add a nineteenth.
        for (double t = 0; t < seconds - 1e-9; t += Frame) {
            const double before = clock->Now();
            clock->Update(Frame);
            // Steps by what the clock actually moved and not by Frame, so the systems cannot drift
            // from the time the rules read.
            engine.Update(clock->Now() - before);
            player->UpdateTime(clock->Now());
        }
    }

    // Has to stay the first member: it installs the database that the initialisers of player,
    // location and characters read. Being first it is also destroyed last, and its destructor
    // clears the installed clock and current player.
    CharacterContent content;
    std::shared_ptr<TsNow> clock = std::make_shared<TsNow>(1000.0, TsNow::DefaultMaxAberration);
    std::shared_ptr<Player> player = std::make_shared<Player>("0", content.Database(), *clock, RawNode::Make());
    std::shared_ptr<LocationModel> location = std::make_shared<LocationModel>("arena", content.Database(), clock, RawNode::Make());
    Characters characters{clock, References::Instance().GetNode("characters"), RawNode::Make()};
    Engine engine;
    std::shared_ptr<CharacterModel> hero;
    std::vector<std::shared_ptr<CharacterModel>> bots;
};

TEST_F(BattleCharactersTest, DelayUnlockAndHealRunOnTheGameClockAndAKilledBotLeavesItsGoodsAsLoot) {
    // Three and not four: the hero belongs to the player and is not in this collection.
    ASSERT_EQ(characters.Count(), 3u);
    ASSERT_EQ(hero->Id(), "character");

    // A bot waits half a second.
    auto delay = std::make_shared<DelayAction>(*bots[0], 0.5f, true, false);
    // Init runs before the action is added, here and for the unlock below.
    delay->Init();
    bots[0]->Actions()->Add(delay);

    // Another opens a chest that takes one second.
    auto chest = std::make_shared<Entity>("chest");
    // The chest is a bare entity; the unlock model is attached to it as a property and also handed
    // to the action.
    auto unlock = std::make_shared<UnlockModel>(
        std::make_shared<const UnlockDescription>("unlock", engine::Json::ParseNode(R"({"unlock_duration": 1.0})")),
        RawNode::Make());
    chest->AddProperty("unlock", unlock);
    auto opening = std::make_shared<BotUnlockLootObjectAction>(*bots[1], chest, unlock);
    opening->Init();
    bots[1]->Actions()->Add(opening);

    // The player, hurt, uses a herb: 5 ticks of 2 s of +5 health, lasting 9 s.
    hero->Hit(40, {0, 0, 0}, nullptr, 0, "bot", "Cy");
    // The first cell of the first part, where the starting herbs lie.
    const auto herb = hero->Inventories()->InventoryParts()[0]->Cells()[0]->Stack();
    herb->UseBehaviour().Use(player.get(), hero.get(), hero->Inventories().get());
    ASSERT_EQ(hero->Actions()->Peek()->Type(), "heal");

    // 0.6 s is past the half-second wait but short of the one-second unlock, so the two actions
    // are told apart.
    Run(0.6);
    EXPECT_EQ(bots[0]->Actions()->Peek()->Type(), "idle");
    EXPECT_EQ(bots[1]->Actions()->Peek()->Type(), "bot_unlock_loot");
    EXPECT_FALSE(unlock->State());
    // 1.2 s in total, now past the unlock.
    Run(0.6);
    EXPECT_TRUE(unlock->State());
    EXPECT_EQ(bots[1]->Actions()->Peek()->Type(), "idle");

    // 9.2 s in total, just past the 9 s of the heal action. The action is over and one herb is
    // used up, while the effect is given more time below.
    Run(8.0);
    EXPECT_EQ(hero->Actions()->Peek()->Type(), "idle");
    EXPECT_EQ(herb->GetAmount(), 1);
    // The effect ticks once a second of game time, every 2 s one heal.
    Run(3.0);
    // 60 left after the hit plus 5 heals of 5 makes 85. After 12.2 s the effect must also have
    // removed itself.
    EXPECT_EQ((*hero->Stats())["health"].Amount(), 85);
    EXPECT_TRUE(hero->Effects()->EffectsData().empty());

    // The "damage" reward kills a bot, which drops its goods.
    RewardLog().clear();
    // A damage of 100 exceeds the 60 health of the bot, so one award kills it.
    BuildTyped<IReward>(engine::Json::ParseNode(R"({"type": "damage", "amount": {"type": "single", "amount": 100}})"))
        ->Award(bots[2].get(), nullptr);
    // Three frames pass before the loot is read.
    Run(0.1);
    EXPECT_TRUE(bots[2]->IsDead());
    // "0" is the id given to the Player above: the die reward is paid to the current player, with
    // the dead bot as its argument.
    EXPECT_EQ(RewardLog(), (Strings{"die:bot@0/bot"}));
    EXPECT_EQ(CellIds(*bots[2]->Inventories()), (Strings{"woodx3", "herbx1", "vestx1", "-", "-", "-", "-", "-", "-"}));
    // Bots are keyed from "0" in order of creation, and a dead one stays in the collection.
    EXPECT_EQ(characters.GetItem("2"), bots[2]);
}

}  // namespace
}  // namespace character_test
