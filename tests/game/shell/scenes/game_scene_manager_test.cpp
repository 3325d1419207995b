/*
 * Checks how the scene manager carries out switches, by comparing the event log that SceneRig
 * keeps with the exact order expected. A typical test shows the lobby, requests a switch, steps
 * simulated time until the new scene counts as shown and then looks at the log, the world's
 * objects and the recorded times. Further tests cover the requests' parameters, the parsing of the
 * scene table and the registration of the model kinds, mostly without stepping a world.
 */
#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "game/core/references.h"
#include "game/shell/scenes/battle_scene_model.h"
#include "scene_fixture.h"

namespace {

using Events = std::vector<std::string>;

struct SceneSwitch : ::testing::Test, SceneRig {
    // Clears the log at the end, so a test's expected events begin with its own switch and TimeOf
    // cannot find an entry from this first one.
    void ShowLobby() {
        manager->SwitchLevel("lobby");
        ASSERT_TRUE(RunUntilShown("lobby"));
        ClearEvents();
    }
    // Needs a current scene, since it is dereferenced. A controller of another type gives null, so
    // the caller asserts on the result before using it.
    auto* Battle() const {
        return dynamic_cast<RecordingBattle*>(manager->CurrentScene->SceneController());
    }
};

TEST_F(SceneSwitch, TheFirstSwitchShowsTheLoadingScreenWaitsTwoSecondsThenLoadsAndShows) {
    manager->SwitchLevel("lobby");
    Frame();
    EXPECT_EQ(events, Events{"show"});
    // The flag is up from the first frame even though there is no earlier scene to hide.
    EXPECT_TRUE(manager->IsLoadingHide());
    RunFor(1.8);
    EXPECT_EQ(events, Events{"show"}) << "nothing loads during the 2 s";
    ASSERT_TRUE(RunUntilShown("lobby"));
    // The screen is asked to show twice, at the start and again after the 1.8 s mark, so a loading
    // screen has to bear a repeated Show.
    EXPECT_EQ(events, (Events{"show", "show", "build:Lobby", "shown:lobby", "hide"}));
    EXPECT_GE(TimeOf("build:Lobby"), 2.0);
    EXPECT_FALSE(manager->IsLoadingShow());
    EXPECT_FALSE(manager->CurrentLoadRequest());
    EXPECT_FLOAT_EQ(manager->CurrentScene->Progress, 1.0f);
}

TEST_F(SceneSwitch, ASwitchHidesAndUnloadsThePreviousSceneWithAnImportantSaveBeforeLoading) {
    ShowLobby();
    manager->SwitchLevel("vorx");
    // 2.3 s lies just past the 2 s wait: the lobby is already hidden, while the battle, which
    // takes another 2 s to count as shown, is not there yet.
    RunFor(2.3);
    EXPECT_EQ(manager->CurrentScene, manager->Model("vorx")) << "the new model is current from the hide on";
    ASSERT_TRUE(RunUntilShown("vorx"));
    // The important save is requested before the old scene reports itself hidden, and the new
    // scene is built only after that.
    EXPECT_EQ(events, (Events{"show", "show", "important", "hidden:lobby", "build:Vorx", "shown:vorx", "hide"}));
    EXPECT_EQ(world.Find("LobbyController"), nullptr);
    // The battle counts as shown 2 s after its controller reported itself initialised.
    EXPECT_NEAR(TimeOf("shown:vorx") - TimeOf("build:Vorx"), 2.0 + Dt, 2 * Dt + 1e-9);
    ASSERT_NE(Battle(), nullptr);
    EXPECT_EQ(Battle()->locationId, "vorx_0");
}

TEST_F(SceneSwitch, TheRequestedDelayLengthensTheBattlesShow) {
    ShowLobby();
    manager->SwitchLevel("vorx", game::SceneParams{{"delay", 5}});
    ASSERT_TRUE(RunUntilShown("vorx", 60));
    // The requested 5 s are added to the battle's fixed 2 s, which makes 7 s, plus one frame. The
    // tolerance is two frames, with 1e-9 for the rounding of summed steps.
    EXPECT_NEAR(TimeOf("shown:vorx") - TimeOf("build:Vorx"), 7.0 + Dt, 2 * Dt + 1e-9);
}

TEST_F(SceneSwitch, WithTheNetworkDownNothingLoadsAfterTheUnloadUntilItReturns) {
    ShowLobby();
    network = false;
    manager->SwitchLevel("vorx");
    // Far longer than a switch normally takes, so the lack of a build event comes from the network
    // and not from too short a run.
    RunFor(10);
    EXPECT_EQ(events, (Events{"show", "show", "important", "hidden:lobby"}));
    EXPECT_EQ(manager->ShownSceneId(), "");
    network = true;
    ASSERT_TRUE(RunUntilShown("vorx"));
    EXPECT_EQ(events.back(), "hide");
}

TEST_F(SceneSwitch, RequestsRunOneAfterTheOtherInTheOrderTheyWereMade) {
    manager->SwitchLevel("lobby");
    manager->SwitchLevel("vorx");
    manager->SwitchLevel("lobby");
    Events shown;
    // The frame limit makes a stuck queue fail the comparison below instead of looping forever.
    // Each round looks only at the events its own frame added.
    for (int i = 0; i < 400 && shown.size() < 3; ++i) {
        const auto before = events.size();
        Frame();
        for (auto j = before; j < events.size(); ++j) {
            if (events[j].rfind("shown:", 0) != 0) continue;
            shown.push_back(events[j]);
            // The next request starts only on the frame after the one that showed the scene.
            EXPECT_FALSE(manager->CurrentLoadRequest());
        }
    }
    EXPECT_EQ(shown, (Events{"shown:lobby", "shown:vorx", "shown:lobby"}));
}

TEST_F(SceneSwitch, UnloadSceneDropsTheQueueLetsTheRunningSwitchFinishAndLeavesTheScreenUp) {
    ShowLobby();
    manager->SwitchLevel("vorx");
    // One frame starts the battle's switch, so it is no longer in the queue when the lobby request
    // is added.
    Frame();
    manager->SwitchLevel("lobby");
    int unloads = 0;
    manager->OnUnloadScene.Subscribe([&] { ++unloads; });
    manager->UnloadScene();
    // The waiting lobby request is gone; the one entry left is the unload itself, which runs after
    // the battle has been shown.
    EXPECT_EQ(manager->QueuedCount(), 1u);
    ASSERT_TRUE(RunUntilShown("vorx"));
    RunFor(10);
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(manager->CurrentScene, nullptr);
    // The last event is a hidden scene and not "hide", which is how the log shows that the loading
    // screen stayed up.
    EXPECT_EQ(events.back(), "hidden:vorx");
    EXPECT_EQ(std::count(events.begin(), events.end(), "shown:lobby"), 0);
    EXPECT_EQ(world.Find("BattleController"), nullptr);
}

TEST_F(SceneSwitch, TheSceneAlreadyShownIsHiddenAndLoadedAgain) {
    ShowLobby();
    manager->SwitchLevel("lobby");
    // The old lobby still counts as shown until the switch hides it, so RunUntilShown would return
    // at once without these frames.
    RunFor(2.3);
    ASSERT_TRUE(RunUntilShown("lobby"));
    EXPECT_EQ(events, (Events{"show", "show", "important", "hidden:lobby", "build:Lobby", "shown:lobby", "hide"}));
    EXPECT_NE(manager->CurrentScene->SceneController(), nullptr);
}

TEST_F(SceneSwitch, AnUnknownIdIsDroppedAndTheLoadingScreenGoes) {
    ShowLobby();
    manager->SwitchLevel("global_map");
    RunFor(3);
    // Neither "important" nor "hidden:lobby" appears: the unknown id is noticed before the current
    // scene is touched.
    EXPECT_EQ(events, (Events{"show", "show", "hide"}));
    EXPECT_FALSE(manager->CurrentLoadRequest());
    EXPECT_EQ(manager->ShownSceneId(), "lobby");
    manager->SwitchLevel("vorx");
    EXPECT_TRUE(RunUntilShown("vorx")) << "the queue goes on";
}

class BrokenScene : public SceneSwitch, public ::testing::WithParamInterface<const char*> {};

// The failed scene still gets its hidden event, although the test never sees it shown, and its
// objects leave the world. The log was cleared after the first lobby, so the single "shown:lobby"
// is the one from the recovery.
TEST_P(BrokenScene, ASceneThatCannotStartIsUnloadedAndTheLobbyRequested) {
    ShowLobby();
    manager->SwitchLevel(GetParam());
    RunFor(2.3);
    ASSERT_TRUE(RunUntilShown("lobby"));
    EXPECT_EQ(std::count(events.begin(), events.end(), "shown:lobby"), 1);
    EXPECT_EQ(events.back(), "hide");
    EXPECT_EQ(std::count(events.begin(), events.end(), "hidden:" + std::string(GetParam())), 1);
    EXPECT_EQ(world.Find("Nothing"), nullptr);
    EXPECT_EQ(world.Find("BattleController"), nullptr);
}

// Four ways to fail: "broken" builds no object with the controller's name, "no_location" has a
// param without location_id, and the last two throw from the controller's Init, one a
// std::out_of_range and the other a plain int that no handler for std::exception would catch.
INSTANTIATE_TEST_SUITE_P(Rows, BrokenScene, ::testing::Values("broken", "no_location", "throws_std", "throws_other"));

TEST(BattleSceneDelay, OnlyAnIntegerFromZeroToSeventyCounts) {
    struct Case {
        std::optional<game::SceneParams> param;
        int delay;
    };
    // A value out of range counts as 0 and is not clamped: 70 is kept, but 71 gives 0 and not 70.
    // The string "5" is not parsed, and no parameters at all is the same as an empty set.
    const std::vector<Case> cases = {
        {std::nullopt, 0},
        {game::SceneParams{}, 0},
        {game::SceneParams{{"delay", 0}}, 0},
        {game::SceneParams{{"delay", 70}}, 70},
        {game::SceneParams{{"delay", 71}}, 0},
        {game::SceneParams{{"delay", -1}}, 0},
        {game::SceneParams{{"delay", std::string("5")}}, 0},
    };
    for (const auto& c : cases) {
        // A new model for each case, so no parameter is left over from the one before.
        game::BattleSceneModel model;
        model.SetParam(c.param);
        EXPECT_EQ(model.ShownDelay(), c.delay);
    }
}

TEST(SceneParams, GetParamGivesTheDefaultWhenAbsentAndFailsOnAnotherType) {
    game::BattleSceneModel model;
    EXPECT_EQ(model.GetParam<int>("delay"), 0);
    EXPECT_EQ(model.GetParam<std::string>("name"), "");
    model.SetParam(game::SceneParams{{"delay", 3}});
    EXPECT_EQ(model.GetParam<int>("delay"), 3);
    // The stored value is an int, and asking for a double throws rather than converts.
    EXPECT_THROW(model.GetParam<double>("delay"), engine::InvalidCastError);
    model.CallShow();
    EXPECT_EQ(model.GetParam<int>("delay"), 0) << "a shown scene drops the request's parameters";
}

TEST(SceneTable, RowsKeepTheirOrderAndFieldsAndAMissingParamIsAnError) {
    const game::GameSceneViews views(engine::Json::ParseNode(SceneRig::Table));
    std::vector<std::string> ids;
    for (const auto& [id, view] : views) ids.push_back(id);
    // The ids come back in the order of the table's text, not sorted.
    EXPECT_EQ(ids, (std::vector<std::string>{"lobby", "vorx", "broken", "no_location", "throws_std", "throws_other"}));
    const auto& vorx = views.At("vorx");
    EXPECT_EQ(vorx.Type, "battle");
    EXPECT_EQ(vorx.MainScene.Name, "Vorx");
    EXPECT_EQ(vorx.MainScene.ControllerName, "BattleController");
    EXPECT_EQ(game::GetString(vorx.MainScene.Param, "location_id", ""), "vorx_0");
    EXPECT_EQ(views.At("lobby").MainScene.Param, nullptr);

    // A scene without parameters has to write "param": null, as the lobby's row does, and this is
    // read as a null node. A row that holds just a type fails on a key it lacks, and a row that is
    // not an object fails on the cast.
    EXPECT_THROW(game::GameSceneViews(engine::Json::ParseNode(R"({"a": {"type": "lobby"}})")),
                 engine::KeyNotFoundError);
    EXPECT_THROW(game::GameSceneViews(engine::Json::ParseNode(R"({"a": 3})")), engine::InvalidCastError);
}

TEST(SceneTable, TheModelKindsAreRegisteredFirstAndAnUnknownTypeFailsInit) {
    game::FactoryManager::Init();
    const auto& factory = game::FactoryManager::Factory();
    ASSERT_FALSE(factory.Families().empty());
    EXPECT_EQ(factory.Families().front(), "GameSceneModelBase");
    EXPECT_EQ(factory.Keys("GameSceneModelBase"), (std::vector<std::string>{"battle", "lobby"}));

    SceneRig scenes;
    auto& object = scenes.world.CreateGameObject("Other");
    auto& other = object.AddComponent<game::GameSceneManager>();
    // "map" is not among the two registered kinds, battle and lobby. The second manager borrows
    // the rig's host and world but sits on an object of its own.
    EXPECT_ANY_THROW(other.Init(scenes, game::GameSceneViews(engine::Json::ParseNode(
                                            R"({"x": {"type": "map", "name": "X", "param": null}})"))));
}

}  // namespace
