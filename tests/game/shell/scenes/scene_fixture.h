/*
 * Gives scene tests a scene manager over a small table, and plays both the host and the loading
 * screen for it. The constructor registers the scenes, initialises the manager and subscribes to
 * the models, so builds, shows, hides and save requests end up in one event log with their times.
 * Tests then request switches on the manager, step frames and read that log. The network flag is
 * the switch by which a test can hold loading back.
 */
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "engine/resources/scene_loader.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/core/factory_manager.h"
#include "game/shell/scenes/game_scene_manager.h"
#include "game/shell/scenes/battle_scene_controller.h"
#include "game/shell/scenes/scene_host.h"
#include "game/ui/lobby/lobby_controller.h"
#include "tests/support/fixed_frames.h"

// A world stepped by hand with scenes that log when they are built, a scene manager over a small
// scene table and a host that records what the switch asks of the shell.
struct SceneRig : test_support::FixedFrames, game::ISceneHost, game::ILoadingScreen {
    // Has no behaviour; it exists so that RoutineOwner has a component to return.
    struct Owner : engine::Component {};

    // Besides the two working rows, "lobby" and "vorx", there are four that fail to start.
    // "no_location" reuses the Vorx scene and differs only in its empty param. The order of the
    // rows is checked by the table's test.
    static constexpr const char* Table = R"({
        "lobby": {"type": "lobby", "name": "Lobby", "controller_name": "LobbyController", "param": null},
        "vorx": {"type": "battle", "name": "Vorx", "controller_name": "BattleController",
                 "param": {"location_id": "vorx_0"}},
        "broken": {"type": "lobby", "name": "Broken", "controller_name": "LobbyController", "param": null},
        "no_location": {"type": "battle", "name": "Vorx", "controller_name": "BattleController", "param": {}},
        "throws_std": {"type": "battle", "name": "ThrowsStd", "controller_name": "BattleController",
                       "param": {"location_id": "vorx_0"}},
        "throws_other": {"type": "battle", "name": "ThrowsOther", "controller_name": "BattleController",
                         "param": {"location_id": "vorx_0"}}
    })";

    // A battle controller whose start fails with something other than the engine's own error type.
    template <class Thrown>
    struct ThrowingBattle : game::BattleSceneController {
        explicit ThrowingBattle(Thrown thrown) : thrown(std::move(thrown)) {}
        void Init(game::GameManager*, const std::string&) override { throw thrown; }
        void DetachBattleSystems() override {}
        void Dispose() override {}
        Thrown thrown;
    };

    // A battle that only records its location and reports itself initialised.
    struct RecordingBattle : game::BattleSceneController {
        void Init(game::GameManager*, const std::string& id) override {
            // Stored before the signal is raised, so a listener can already read it. The signal
            // goes out during Init itself, so whoever waits for it has to subscribe before calling
            // Init.
            locationId = id;
            OnInited.Raise();
        }
        void DetachBattleSystems() override {}
        void Dispose() override {}
        std::string locationId;
    };

    // The loader takes the scene registry here, which is why the registry is declared before it.
    // The scenes themselves are registered afterwards, in the body.
    SceneRig() : loader(world, scenes) {
        // The model kinds have to be registered before manager->Init, which fails on a type it
        // does not know.
        game::FactoryManager::Init();
        scenes.Register("Lobby", [this](engine::World& w) {
            Log("build:Lobby");
            w.CreateGameObject("LobbyController").AddComponent<game::LobbyController>();
        });
        scenes.Register("Vorx", [this](engine::World& w) {
            Log("build:Vorx");
            w.CreateGameObject("BattleController").AddComponent<RecordingBattle>();
        });
        // Unlike the other scenes, the two throwing ones log no "build:" event.
        scenes.Register("ThrowsStd", [](engine::World& w) {
            w.CreateGameObject("BattleController")
                .AddComponent<ThrowingBattle<std::out_of_range>>(std::out_of_range("no such slot"));
        });
        scenes.Register("ThrowsOther", [](engine::World& w) {
            w.CreateGameObject("BattleController").AddComponent<ThrowingBattle<int>>(42);
        });
        scenes.Register("Broken", [this](engine::World& w) {
            Log("build:Broken");
            w.CreateGameObject("Nothing");
        });
        auto& root = world.CreateGameObject("GameManager");
        owner = &root.AddComponent<Owner>();
        manager = &root.AddComponent<game::GameSceneManager>();
        views = game::GameSceneViews(engine::Json::ParseNode(Table));
        manager->Init(*this, views);
        for (const auto& [id, view] : views) {
            auto model = manager->Model(id);
            // The capture id = id gives each handler its own copy of the id, which it still needs
            // after the loop. One subscription is enough for all switches, because the manager
            // makes the same model current that Model(id) returns.
            model->OnShown.Subscribe([this, id = id](game::GameSceneModelBase&) { Log("shown:" + id); });
            model->OnHidden.Subscribe([this, id = id](game::GameSceneModelBase&) { Log("hidden:" + id); });
        }
    }

    // --- ISceneHost
    game::GameManager* Manager() override { return nullptr; }
    engine::Component& RoutineOwner() override { return *owner; }
    engine::World& SceneWorld() override { return world; }
    engine::SceneLoader& Loader() override { return loader; }
    // There is no operation to wait for, so the switch has to go on with a null one.
    engine::AsyncOperationPtr UnloadUnusedAssets() override { return nullptr; }
    void ImportantChangePlayer() override { Log("important"); }
    bool HasNetwork() const override { return network; }
    game::ILoadingScreen& LoadingScreen() override { return *this; }
    // --- ILoadingScreen
    void Show() override { Log("show"); }
    void Hide() override { Log("hide"); }
    // Counted and not logged, because progress calls in the log would break the exact event lists
    // the tests compare.
    void SetProgress(float) override { ++progressCalls; }

    // Both lists grow and are cleared together, so the same index gives an event and its time.
    void Log(std::string event) {
        events.push_back(event);
        times.push_back(time);
    }
    // Frames until the scene is shown (at most the given seconds); whether it was.
    bool RunUntilShown(const std::string& id, double seconds = 30) {
        // The check comes before the step, so a scene that is already shown returns true without a
        // single frame. To wait for the same scene to load again, first step past the moment it is
        // hidden. The check after the loop covers the last frame.
        for (int i = 0, n = static_cast<int>(seconds / Dt); i < n; ++i) {
            if (manager->ShownSceneId() == id) return true;
            Frame();
        }
        return manager->ShownSceneId() == id;
    }
    double TimeOf(const std::string& event) const {
        // Finds the first entry of that name, so an event that occurs twice reports its earlier
        // time. The -1 for an absent event lies below any real time and fails a check such as "at
        // least 2.0".
        for (std::size_t i = 0; i < events.size(); ++i)
            if (events[i] == event) return times[i];
        return -1;
    }
    void ClearEvents() {
        events.clear();
        times.clear();
    }

    engine::SceneRegistry scenes;
    engine::SceneLoader loader;
    Owner* owner = nullptr;
    game::GameSceneManager* manager = nullptr;
    game::GameSceneViews views;
    bool network = true;
    int progressCalls = 0;
    std::vector<std::string> events;
    std::vector<double> times;
};
