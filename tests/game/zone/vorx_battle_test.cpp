// The zone match over a battle on the game's own arena, headless: with the HUD and the result
// dialog replaced by recorders, or with the battle's own HUD.

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "engine/json/json.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/battle/battle_rules.h"
#include "game/battle/character_controller.h"
#include "game/characters/character_model.h"
#include "game/characters/characters.h"
#include "game/location/location_description.h"
#include "game/location/location_model.h"
#include "game/rules/rule_services.h"
#include "game/shell/profile/player.h"
#include "engine/render/scene/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "game/battle/battle_hud.h"
#include "game/ui/dialogs/overlay_dialogs_controller.h"
#include "game/ui/dialogs/vorx_reward_notify_dialog.h"
#include "game/ui/hud/battle_hud_scene.h"
#include "game/ui/hud/battle_ui_controller.h"
#include "game/ui/hud/minimap.h"
#include "game/ui/hud/status_controller.h"
#include "game/ui/hud/stealth_status.h"
#include "game/ui/hud/zone_hud.h"
#include "game/zone/vorx.h"
#include "game/zone/vorx_battle_controller.h"
#include "game/zone/vorx_controller.h"
#include "game/zone/vorx_kill_controller.h"
#include "game/zone/vorx_scene.h"
#include "game/zone/zone_damage_controller.h"
#include "tests/game/battle/battle_fixture.h"
#include "tests/game/ui/ui_fixture.h"

namespace game {
namespace {

// One object stands in for four of the zone's panel interfaces, so a test reads all their calls in
// one place. Both draw calls store maxCount - dieCount, the number still alive: 10 in the match
// and 1 dead is kept as 9.
struct RecordingHud final : IVorxLifePlayers, IVorxZoneInfo, IVorxNotifyEvent, IVorxSpawnPlayers {
    void Init() override {}
    void Init(Vorx&) override {}
    void DrawText(int maxCount, int dieCount) override { alive.push_back(maxCount - dieCount); }
    void Hide() override { ++hidden; }
    // Kept apart from alive because the match's start draws the count without a notice: after two
    // deaths in a match of four, alive holds 4, 3, 2 while notices holds 3, 2.
    void DrawLifePlayersCountText(int maxCount, int dieCount) override { notices.push_back(maxCount - dieCount); }
    void AddSpawned() override { ++spawned; }
    // Lowers the counter that AddSpawned raises, so spawned is the number of spawned bots still
    // living, not a total.
    void CharactersOnDied() override { --spawned; }
    void Dispose() override { ++disposed; }

    std::vector<int> alive, notices;
    int hidden = 0, spawned = 0, disposed = 0;
};

// Values and shows are recorded separately, so a test can tell a repeated SetValues from a
// repeated Show. The confirm handler is kept for the test to call as the dialog's button would.
struct RecordingResult final : IVorxResult {
    void SetValues(std::int32_t kills, std::int32_t place) override { values.push_back({kills, place}); }
    void Show() override { ++shown; }
    void SetOnConfirm(std::function<void()> handler) override { confirm = std::move(handler); }

    std::vector<std::pair<int, int>> values;
    int shown = 0;
    std::function<void()> confirm;
};

// The game's document with the arena's seed fixed, its own bots and their events taken out (each
// test places the still bots it counts), a match of nine opponents, and the match's description
// changed by edit.
engine::RawNode& Child(engine::RawNode& node, const char* key) { return *node.At(key).AsNode(); }

// Parses the content file afresh on every call and returns the changed tree as text, so one test's
// edits reach neither the file nor another rig.
std::string Document(const std::function<void(engine::RawNode&)>& edit) {
    auto document = engine::Json::ParseNode(engine::Files::ReadAllText(engine::SourceTree() / "content/content.json"));
    auto& arena = Child(Child(*document, "locations"), "vorx_0");
    arena.Set("seed", std::int64_t{4242});
    arena.Set("avatars", engine::Json::Parse("{}"));
    arena.Set("events", engine::Json::Parse("{}"));
    // The tests' bots stand still, so that only the zone and the cull hurt anyone.
    Child(Child(*document, "avatars"), "bot_brawler").Set("behaviour", engine::Json::Parse(R"({"type": "null"})"));
    auto& vorx = Child(Child(*document, "vorx"), "vorx_0");
    vorx.Set("enemy_count", std::int64_t{9});
    // The edit runs last so that it can override what is set above, as the test that lowers
    // enemy_count from 9 to 3 does.
    if (edit) edit(vorx);
    return engine::Json::Write(document);
}

// One stage that waits 100 s at radius 5 around the origin, after a start delay of 1 s.
void SmallZone(engine::RawNode& vorx, double damage, double damageDelay, std::int64_t enemies) {
    vorx.Set("delay", 1.0);
    vorx.Set("enemy_count", enemies);
    auto& zone = Child(vorx, "zone");
    // Only the amount changes; the rest of the damage node stays as the content has it.
    Child(zone, "damage").Set("amount", damage);
    zone.Set("damage_delay", damageDelay);
    // The whole list is replaced, so the content's own stages are gone. The longest run over this
    // zone is about 7 s, far inside the 100 s wait, so the blue circle stays at radius 5 while the
    // white one already shows the finish radius of 1.
    zone.Set("behaviours_info", engine::Json::Parse(R"([{"delay": 100, "duration": 10, "start_radius": 5,
        "finish_radius": 1, "offset": 0}])"));
}

// The battle rig over the zone's scene; the zone's panels and result dialog are recorders unless
// the test attaches the battle's HUD.
struct VorxRig : battle_test::BattleRig {
    // The edit is applied while the document is built, before the base rig exists, so it can touch
    // nothing of the rig itself.
    explicit VorxRig(const std::function<void(engine::RawNode&)>& edit = nullptr, bool recorders = true)
        : BattleRig(Document(edit), [](engine::World& world) -> BattleController& { return BuildVorxScene(world); }) {
        // The rig knows its battle by the base type. The cast is unchecked and relies on
        // BuildVorxScene having made a VorxBattleController.
        vorx = static_cast<VorxBattleController*>(battle);
        zone = vorx->VorxController.Get();
        // Requests for the lobby are counted here instead of being carried out. This is set before
        // the early return below, so a rig with the real HUD counts them too.
        zone->QueueLobby = [this] { ++lobbies; };
        if (!recorders) return;
        // The zone keeps plain pointers to the recorders, which are members of this rig, and must
        // let go of them before the rig's members are destroyed.
        zone->LifePlayersController = &hud;
        zone->ZoneInfoController = &hud;
        zone->NotifyEventController = &hud;
        zone->SpawnPlayersController = &hud;
        zone->ResultDialog = &result;
    }
    // The recorders go before the rig's own disposal would reach them.
    ~VorxRig() { battle->Dispose(); }

    // Starts the battle; with the player at the origin, inside the small zone.
    void Start(bool heroAtOrigin = false) {
        BattleRig::Start();
        // Only x and z go to zero, the centre of the circles that SmallZone sets; the height stays
        // the hero's own.
        if (heroAtOrigin) Hero().SetPosition({0.0f, Hero().Position().y, 0.0f}, true);
    }

    // A bot of the arena near the player, so that no cull takes it.
    std::shared_ptr<CharacterModel> Bot(engine::Vector3 offset = {1.0f, 0.0f, 1.0f}) {
        // The offset counts from the hero, not from the world's origin. After Start(true) the two
        // agree, so an offset of {40, 0, 40} stands about 56.6 from the centre of the zone.
        return battle->Location()->Characters()->CreateCharacter("bot_brawler", Hero().Position() + offset,
                                                                 player.get(), 0.0f, "", 0);
    }
    static void Kill(CharacterModel& character, const std::string& by) {
        // The damage is far beyond a bot's or the hero's health, so one hit kills. The name in by
        // decides the credit: "player" makes it a player's kill, while an empty name counts as a
        // death and no kill.
        character.Hit(1000000, character.Position(), nullptr, 0, by, "");
    }
    double Health(const CharacterModel& character) const { return (*character.Stats())["health"].Amount(); }
    double Coins() const { return player->Resources()["coins"].Amount(); }

    VorxBattleController* vorx = nullptr;
    VorxController* zone = nullptr;
    RecordingHud hud;
    RecordingResult result;
    int lobbies = 0;
};

// The zone's battle with the HUD the game gives it, over the fake game manager; the profile's rank
// is the one the result dialog applies the match to.
struct VorxHudRig {
    // Where the rank's events go when the match is applied.
    struct NoAnalytics final : IRuleAnalytics {
        void CustomTrack(const std::string&, const std::string&, const std::string&, std::int32_t) override {}
    };

    // The rig is built without recorders, which leaves the zone's panel pointers for
    // AttachBattleHud to fill. That has to come before Start, since the start of the match already
    // draws the number alive.
    explicit VorxHudRig(const std::function<void(engine::RawNode&)>& edit = nullptr) : rig(edit, false) {
        RuleServices::SetAnalytics(analytics);
        AttachBattleHud(*rig.battle, ui.manager);
        ui.manager.cache->Init(ui.manager);
        // The manager gets the rank of the rig's own player, so what the result dialog applies can
        // be read back from rig.player.
        ui.manager.rank = &rig.player->GetRank();
        // The panels look their texts up by these keys. {0} takes the place, so 9 comes out as
        // "Place #9".
        ui.manager.localization.AddTerms("English", {{VorxRewardNotifyDialogContoller::PlaceTerm, "Place #{0}"},
                                                     {"vorx_life_players_count_key", "Alive"},
                                                     {"vorx_zone_status_stable_key", "Zone holds"}});
        ui.manager.localization.SetCurrentLanguage("English");
        rig.Start(true);
    }
    // The analytics are registered statically and would outlast this rig, so they are taken out
    // again for the tests that follow.
    ~VorxHudRig() { RuleServices::SetAnalytics(nullptr); }

    template <class T>
    T& Only() {
        // A missing panel and a duplicate both throw, with the number found in the message, so a
        // HUD that builds a panel twice fails here rather than handing the test an arbitrary one.
        const auto found = rig.world.FindObjectsOfType<T>();
        if (found.size() != 1) throw std::runtime_error(std::to_string(found.size()) + " of a panel that is one");
        return *found[0];
    }
    BattleUiController& Hud() const { return *rig.battle->Hud->Root; }
    VorxRewardNotifyDialogContoller& Dialog() { return Only<VorxRewardNotifyDialogContoller>(); }
    // A null label becomes a readable mismatch in the test's output instead of a crash.
    static std::string TextOf(const engine::Label* label) { return label ? label->Text() : "(no label)"; }

    std::shared_ptr<NoAnalytics> analytics = std::make_shared<NoAnalytics>();
    // Declared before rig because members are destroyed in reverse order: the battle and its HUD
    // go first, while the manager they are attached to still exists.
    UiWorld ui;
    VorxRig rig;
};

TEST(VorxBattleHud, TheZoneRunsOnTheHudsOwnPanelsOneOfEachAndTheyFollowTheMatch) {
    VorxHudRig hud([](engine::RawNode& vorx) { SmallZone(vorx, 1, 1, 9); });
    auto& life = hud.Only<VorxLifePlayersController>();
    auto& info = hud.Only<VorxZoneInfoController>();
    auto& notice = hud.Only<VorxNotifyEventController>();
    EXPECT_EQ(hud.rig.world.FindObjectsOfType<OverlayDialogsController>().size(), 1u);
    EXPECT_TRUE(hud.rig.world.FindObjectsOfType<VorxSpawnPlayersController>().empty()) << "a developer's aid only";
    auto& zone = *hud.rig.zone;
    // Addresses are compared, so a second panel of the same type wired to the zone would fail even
    // if it drew the same text.
    EXPECT_EQ(zone.LifePlayersController, &life);
    EXPECT_EQ(zone.ZoneInfoController, &info);
    EXPECT_EQ(zone.NotifyEventController, &notice);
    // The bot created and killed further down also shows that the match runs with this pointer
    // left null.
    EXPECT_EQ(zone.SpawnPlayersController, nullptr);
    EXPECT_EQ(zone.ResultDialog, &hud.Dialog());
    EXPECT_EQ(hud.ui.manager.DialogsModel().OverlayDialogs(), hud.Hud().Container.OverlayDialogsController);

    // In the game's language, not the process's.
    EXPECT_EQ(VorxHudRig::TextOf(life.Text), "Alive 10");
    // One death has to reach both panels: ten in the match less one dead is 9 on the life count
    // and on the notice.
    VorxRig::Kill(*hud.rig.Bot(), "player");
    EXPECT_EQ(VorxHudRig::TextOf(life.Text), "Alive 9");
    EXPECT_EQ(VorxHudRig::TextOf(notice.Text), "Alive 9");
    EXPECT_TRUE(notice.Text->Enabled()) << "the death notice shows";

    hud.rig.Run(1.1);  // past the start delay: the stage waits 100 s
    // About 0.1 s of the 100 s wait has passed, so the time left is one minute and some 40
    // seconds. Only the minute is compared, which keeps the check free of how the seconds round.
    EXPECT_EQ(VorxHudRig::TextOf(info.Text).rfind("Zone holds\n01:", 0), 0u) << VorxHudRig::TextOf(info.Text);
}

TEST(VorxBattleHud, ThePlayersDeathHidesTheHudAndTheZonePanelsKeepsTheVignetteOnAndShowsTheResult) {
    VorxHudRig hud;
    auto& battleHud = hud.Hud();
    // The radar the minimap draws on; the arena's HUD has none of its own.
    auto& radarObject = hud.rig.world.CreateGameObject("Radar");
    auto& minimap = radarObject.AddComponent<MiniMapRenderer>();
    minimap.RadarRenderer = &radarObject.AddComponent<engine::RawImage>();
    battleHud.Container.MiniMapRenderer = &minimap;
    auto& info = hud.Only<VorxZoneInfoController>();
    auto& life = hud.Only<VorxLifePlayersController>();
    auto& notice = hud.Only<VorxNotifyEventController>();
    auto& vignette = *battleHud.DamageVignet();
    // Read before any death, so that the later comparison shows what the dialog itself added.
    const auto before = hud.rig.player->GetRank().BattlePoints();
    hud.rig.Frame();

    // The order matters: the opponent has to die while the match still counts deaths. One of nine
    // dead leaves eight, and that makes the place below.
    VorxRig::Kill(*hud.rig.Bot(), "player");
    VorxRig::Kill(hud.rig.Hero(), "bot_brawler");
    EXPECT_FALSE(battleHud.IsUiEnabled());
    EXPECT_FALSE(battleHud.Container.MainUiController->Container.RootGo->ActiveSelf());
    EXPECT_FALSE(minimap.RadarRenderer->Enabled()) << "the radar is off";
    EXPECT_FALSE(info.GetGameObject().ActiveSelf()) << "the status line is hidden";
    EXPECT_EQ(VorxHudRig::TextOf(info.Text), "");
    EXPECT_EQ(VorxHudRig::TextOf(life.Text), "");
    EXPECT_FALSE(notice.Text->Enabled());
    EXPECT_EQ(notice.CanvasGroup->Alpha(), 0.0f);

    auto& dialog = hud.Dialog();
    EXPECT_TRUE(dialog.IsShow());
    // The place is handed over counting from zero. The recorder in the matching test gets 8 for
    // the same two deaths, and the dialog prints one more.
    EXPECT_EQ(VorxHudRig::TextOf(dialog.Container.PlaceLabel), "Place #9") << "eight opponents still alive";
    EXPECT_GT(hud.rig.player->GetRank().BattlePoints(), before) << "showing applied the match";
    EXPECT_EQ(hud.rig.preferences.GetInt(std::string(DeathCountKey), 0), 1);

    // The wait lets the dialog's lock run out, which the assertion below confirms before the
    // button is raised. It also gives a fade the time to show, had the vignette started one.
    hud.rig.Run(3.0);
    EXPECT_EQ(vignette.FadeLevel(), 0.0f);
    EXPECT_EQ(vignette.Image->RendererAlpha(), 1.0f) << "the vignette stays fully on";
    ASSERT_FALSE(dialog.IsLocked());
    // Raising the button's signal follows the real path from the dialog through the zone to
    // QueueLobby, where the rig counts it.
    dialog.ConfirmButton->OnClick.Raise();
    EXPECT_EQ(hud.rig.lobbies, 1);
}

// The eye over the player: the level of the bot that notices the player most, by its distance and by
// whether the player stands in its view, shown with that level's picture; "-" while hidden.
struct StealthEye {
    // Looks the eye up through the HUD's chain of containers, so it needs a HUD that is already
    // attached. It keeps references and must not outlive the rig.
    explicit StealthEye(VorxHudRig& hud)
        : hud(hud), eye(*hud.Hud().Container.FollowStats->Container.StealthStatusController) {}
    std::string Seen() const {
        const auto* picture = eye.Container.Root->GetComponentInChildren<engine::Image>();
        // The root's own active flag decides first: a hidden eye reads "-" even if a picture from
        // an earlier level is still set.
        if (!eye.Container.Root->ActiveSelf()) return "-";
        return picture && picture->GetSprite() ? picture->GetSprite()->name : "(no picture)";
    }
    // A still bot at the offset from the player, turned by the heading (0 faces +z).
    void Place(CharacterModel& bot, engine::Vector3 offset, float heading) {
        // The bot is moved relative to where the hero stands now, so Place can be called again
        // after the hero has moved.
        bot.SetPosition(hud.rig.Hero().Position() + offset, true);
        bot.SetRotation({0.0f, heading, 0.0f});
        hud.rig.Run(0.6);  // past a pass of the top level's wait
    }
    VorxHudRig& hud;
    StealthStatusController& eye;
};

TEST(VorxStealthEye, TheNearestBotInFrontRaisesTheLevelAndOneFarOrBehindLowersOrHidesIt) {
    VorxHudRig hud;
    StealthEye stealth(hud);
    ASSERT_NE(dynamic_cast<VorxStealthStatusController*>(&stealth.eye), nullptr) << "the arena's own variant";
    EXPECT_EQ(stealth.Seen(), "-") << "nobody about";
    // A single far bot is within the three the cull leaves alone, so it lives until the cases
    // bring it closer.
    auto bot = hud.rig.Bot({30.0f, 0.0f, 30.0f});
    // A bot on the +z side looks back at the player with a heading of 180, one on the +x side with
    // 270. Distance lowers the level from 5 to 2 while the bot faces the player; a bot close by
    // that looks elsewhere still gives level 1, and at 30 m the eye is hidden.
    const struct {
        const char* where;
        engine::Vector3 offset;
        float heading;
        const char* seen;
    } cases[] = {
        {"2 m ahead, facing the player", {0, 0, 2}, 180, "Hud/stealth_5"},
        {"5 m ahead, facing the player", {0, 0, 5}, 180, "Hud/stealth_4"},
        {"8 m ahead, facing the player", {0, 0, 8}, 180, "Hud/stealth_3"},
        {"12 m ahead, facing the player", {0, 0, 12}, 180, "Hud/stealth_2"},
        {"2 m ahead, its back turned", {0, 0, 2}, 0, "Hud/stealth_1"},
        {"beside the player, looking along", {-2, 0, 0}, 0, "Hud/stealth_1"},
        {"30 m ahead, facing the player", {0, 0, 30}, 180, "-"},
        {"2 m to the right, turned to the player", {2, 0, 0}, 270, "Hud/stealth_5"},
    };
    // The same bot goes through all the rows, so each row also checks that the level left by the
    // one before is replaced, such as hidden at 30 m and level 5 again at 2 m.
    for (const auto& c : cases) {
        stealth.Place(*bot, c.offset, c.heading);
        EXPECT_EQ(stealth.Seen(), c.seen) << c.where;
    }
    // The strongest notice counts: a farther bot beside a nearer one changes nothing.
    auto farther = hud.rig.Bot({0.0f, 0.0f, 12.0f});
    // Turned to the player at 12 m, this bot alone would give level 2, so a result of 4 can come
    // only from the nearer one at 5 m.
    farther->SetRotation({0.0f, 180.0f, 0.0f});
    stealth.Place(*bot, {0, 0, 5}, 180);
    EXPECT_EQ(stealth.Seen(), "Hud/stealth_4");
    // With a heading of 0 on the -z side the bot still faces the player, so distance alone takes
    // it out of the count.
    stealth.Place(*bot, {0, 0, -30}, 0);
    EXPECT_EQ(stealth.Seen(), "Hud/stealth_2") << "the farther one alone";
}

TEST(VorxStealthEye, HiddenInABushNobodyNoticesAndTheEyeRestsAtLevelOne) {
    VorxHudRig hud;
    StealthEye stealth(hud);
    auto bot = hud.rig.Bot();
    stealth.Place(*bot, {0, 0, 2}, 180);
    EXPECT_EQ(stealth.Seen(), "Hud/stealth_5");
    // An empty model is enough, since the bush matters here only as the object that is added and
    // later removed. The same one has to be given to both calls.
    struct Bush : IModel {} bush;
    hud.rig.Hero().AppendToBush(bush);
    // Leaving level 5 takes longer than 0.1 s allows for, so the run matches the one in Place.
    // From level 1 the eye follows within 0.1 s, both up to 5 and down to hidden.
    hud.rig.Run(0.6);
    EXPECT_EQ(stealth.Seen(), "Hud/stealth_1") << "hidden: noticed by none, and the bush requirement holds";
    hud.rig.Hero().RemoveFromBush(bush);
    hud.rig.Run(0.1);
    EXPECT_EQ(stealth.Seen(), "Hud/stealth_5");
    hud.rig.Hero().AppendToBush(bush);
    // Hidden first and then moved away: in the open this distance hides the eye, so level 1 here
    // is owed to the bush alone.
    stealth.Place(*bot, {0, 0, 30}, 180);
    EXPECT_EQ(stealth.Seen(), "Hud/stealth_1") << "far and hidden alike";
    hud.rig.Hero().RemoveFromBush(bush);
    hud.rig.Run(0.1);
    EXPECT_EQ(stealth.Seen(), "-") << "in the open with nobody near";
}

TEST(VorxBattle, StartsTheMatchOfTheArenaAndHandsItToTheProfileUntilDisposed) {
    VorxRig rig;
    rig.Start();
    ASSERT_TRUE(rig.vorx->Vorx());
    // The profile holds the same match object as the battle, not an equal one.
    EXPECT_EQ(rig.player->Vorx(), rig.vorx->Vorx());
    EXPECT_EQ(rig.hud.alive, std::vector<int>{10}) << "nine opponents and the player";
    ASSERT_TRUE(rig.zone->BlueZone() && rig.zone->WhiteZone());
    EXPECT_EQ(&rig.zone->BlueZone()->GetTransform().Parent()->GetGameObject(), &rig.battle->LocationTransform().GetGameObject());
    // The rig's destructor disposes the battle once more, so Dispose has to bear a second call.
    rig.battle->Dispose();
    EXPECT_FALSE(rig.player->Vorx());
    EXPECT_FALSE(rig.zone->BlueZone());
}

// Five bots are spawned for an enemy count of 3, so the end of the match must follow the number of
// deaths and not the number of bots left standing.
TEST(VorxBattle, TheEnemyCountthDeathEndsTheMatchOnceHoweverManyWereSpawned) {
    VorxRig rig([](engine::RawNode& vorx) { vorx.Set("enemy_count", std::int64_t{3}); });
    rig.Start();
    std::vector<std::shared_ptr<CharacterModel>> bots;
    for (int i = 0; i < 5; ++i) bots.push_back(rig.Bot());
    EXPECT_EQ(rig.hud.spawned, 5);
    const double coins = rig.Coins();

    VorxRig::Kill(*bots[0], "player");
    VorxRig::Kill(*bots[1], "");  // the zone's or the cull's
    EXPECT_EQ(rig.result.shown, 0);
    EXPECT_EQ(rig.hud.notices, (std::vector<int>{3, 2}));
    VorxRig::Kill(*bots[2], "player");
    EXPECT_TRUE(rig.zone->Paused);
    EXPECT_EQ(rig.result.shown, 1);
    // Two of the three deaths were the player's, and none of the three counted opponents is left,
    // which gives place 0.
    EXPECT_EQ(rig.result.values, (std::vector<std::pair<int, int>>{{2, 0}}));
    EXPECT_EQ(rig.hud.alive, (std::vector<int>{4, 3, 2, 1}));

    // A fourth death beyond the enemy count: the counters and the reward go on, while the result
    // stays as it was first shown.
    VorxRig::Kill(*bots[3], "player");
    EXPECT_EQ(rig.zone->OpponentDeaths(), 4) << "a death after the win is still counted";
    EXPECT_EQ(rig.zone->PlayerKills(), 3);
    EXPECT_EQ(rig.result.shown, 1) << "but the result is not shown again";
    EXPECT_EQ(rig.result.values.size(), 1u);
    // Four deaths at 2 coins, including the one with no killer's name.
    EXPECT_DOUBLE_EQ(rig.Coins(), coins + 4 * 2) << "every counted death pays, the zone's too";
    EXPECT_EQ(rig.hud.spawned, 1);
    ASSERT_EQ(rig.zone->Result().Deaths.size(), 4u);
    EXPECT_FALSE(rig.zone->Result().Deaths[1].ByPlayer);
}

TEST(VorxBattle, ThePlayersDeathShowsThePlaceAndNoLaterDeathCounts) {
    VorxRig rig;
    rig.Start();
    auto first = rig.Bot();
    auto second = rig.Bot();
    VorxRig::Kill(*first, "player");
    VorxRig::Kill(rig.Hero(), "bot_brawler");
    // One kill, and eight of the nine opponents alive when the player fell.
    EXPECT_EQ(rig.result.values, (std::vector<std::pair<int, int>>{{1, 8}}));
    EXPECT_EQ(rig.result.shown, 1);
    // The recorder serves several panel pointers with one counter, so 1 means a single Hide across
    // all of them.
    EXPECT_EQ(rig.hud.hidden, 1);
    // This opponent dies after the player, so the match is over and the count stays at 1.
    VorxRig::Kill(*second, "");
    EXPECT_EQ(rig.zone->OpponentDeaths(), 1);
    EXPECT_EQ(rig.result.shown, 1);
    EXPECT_EQ(rig.preferences.GetInt(std::string(DeathCountKey), 0), 1);
}

TEST(VorxBattle, SubscribedCharactersAreHeldAtTheLeaveLine) {
    VorxRig rig;
    rig.Start();
    auto bot = rig.Bot();
    const auto& description = *rig.battle->Location()->Description();
    const auto start = bot->Position();
    // The first whole x at which the leave test holds: the line itself.
    float line = start.x;
    while (!CheckLeavePosition(description, line, start.z, false)) line += 1.0f;
    // The first move, one unit short of the line, has to be accepted; the second, onto the line,
    // leaves the bot where the first put it. Without the first, a bot that cannot be moved at all
    // would go unnoticed.
    bot->SetPosition({line - 1.0f, start.y, start.z}, true);
    EXPECT_FLOAT_EQ(bot->Position().x, line - 1.0f);
    bot->SetPosition({line, start.y, start.z}, true);
    EXPECT_FLOAT_EQ(bot->Position().x, line - 1.0f) << "vetoed at the line";

}

// The expected loss is the number of whole delays in seconds times the damage of a hit: 3.05 s at
// a delay of 1 gives three hits, and 3 * 5 = 15.
struct DamageCase {
    double damage;
    double damageDelay;
    double seconds;  // after the start delay
    double lost;     // by the bot outside the zone
};

class VorxZoneDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(VorxZoneDamage, HurtsThoseOutsideTheBlueCircleOncePerDelay) {
    const auto c = GetParam();
    VorxRig rig([&](engine::RawNode& vorx) { SmallZone(vorx, c.damage, c.damageDelay, 9); });
    rig.Start(true);
    // About 56.6 from the centre against a radius of 5. It is the one far bot, too few for the
    // cull, so whatever health it loses is the zone's doing.
    auto outside = rig.Bot({40.0f, 0.0f, 40.0f});
    // About 2.8 from the centre, well within the radius of 5.
    auto inside = rig.Bot({2.0f, 0.0f, 2.0f});
    const double before = rig.Health(*outside);
    rig.Run(1.0);  // the start delay: the zones are enabled at its end
    EXPECT_DOUBLE_EQ(rig.Health(*outside), before);
    rig.Run(c.seconds);
    EXPECT_DOUBLE_EQ(before - rig.Health(*outside), c.lost);
    EXPECT_DOUBLE_EQ(rig.Health(*inside), before) << "no harm inside the blue circle";
    EXPECT_DOUBLE_EQ(rig.Health(rig.Hero()), before);
}

// The extra 0.05 s keeps the last hit clear of the end of the run, so frame rounding cannot lose
// it. With a damage of 1.5, two hits take 2 and not 3, since the fraction of each hit is dropped.
INSTANTIATE_TEST_SUITE_P(Cases, VorxZoneDamage,
                         ::testing::Values(
                             // the first hit comes one delay after the zones are enabled
                             DamageCase{5, 1, 0.9, 0}, DamageCase{5, 1, 1.05, 5}, DamageCase{5, 1, 3.05, 15},
                             // a damage below one hits with 0
                             DamageCase{0.9, 1, 3.05, 0}, DamageCase{1.5, 1, 2.05, 2}));

TEST(VorxBattle, AZoneDamageDelayOfZeroStillWaitsAFrameBetweenHits) {
    VorxRig rig([](engine::RawNode& vorx) { SmallZone(vorx, 1, 0, 9); });
    rig.Start(true);
    auto outside = rig.Bot({40.0f, 0.0f, 40.0f});
    const double full = rig.Health(*outside);
    while (rig.Health(*outside) == full && rig.frames < 100) rig.Frame();
    // The loop stops at the first frame that costs health, so the difference is what one frame
    // did. Its bound of 100 frames turns a zone that does not hit into a failure instead of an
    // endless loop.
    const double first = rig.Health(*outside);
    EXPECT_DOUBLE_EQ(full - first, 1.0) << "one hit in the frame of the first";
    // Ten frames, ten hits of 1: a zero delay means one hit a frame, not several within one.
    for (int i = 0; i < 10; ++i) rig.Frame();
    EXPECT_DOUBLE_EQ(first - rig.Health(*outside), 10.0);
}

TEST(VorxBattle, TheZoneKillsCountAndPayButAreNoPlayerKillsAndGoingToTheLobbyStopsTheDamage) {
    VorxRig rig([](engine::RawNode& vorx) { SmallZone(vorx, 40, 1, 9); });
    rig.Start(true);
    auto outside = rig.Bot({40.0f, 0.0f, 40.0f});
    const double coins = rig.Coins();
    // The start delay and then three hits of 40, 120 in all, which has to be more than the bot's
    // health.
    rig.Run(1.0 + 3.05);
    EXPECT_TRUE(outside->IsDead()) << rig.Health(*outside);
    EXPECT_EQ(rig.zone->OpponentDeaths(), 1);
    EXPECT_EQ(rig.zone->PlayerKills(), 0);
    EXPECT_DOUBLE_EQ(rig.Coins(), coins + 2);

    // Created after the first bot's death and also outside the circle, so it would be the next to
    // be hurt.
    auto late = rig.Bot({40.0f, 0.0f, -40.0f});
    const double health = rig.Health(*late);
    ASSERT_TRUE(rig.result.confirm);
    rig.result.confirm();
    // A second confirmation has to change nothing, as when the button is pressed twice.
    rig.result.confirm();
    EXPECT_EQ(rig.lobbies, 1) << "the lobby is queued once";
    // At a delay of 1 s this is time for about three more hits, had the damage gone on.
    rig.Run(3.0);
    EXPECT_DOUBLE_EQ(rig.Health(*late), health) << "no zone damage after the confirmation";
}

TEST(VorxBattle, TheCullKeepsAtMostThreeFarCharactersTakingTheFirstInOrder) {
    // Five is two over the limit and three is exactly at it, where nobody may be taken.
    for (const int far : {5, 3}) {
        VorxRig rig;
        rig.Start();
        std::vector<std::shared_ptr<CharacterModel>> bots;
        // The bots stand 10 to 14 from the hero in the order of their creation, while the near one
        // is about 2.8 away and does not count as far.
        for (int i = 0; i < far; ++i) bots.push_back(rig.Bot({10.0f + float(i), 0.0f, 0.0f}));
        auto near = rig.Bot({2.0f, 0.0f, 2.0f});
        const double coins = rig.Coins();
        rig.Frame();
        int dead = 0;
        for (const auto& bot : bots) dead += bot->IsDead() ? 1 : 0;
        EXPECT_EQ(dead, far - 3) << far << " far";
        if (far == 5) {
            // These two are the nearest of the five, so it is the order of creation that decides
            // and not the greatest distance.
            EXPECT_TRUE(bots[0]->IsDead() && bots[1]->IsDead());
            EXPECT_EQ(rig.zone->PlayerKills(), 0);
            EXPECT_EQ(rig.zone->OpponentDeaths(), 2);
            EXPECT_DOUBLE_EQ(rig.Coins(), coins + 2 * 2) << "a culled opponent pays as any other";
        }
        EXPECT_FALSE(near->IsDead());
        // The view is checked as well as the model, since the two could disagree about a death.
        EXPECT_FALSE(rig.battle->ViewOf(*near)->IsDead());
    }
}

TEST(VorxBattle, AfterTheConfirmationNoFarCharacterIsCulled) {
    VorxRig rig;
    rig.Start();
    rig.Frame();
    ASSERT_TRUE(rig.result.confirm);
    rig.result.confirm();
    std::vector<std::shared_ptr<CharacterModel>> bots;
    // The same five places at which the cull takes two bots in a single frame while the match is
    // on.
    for (int i = 0; i < 5; ++i) bots.push_back(rig.Bot({10.0f + float(i), 0.0f, 0.0f}));
    rig.Run(0.5);
    for (const auto& bot : bots) EXPECT_FALSE(bot->IsDead());
    EXPECT_EQ(rig.zone->OpponentDeaths(), 0);
}

TEST(VorxBattle, TheBlueZoneIsDrawnAtTwiceItsRadiusOver255CappedAndTheWhiteAtTwiceItsRadius) {
    // Twice 127.5 over 255 is 1, and 159.375 reaches the cap of 1.25 exactly. A radius of 1000
    // would give about 7.84 and is held at 1.25.
    EXPECT_FLOAT_EQ(VorxController::BlueZoneScale(127.5f), 1.0f);
    EXPECT_FLOAT_EQ(VorxController::BlueZoneScale(159.375f), 1.25f);
    EXPECT_FLOAT_EQ(VorxController::BlueZoneScale(1000.0f), 1.25f);
    EXPECT_FLOAT_EQ(VorxController::WhiteZoneScale(35.0f), 70.0f);

    VorxRig rig([](engine::RawNode& vorx) { SmallZone(vorx, 1, 1, 9); });
    rig.Start(true);
    rig.Run(1.1);
    const auto& shown = rig.zone->WhiteZone()->GetComponent<VorxZoneContainer>()->Transforms;
    ASSERT_EQ(shown.size(), 1u);
    // The white circle shows where the stage will end, so the finish radius of 1 is drawn at a
    // scale of 2 while the blue circle still waits at 5.
    EXPECT_FLOAT_EQ(shown[0]->LocalScale().x, 2.0f);
    EXPECT_TRUE(rig.zone->BlueZone()->GetComponent<VorxZoneContainer>()->Root->ActiveSelf());
}

}  // namespace
}  // namespace game
