/*
 * Runs the stealth indicator with the game's own notice amount instead of a made-up one.
 * HudContent supplies the rule tables, AddGameRules copies the amount into them from the game's
 * content file, and the battle fixture holds the player and the bots. Most tests place bots around
 * the player, let a pass go by and read the trigger that shows. The last one skips the indicator
 * and compares NoticeMeasure with the plain amount over a grid of positions.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "engine/json/json.h"
#include "engine/scene/game_object.h"
#include "game/core/references.h"
#include "game/core/state.h"
#include "game/rules/arguments.h"
#include "game/rules/containers.h"
#include "game/ui/hud/stealth_status.h"
#include "tests/game/ui/hud/hud_content.h"
#include "tests/game/ui/hud/hud_fixture.h"
#include "tests/game/ui/ui_fixture.h"

namespace hud_test {
namespace {

// The arena's own notice amount measured for a player standing at (3, 0, 4): a bush that hides the
// player silences every bot, else one point for the 18 m ball and one for each of the cones of
// 14 m / 160, 10 m / 120, 6 m / 100 and 3 m / 90 degrees that hold the player. The indicator is
// the zone variant, with nothing to show at level 0.
struct StealthNotice : ::testing::Test {
    StealthNotice() {
        battle.Wear(HudContent::Make("hero"));
        Player().SetPosition(PlayerAt, true);
        engine::GameObject& object = ui.world.CreateGameObject("Stealth");
        indicator = &object.AddComponent<VorxStealthStatusController>();
        root = &ui.world.CreateGameObject("Root", &object.GetTransform());
        indicator->Container.Root = root;
        indicator->Container.States = {"s1", "s2", "s3", "s4", "s5"};
        indicator->Container.Locations = {{"arena", "stealth_notice"}};
        // The requirement is one that never holds, so level 0 hides the indicator instead of
        // showing "s1".
        indicator->ForceActiveRequirement = "never";
        ui.Frame();
        indicator->Init(ui.manager, battle);
        indicator->StartProcess();
    }
    ~StealthNotice() override { indicator->Dispose(); }

    // Changes the test document before it is used: it takes over the game's amount as it stands,
    // adds a requirement that is always false, and gives the default character the bush state that
    // Hide looks up. The distances expected below therefore depend on content.json.
    static void AddGameRules(const RawNodePtr& document) {
        const auto game = engine::Json::ParseNode(engine::Files::ReadAllText(engine::SourceTree() / "content/content.json"));
        GetNode(document, "amounts")->Set("stealth_notice", GetNode(GetNode(game, "amounts"), "stealth_notice"));
        GetNode(document, "requirements")->Set("never", engine::Json::ParseNode(R"({"type": "false"})"));
        GetNode(GetNode(document, "characters"), "default")->Set("states", engine::Json::Parse(R"(["in_bush_not_visible"])"));
    }

    CharacterModel& Player() { return battle.PlayerCharacter(); }
    // A live bot at the offset from the player, turned by the heading (0 faces +z).
    static HudCharacter Bot(engine::Vector3 offset, float heading) { return {nullptr, PlayerAt + offset, heading, false}; }
    // The trigger shown after a pass over the bots, or "-" while hidden.
    std::string SeenWith(std::vector<HudCharacter> bots) {
        battle.others = std::move(bots);
        ui.Run(0.6);  // past the top level's wait
        return root->ActiveSelf() ? indicator->CurrentState() : "-";
    }
    // Puts the player in the bush and leaves the player there, so a second call needs
    // RemoveFromBush first. With brokenCover the bush state is broken at the content clock's
    // present time, which leaves the player inside but noticeable.
    void Hide(bool brokenCover) {
        Player().AppendToBush(bush);
        if (brokenCover)
            std::dynamic_pointer_cast<InBushNotVisibleState>(Player().States()->Values().At("in_bush_not_visible"))
                ->BreakInvise(content.content.clock->now);
    }

    static inline const engine::Vector3 PlayerAt{3.0f, 0.0f, 4.0f};
    HudContent content{AddGameRules};
    UiWorld ui;
    FakeHudBattle battle{ui.world};
    VorxStealthStatusController* indicator = nullptr;
    engine::GameObject* root = nullptr;
    // Stands for the bush and needs no content: the same object is passed on entering and on
    // leaving.
    struct : IModel {
    } bush;
};

TEST_F(StealthNotice, ABotCountsOnlyWithinItsDetectorsReachAndTheRimIsWithin) {
    // Each row adds up the detectors that hold the player. At 8 m the ball, the 14 m cone and the
    // 10 m cone do, which makes 3. From 17 m overhead just the ball reaches. The last row is about
    // 24 m away, the root of 17² + 17², so it is outside the ball although neither coordinate
    // alone exceeds 18.
    const struct {
        const char* where;
        engine::Vector3 offset;
        float heading;
        const char* seen;
    } cases[] = {
        {"30 m ahead, facing the player: beyond every detector", {0, 0, 30}, 180, "-"},
        {"18.1 m ahead: just past the ball", {0, 0, 18.1f}, 180, "-"},
        {"on the ball's rim", {0, 0, 18}, 180, "s1"},
        {"16 m ahead: in the ball, past every cone", {0, 0, 16}, 180, "s1"},
        {"on the widest cone's rim", {0, 0, 14}, 180, "s2"},
        {"8 m ahead", {0, 0, 8}, 180, "s3"},
        {"5 m ahead", {0, 0, 5}, 180, "s4"},
        {"on the nearest cone's rim", {0, 0, 3}, 180, "s5"},
        {"2 m ahead, its back turned: cones in reach but not facing", {0, 0, 2}, 0, "s1"},
        {"2 m to the left, turned to the player", {-2, 0, 0}, 90, "s5"},
        {"17 m overhead", {0, 17, 0}, 180, "s1"},
        {"20 m overhead: height counts", {0, 20, 0}, 180, "-"},
        {"17 m behind and 17 m aside: each in reach, not both", {17, 0, -17}, 0, "-"},
    };
    for (const auto& c : cases) EXPECT_EQ(SeenWith({Bot(c.offset, c.heading)}), c.seen) << c.where;
}

TEST_F(StealthNotice, TheStrongestOfManyCountsHoweverManyStandBeyondReach) {
    std::vector<HudCharacter> crowd;
    // These bots stand at z from 25 to 31, so even the nearest is at least 25 m away and outside
    // the 18 m ball.
    for (int i = 0; i < 60; ++i) crowd.push_back(Bot({-40.0f + static_cast<float>(i), 0, 25.0f + static_cast<float>(i % 7)}, 180));
    EXPECT_EQ(SeenWith(crowd), "-");
    // Inserted in the middle, at index 30, so that neither end of the list is favoured. The bot
    // added next goes to the end and does not shift it, which is why crowd[30] below is still this
    // one.
    crowd.insert(crowd.begin() + 30, Bot({0, 0, 8}, 180));
    crowd.push_back(Bot({0, 0, 16}, 180));
    EXPECT_EQ(SeenWith(crowd), "s3") << "the one 8 m ahead, wherever it stands in the list";
    crowd[30].IsDead = true;
    EXPECT_EQ(SeenWith(crowd), "s1") << "fallen, it notices nothing: the one 16 m ahead is left";
}

TEST_F(StealthNotice, ABushSilencesEveryBotUntilThePlayersCoverIsBroken) {
    const std::vector<HudCharacter> bots = {Bot({0, 0, 2}, 180), Bot({0, 0, 40}, 180)};
    // The near bot reaches all five detectors, and the zone variant keeps the top level shown, so
    // "s5" can still be read after the wait.
    ASSERT_EQ(SeenWith(bots), "s5");
    Hide(false);
    EXPECT_EQ(SeenWith(bots), "-") << "hidden, near or far";
    // Leaves the bush before entering it again, so the second Hide starts from a player in the
    // open.
    Player().RemoveFromBush(bush);
    Hide(true);
    EXPECT_EQ(SeenWith(bots), "s5") << "in the bush with the cover broken, the near bot sees";
    EXPECT_EQ(SeenWith({Bot({0, 0, 40}, 180)}), "-") << "the far one does not";
}

// The measure must give what the amount gives on its own, for every bot near and far and with the
// player hidden or not: it only leaves out the checks that could not hold.
TEST_F(StealthNotice, TheMeasureGivesWhatTheAmountGivesAroundThePlayer) {
    // The plain amount serves as the reference, and the measure is built from that same object.
    const auto& amount = References::Instance().Amounts().At("stealth_notice")->Amount();
    const NoticeMeasure measure(amount);
    // The open case has to come first, because Hide is not undone within the loop.
    for (const bool hidden : {false, true}) {
        if (hidden) Hide(false);
        int noticed = 0;
        // The grid goes past the 18 m ball on each side, and 1.5 is exact in binary, so the loop
        // does reach 21. With 29 steps along each axis, two heights and five headings, one sweep
        // compares 29 x 29 x 2 x 5 = 8410 bots.
        for (float x = -21.0f; x <= 21.0f; x += 1.5f)
            for (float z = -21.0f; z <= 21.0f; z += 1.5f)
                for (const float y : {0.0f, 9.0f})
                    for (const float heading : {0.0f, 45.0f, 135.0f, 180.0f, 270.0f}) {
                        const engine::Vector3 at = PlayerAt + engine::Vector3(x, y, z);
                        Arguments bag;
                        // The bag holds the bot's position in the world, not its offset from the
                        // player.
                        bag.Set("x", static_cast<double>(at.x));
                        bag.Set("y", static_cast<double>(at.y));
                        bag.Set("z", static_cast<double>(at.z));
                        bag.Set("rotation", static_cast<double>(heading));
                        const double expected = amount->Generate(&Player(), &bag);
                        // Compared exactly and not within a tolerance: skipping a check that
                        // cannot hold must leave the sum unchanged.
                        ASSERT_EQ(measure.Of(Player(), bag), expected) << x << " " << y << " " << z << " " << heading;
                        // Counted because two results of zero agree as well. In the open, more
                        // than 100 bots must notice, so that the equality says something about the
                        // detectors.
                        noticed += expected > 0 ? 1 : 0;
                    }
        if (hidden)
            EXPECT_EQ(noticed, 0);
        else
            EXPECT_GT(noticed, 100) << "the sweep reaches into the detectors";
    }
}

}  // namespace
}  // namespace hud_test
