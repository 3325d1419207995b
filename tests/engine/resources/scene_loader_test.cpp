/*
 * Drives scene loads and unloads through a real World, one frame at a time, and checks what the
 * returned operations report against what the world then holds. The fixture registers "lobby" as
 * four builder steps, and a load runs one step per frame, so tests count frames to know how far it
 * has got. Loads are additive, and unloading goes through the world's delayed destruction. Bad
 * scene names and throwing builders must still end the operation, since callers wait on IsDone().
 */
#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/resources/scene_loader.h"
#include "engine/scene/world.h"
#include "../scene/world_driver.h"

namespace {

using engine::GameObject;
using engine::SceneLoader;
using engine::SceneRegistry;
using engine::World;

struct Controller : engine::Component {};

struct SceneFixture : ::testing::Test {
    // Members are built in this order, and the driver and loader are handed the world, so it has
    // to come first.
    World world;
    WorldDriver driver{world};
    SceneRegistry registry;
    SceneLoader loader{world, registry};
    engine::Log::Sink previousSink =
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { log.emplace_back(line); });
    std::vector<std::string> log;

    SceneFixture() {
        // Four builders make each finished step worth 0.25 of the progress. The third one creates
        // two objects, a root and its child.
        registry.Register("lobby", std::vector<SceneRegistry::Builder>{
                                       [](World& w) { w.CreateGameObject("Environment"); },
                                       [](World& w) { w.CreateGameObject("Canvas"); },
                                       [](World& w) {
                                           auto& controller = w.CreateGameObject("LobbyController");
                                           controller.AddComponent<Controller>();
                                           w.CreateGameObject("Button", &controller.GetTransform());
                                       },
                                       [](World& w) { w.CreateGameObject("Lights"); },
                                   });
    }
    // The sink captures this fixture, so the earlier one goes back before the members are torn
    // down.
    ~SceneFixture() override { engine::Log::SetSink(previousSink); }
};

TEST_F(SceneFixture, AdditiveLoadReportsRisingProgressOverSeveralFrames) {
    auto& keeper = world.CreateGameObject("GameManager");
    const int first = keeper.Scene();
    driver.Frame();
    auto load = loader.LoadSceneAsync("lobby");
    std::vector<float> progress{load->Progress()};
    while (!load->IsDone()) {
        driver.Frame();
        progress.push_back(load->Progress());
    }
    // One sample before any frame plus one after each of four frames gives five values. Quarters
    // are exact in a float, so plain equality works.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_FALSE(load->Failed());

    const int scene = load->SceneId();
    EXPECT_NE(scene, first);
    // Five objects but four roots, because Button hangs under LobbyController.
    EXPECT_EQ(world.ObjectCount(scene), 5u);
    EXPECT_EQ(world.RootObjects(scene).size(), 4u);
    GameObject* controller = world.Find("LobbyController");
    ASSERT_NE(controller, nullptr);
    EXPECT_NE(controller->GetComponent<Controller>(), nullptr);
    // Additive: what was loaded before stays, and stays in its own scene.
    EXPECT_EQ(world.Find("GameManager"), &keeper);
    EXPECT_EQ(keeper.Scene(), first);
    EXPECT_EQ(world.ActiveScene(), first);
}

struct Starter : engine::Component {
    SceneLoader* loader = nullptr;
    std::shared_ptr<engine::SceneLoadOperation> load;

protected:
    void Update() override {
        // Update runs again in later frames; the check keeps it to a single request.
        if (!load) load = loader->LoadSceneAsync("lobby");
    }
};

TEST_F(SceneFixture, LoadAskedForDuringAFrameStartsInTheNextOne) {
    auto& starter = world.CreateGameObject("starter").AddComponent<Starter>();
    starter.loader = &loader;
    driver.Frame();
    ASSERT_TRUE(starter.load);
    // The request came in the middle of frame 1, which runs no builder for it. Frames 2 to 4 run
    // three of the four steps, giving 0.75, and frame 5 completes the load.
    EXPECT_EQ(starter.load->Progress(), 0.0f);
    driver.Frames(3);
    EXPECT_EQ(starter.load->Progress(), 0.75f);
    driver.Frame();
    EXPECT_TRUE(starter.load->IsDone());
}

TEST_F(SceneFixture, UnloadDestroysTheScenesObjectsOnly) {
    auto& keeper = world.CreateGameObject("GameManager");
    auto load = loader.LoadSceneAsync("lobby");
    driver.Frames(4);
    ASSERT_TRUE(load->IsDone());
    engine::Handle<GameObject> button(world.Find("Button"));
    ASSERT_TRUE(button);

    auto unload = loader.UnloadSceneAsync("lobby");
    // Unloading takes effect in stages: nothing is gone at the call, the objects go during the
    // next frame, and the operation reports done one frame after that.
    EXPECT_FALSE(unload->IsDone());
    EXPECT_TRUE(button);
    driver.Frame();
    EXPECT_FALSE(button);
    EXPECT_EQ(world.ObjectCount(load->SceneId()), 0u);
    driver.Frame();
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FALSE(unload->Failed());
    EXPECT_EQ(world.GetSceneByName("lobby"), nullptr);
    EXPECT_EQ(world.Find("GameManager"), &keeper);

    // The same scene loads again afresh.
    auto again = loader.LoadSceneAsync("lobby");
    driver.Frames(4);
    EXPECT_TRUE(again->IsDone());
    EXPECT_NE(again->SceneId(), load->SceneId());
    EXPECT_NE(world.Find("Button"), nullptr);
}

TEST_F(SceneFixture, UnknownOrFailingScenesFailInsteadOfHanging) {
    auto missing = loader.LoadSceneAsync("nowhere");
    // An unregistered name yields an operation that is already finished and failed, with no frame
    // needed, so a loop waiting on IsDone() ends at once.
    EXPECT_TRUE(missing->IsDone());
    EXPECT_TRUE(missing->Failed());
    EXPECT_TRUE(loader.UnloadSceneAsync("nowhere")->Failed());
    EXPECT_THROW(registry.Steps("nowhere"), engine::KeyNotFoundError);

    registry.Register("broken", std::vector<SceneRegistry::Builder>{
                                    [](World& w) { w.CreateGameObject("half"); },
                                    [](World&) { throw engine::FormatError("bad scene"); },
                                });
    auto broken = loader.LoadSceneAsync("broken");
    // The first frame creates "half" and the second step throws. The failed load also removes what
    // it had already built, together with the scene entry.
    driver.Frames(3);
    EXPECT_TRUE(broken->IsDone());
    EXPECT_TRUE(broken->Failed());
    EXPECT_EQ(world.Find("half"), nullptr);
    EXPECT_EQ(world.GetSceneByName("broken"), nullptr);
}

}  // namespace
