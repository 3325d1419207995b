#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/app/runtime.h"
#include "engine/resources/scene_loader.h"
#include "engine/render/png/image.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/battle_controller.h"
#include "game/battle/character_controller.h"
#include "game/battle/chest_use_site.h"
#include "game/location/placement/placed_views.h"
#include "game/characters/character_model.h"
#include "game/rules/resources/static_resource.h"
#include "game/shell/game_manager.h"
#include "game/shell/scenes/game_scene_manager.h"
#include "game/shell/startup/game_runner.h"
#include "game/shell/startup/window_frames.h"
#include "game/ui/dialogs/dialog_model_view.h"
#include "game/ui/dialogs/overlay_dialogs_controller.h"
#include "game/ui/hud/battle_ui_controller.h"
#include "game/ui/inventory/loot_dialog.h"
#include "game/ui/ui_game_manager.h"
#include "game/zone/vorx_scene.h"
#include "tests/app/embedded_server.h"
#include "tests/game/shell/requests/shell_test_support.h"
#include "tests/support/leak_check.h"
#include "tests/support/temp_path.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using game::testing::ScratchFolder;

constexpr double Timeout = 30;

// A match played by hand in the game's window: every step is an SDL event pushed into the
// window's queue, which the game's own pump turns into its input, the event system into presses
// on the HUD and the HUD's touch tracking into the joystick.
struct HandPlayedMatch : ::testing::Test {
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        embedded = std::make_unique<test_support::EmbeddedServer>();
        game::GameRunOptions run;
        run.ServerUrl = embedded->server->BaseUrl();
        run.DataDir = data.path;
        run.Headless = false;
        // Frames of a fixed 1/30 s, drawn as fast as they come: the match's own time, whatever the
        // machine's load, so that every run plays the same match.
        run.Fast = true;
        // One drawn world on every run: the chests and bots stand where they stood before.
        run.RegisterScenes = [](engine::SceneRegistry& scenes) {
            scenes.Register("Vorx", [](engine::World& world) { game::BuildVorxScene(world, 4242); });
        };
        session = std::make_unique<game::GameSession>(run);
        shots = test_support::ProcessTempPath("hand-play");
        std::filesystem::create_directories(shots);
    }
    void TearDown() override {
        session.reset();
        embedded.reset();
        // KEEP_SHOTS=1 leaves the pictures for a look.
        if (!std::getenv("KEEP_SHOTS")) std::filesystem::remove_all(shots);
    }

    game::GameManager& Manager() { return session->Manager(); }
    engine::World& World() { return session->Runtime().GetWorld(); }
    game::BattleController& Battle() {
        auto* battle =
            dynamic_cast<game::BattleController*>(Manager().GameSceneManager->CurrentScene->SceneController());
        if (!battle) throw std::runtime_error("no battle is running");
        return *battle;
    }
    game::MainUiController& Main() {
        return *World().Find("BattleUi")->GetComponent<game::BattleUiController>()->Container.MainUiController;
    }
    game::CharacterModel& Hero() { return Battle().PlayerCharacter(); }

    // Frames until the test holds, at most the given seconds of the game's time.
    bool RunUntil(const std::function<bool()>& test, double seconds) {
        return session->RunUntil(test, static_cast<std::uint64_t>(seconds * FrameRate), RealTimeout);
    }
    void RunFor(double seconds) { RunUntil([] { return false; }, seconds); }
    static constexpr double FrameRate = 30;
    static constexpr double RealTimeout = 120;

    // --- the mouse, as the window reports it: from the top left, in window pixels
    int ScreenHeight() { return Battle().MainCanvas().ScreenSize().y; }
    void Mouse(Uint32 type, Vector2 screen) {
        SDL_Event event{};
        event.type = type;
        const int x = static_cast<int>(std::lround(screen.x));
        const int y = ScreenHeight() - static_cast<int>(std::lround(screen.y));
        if (type == SDL_MOUSEMOTION) {
            event.motion.x = x;
            event.motion.y = y;
            event.motion.state = SDL_BUTTON_LMASK;
            event.motion.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        } else {
            event.button.button = SDL_BUTTON_LEFT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = x;
            event.button.y = y;
            event.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        }
        SDL_PushEvent(&event);
    }
    static Vector2 ScreenCentre(const engine::Component& component) {
        const auto corners = engine::RectTransform::Of(component.GetGameObject()).GetWorldCorners();
        return engine::RectTransform::WorldToScreenPoint(nullptr, (corners[0] + corners[2]) * 0.5f);
    }
    template <class Slot>
    static Vector2 ScreenCentre(Slot* slot) {
        return ScreenCentre(dynamic_cast<const engine::Component&>(*slot));
    }
    void Click(Vector2 screen) {
        Mouse(SDL_MOUSEBUTTONDOWN, screen);
        RunFor(0.1);
        Mouse(SDL_MOUSEBUTTONUP, screen);
        RunFor(0.1);
    }

    // Holds the joystick toward the world point until `arrived` holds or the time runs out: the
    // mouse goes down in the lower left and leans, each frame, the way the point lies on the
    // screen (the camera looks along the diagonal).
    bool Steer(const std::function<Vector3()>& towards, const std::function<bool()>& arrived, double seconds) {
        const auto size = Battle().MainCanvas().ScreenSize();
        const Vector2 stick(0.2f * static_cast<float>(size.x), 0.3f * static_cast<float>(size.y));
        Mouse(SDL_MOUSEMOTION, stick);
        Mouse(SDL_MOUSEBUTTONDOWN, stick);
        RunFor(0.05);
        const bool done = RunUntil(
            [&] {
                if (arrived()) return true;
                const Vector3 w = towards() - Hero().Position();
                const float length = std::hypot(w.x, w.z);
                if (length < 1e-3f) return false;
                const Vector2 u((w.x - w.z) / (length * std::sqrt(2.0f)), (w.x + w.z) / (length * std::sqrt(2.0f)));
                Mouse(SDL_MOUSEMOTION, stick + u * 80.0f);
                return false;
            },
            seconds);
        Mouse(SDL_MOUSEBUTTONUP, stick);
        RunFor(0.2);
        return done;
    }

    // The window's picture now, as a file of this run.
    std::filesystem::path Shot(const std::string& name) {
        const auto file = shots / (name + ".png");
        bool done = false;
        session->Window()->RequestScreenshot(file, [&](bool written, const std::string&) { done = written; });
        RunUntil([&] { return done; }, 2);
        EXPECT_TRUE(done) << name;
        files.push_back(file);
        return file;
    }

    ScratchFolder data{"hand-play"};
    std::unique_ptr<test_support::EmbeddedServer> embedded;
    std::unique_ptr<game::GameSession> session;
    std::filesystem::path shots;
    std::vector<std::filesystem::path> files;
    test_support::ScopedLeakCheckOff windowSystem;
};

// How many of a grid of sample points differ between two pictures of one size.
int Differing(const engine::RasterImage& a, const engine::RasterImage& b) {
    int count = 0;
    for (int y = 0; y < a.height; y += 8)
        for (int x = 0; x < a.width; x += 8) count += a.PixelAt(x, y) != b.PixelAt(x, y) ? 1 : 0;
    return count;
}

// How many different colours a grid of sample points shows: a blank or one-colour frame has 1.
int Colours(const engine::RasterImage& image) {
    std::vector<std::uint32_t> seen;
    for (int y = 0; y < image.height; y += 16)
        for (int x = 0; x < image.width; x += 16) {
            const auto pixel = image.PixelAt(x, y);
            bool known = false;
            for (auto s : seen) known = known || s == pixel;
            if (!known) seen.push_back(pixel);
            if (seen.size() > 64) return static_cast<int>(seen.size());
        }
    return static_cast<int>(seen.size());
}

TEST_F(HandPlayedMatch, WalksToAChestOpensItAndFightsABotWithTheButtons) {
    ASSERT_TRUE(RunUntil([&] { return session->ShownScene() == "lobby"; }, Timeout));
    Manager().GameSceneManager->SwitchLevel("vorx");
    ASSERT_TRUE(RunUntil([&] { return session->ShownScene() == "vorx"; }, Timeout));
    RunFor(1.0);  // the loading screen fades out
    Shot("1-start");

    auto& view = *Battle().PlayerView();
    const auto alive = [](const game::CharacterModel& character) {
        return character.Stats()->Get<game::LimitedResource>("health").Amount() > 0;
    };

    // The bots hunt the player: to the nearest, until the attack button offers one, then the
    // button held until a bot is hit. A bot that slips away before the first strike (into a bush,
    // out of sight) is hunted again, at most three times.
    const auto bots = Battle().Location()->Characters()->Values();
    const auto healths = [&] {
        std::vector<double> amounts;
        for (const auto& bot : bots) amounts.push_back(bot->Stats()->Get<game::LimitedResource>("health").Amount());
        return amounts;
    };
    const auto hitOne = [&](const std::vector<double>& before) {
        const auto now = healths();
        for (std::size_t i = 0; i < now.size(); ++i)
            if (now[i] < before[i]) return static_cast<int>(i);
        return -1;
    };
    const Vector3 start = Hero().Position();
    const Vector2 attack = ScreenCentre(Main().Container.AttackController);
    int struck = -1;
    for (int hunt = 0; hunt < 3 && struck < 0; ++hunt) {
        std::shared_ptr<game::CharacterModel> hunted;
        float nearest = std::numeric_limits<float>::max();
        for (const auto& bot : bots) {
            const float d = glm::distance(bot->Position(), Hero().Position());
            if (alive(*bot) && d < nearest) nearest = d, hunted = bot;
        }
        ASSERT_NE(hunted, nullptr);
        ASSERT_TRUE(Steer([&] { return hunted->Position(); },
                          [&] { return view.EnemyTargetChecker->CurrentTarget() != nullptr; }, 30))
            << "no bot came in sight";
        const auto before = healths();
        Mouse(SDL_MOUSEMOTION, attack);
        Mouse(SDL_MOUSEBUTTONDOWN, attack);
        RunUntil([&] { return (struck = hitOne(before)) >= 0; }, 10);
        if (struck < 0) Mouse(SDL_MOUSEBUTTONUP, attack);
    }
    EXPECT_GT(glm::distance(Hero().Position(), start), 0.5f) << "the joystick walked the player";
    ASSERT_GE(struck, 0) << "the held attack button never struck";
    Shot("2-fight");
    game::CharacterModel& bot = *bots[static_cast<std::size_t>(struck)];
    RunUntil([&] { return !alive(bot) || !alive(Hero()); }, 20);
    Mouse(SDL_MOUSEBUTTONUP, attack);
    RunFor(0.1);
    ASSERT_TRUE(alive(Hero())) << "the player lost the fight";

    // To the nearest chest, until the use button offers it; then a tap walks, unlocks and opens it.
    game::LocationChestUseSite* chest = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (auto* site : World().FindObjectsOfType<game::LocationChestUseSite>()) {
        const float d = glm::distance(site->Transform().Position(), Hero().Position());
        if (d < nearest) nearest = d, chest = site;
    }
    ASSERT_NE(chest, nullptr);
    auto* chestView = chest->GetGameObject().GetComponent<game::LocationChestController>();
    ASSERT_TRUE(Steer([&] { return chest->Transform().Position(); },
                      [&] { return view.UseTargetChecker->CurrentTarget() == chestView; }, 30))
        << "the chest " << nearest << " away never came in sight";
    Shot("3-walked");
    auto* loot = Manager().DialogsModel().OverlayDialogs()->LootDialog;
    ASSERT_NE(loot, nullptr);
    // A tap that finds no way to the chest's side is spent, as on the phone: the player taps again.
    bool opened = false;
    for (int tap = 0; tap < 3 && !opened; ++tap) {
        Click(ScreenCentre(Main().Container.UseController));
        opened = RunUntil([&] { return loot->IsShow(); }, 5);
    }
    ASSERT_TRUE(opened) << "the chest never opened";
    RunFor(0.6);
    Shot("4-opened");
    Click(ScreenCentre(*loot->ConfirmButton));
    EXPECT_TRUE(RunUntil([&] { return !loot->IsShow(); }, 3)) << "the loot screen did not close";

    // Every step drew a picture of its own, and none is blank; until the loot screen covers it,
    // the minimap in the top right shows the player's icon at its centre wherever the player went.
    const Vector2 map = ScreenCentre(*Main().Container.MinimapController);
    std::vector<engine::RasterImage> images;
    for (const auto& file : files) images.push_back(engine::RasterImage::ReadPng(file));
    for (std::size_t i = 0; i < images.size(); ++i) {
        EXPECT_GT(Colours(images[i]), 16) << files[i];
        if (i + 1 < images.size()) {
            // A bot beside the player has its icon drawn over part of the player's.
            int blue = 0;
            for (int dy = -8; dy <= 8; ++dy)
                for (int dx = -8; dx <= 8; ++dx) {
                    const auto icon = images[i].PixelAt(static_cast<int>(map.x) + dx, images[i].height - static_cast<int>(map.y) + dy);
                    blue += (icon >> 24 & 0xFF) < 150 && (icon >> 8 & 0xFF) > 200 ? 1 : 0;
                }
            EXPECT_GT(blue, 10) << files[i] << ": no player's icon amid the minimap";
        }
        if (i > 0) {
            EXPECT_GT(Differing(images[i - 1], images[i]), 100) << files[i];
        }
    }
}

}  // namespace
