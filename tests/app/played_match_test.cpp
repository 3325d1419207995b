#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/match_run.h"
#include "engine/base/random.h"
#include "engine/input/input.h"
#include "engine/render/png/image.h"
#include "engine/resources/scene_loader.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/battle_controller.h"
#include "game/characters/character_model.h"
#include "game/shell/game_manager.h"
#include "game/shell/profile/player.h"
#include "game/shell/scenes/game_scene_manager.h"
#include "game/shell/startup/game_runner.h"
#include "game/ui/dialogs/vorx_reward_notify_dialog.h"
#include "game/ui/hud/dpad_controller.h"
#include "game/ui/lobby/lobby_controller.h"
#include "game/ui/rank/rank_view_controller.h"
#include "game/zone/rank.h"
#include "game/zone/vorx_controller.h"
#include "game/zone/vorx_scene.h"
#include "tests/app/app_test_support.h"
#include "tests/game/shell/requests/shell_test_support.h"
#include "tests/support/arena_match.h"
#include "tests/support/leak_check.h"

namespace {

using app_testing::ColourAt;
using app_testing::Rgb;
using game::testing::ScratchFolder;

// Wall seconds before a step counts as hung: generous, since the windowed arena loads slowly on a
// loaded machine.
constexpr double Timeout = 180;
constexpr int Seed = 11;

// Eight bots starting far from the player, of which the cull's first pass takes five, one opponent
// more to go, and a scavenger coming in at the arena's edge every second from the third on: the
// cull takes it, some six seconds into the match, of which the loading screen's fade covers the
// first two.
void SixSecondMatch(engine::RawNode& document) {
    document.At("vorx").AsNode()->At("vorx_0").AsNode()->Set("enemy_count", std::int64_t{6});
    auto location = document.At("locations").AsNode()->At("vorx_0").AsNode();
    location->At("avatars").AsNode()->Set(
        "bot_scavenger", engine::Json::Parse(R"([{"type": "common", "amount": {"type": "single", "amount": 6}}])"));
    location->At("events").AsNode()->Set("scavengers", engine::Json::Parse(R"({"type": "period", "period": 1,
        "delay": 3, "action": {"type": "spawn_avatar", "avatar": "bot_scavenger", "amount": 1,
        "position": {"type": "edge", "border": 4}, "parties": ["scavengers"]}})"));
}

// A UI node's rect on the screen, in the window's pixels from the top left as a picture has them.
struct ScreenRect {
    engine::Vector2Int Min, Max;
    engine::Vector2Int Centre() const { return (Min + Max) / 2; }
};

ScreenRect OnScreen(const engine::Component& node, int screenHeight) {
    const auto* rect = node.GetGameObject().GetComponent<engine::RectTransform>();
    if (!rect) return {};
    const auto corners = rect->GetWorldCorners();
    const auto at = [&](const engine::Vector3& corner) {
        return engine::Vector2Int(static_cast<int>(std::lround(corner.x)),
                                  screenHeight - static_cast<int>(std::lround(corner.y)));
    };
    // The lower left corner is the top left's row below.
    return {{at(corners[1]).x, at(corners[1]).y}, {at(corners[3]).x, at(corners[3]).y}};
}

// A person at the window: every press and key goes into the window's event queue as the desktop
// would put it there, and reaches the game only through its own input pump.
class Person {
public:
    explicit Person(game::GameSession& session) : _session(session) {}

    ScreenRect Where(const engine::Component& node) const {
        return OnScreen(node, _session.Manager().Input().ScreenHeight());
    }

    // Waits until nothing lies over the control's centre, as a person waits for a button to show,
    // then moves the pointer there and presses and releases the left button, a frame apart. The
    // desktop's own pointer goes there too: another window opening or closing over this one sends
    // its position, which must not draw the press off the control.
    void Click(const engine::Component& control) {
        const auto at = Where(control).Centre();
        std::string front;
        ASSERT_TRUE(_session.RunUntil([&] { return FrontMost(control, at, front); }, 300, 0))
            << control.GetGameObject().Name() << " stays under " << front;
        for (const bool down : {true, false}) {
            Button(at, down);
            _session.RunFrame();
        }
    }

    // Presses the left button at from, moves the pointer to to over a few frames, holds it there for
    // the given frames, then lets go.
    void Drag(engine::Vector2Int from, engine::Vector2Int to, int heldFrames) {
        Button(from, true);
        _session.RunFrame();
        constexpr int Steps = 4;
        for (int step = 1; step <= Steps; ++step) {
            const auto at = from + (to - from) * step / Steps;
            SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), at.x, at.y);
            SDL_Event event{};
            event.type = SDL_MOUSEMOTION;
            event.motion.state = SDL_BUTTON_LMASK;
            event.motion.x = at.x;
            event.motion.y = at.y;
            event.motion.windowID = WindowId();
            SDL_PushEvent(&event);
            _session.RunFrame();
        }
        for (int frame = 0; frame < heldFrames; ++frame) _session.RunFrame();
        Button(to, false);
        _session.RunFrame();
    }

    void Key(SDL_Scancode key, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = key;
        event.key.keysym.sym = SDL_GetKeyFromScancode(key);
        event.key.windowID = WindowId();
        SDL_PushEvent(&event);
    }

private:
    // The left button's press or release at the window point, the desktop's pointer brought there.
    void Button(engine::Vector2Int at, bool down) {
        SDL_WarpMouseInWindow(SDL_GL_GetCurrentWindow(), at.x, at.y);
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = at.x;
        event.button.y = at.y;
        event.button.windowID = WindowId();
        SDL_PushEvent(&event);
    }

    // Whether the control (or a part of it) is the front-most target at the window point; front names
    // what is.
    bool FrontMost(const engine::Component& control, engine::Vector2Int at, std::string& front) const {
        const auto* events = _session.Manager().GetWorld().FindObjectOfType<engine::EventSystem>();
        if (!events) return false;
        const int height = _session.Manager().Input().ScreenHeight();
        const auto hits = events->RaycastAll({static_cast<float>(at.x), static_cast<float>(height - at.y)});
        if (hits.empty()) return false;
        front = hits.front().gameObject->Name();
        for (const auto* node = &hits.front().gameObject->GetTransform(); node; node = node->Parent())
            if (&node->GetGameObject() == &control.GetGameObject()) return true;
        return false;
    }

    static Uint32 WindowId() { return SDL_GetWindowID(SDL_GL_GetCurrentWindow()); }

    game::GameSession& _session;
};

engine::Vector3 PlayerPosition(game::GameSession& session) {
    auto* battle =
        dynamic_cast<game::BattleController*>(session.Manager().GameSceneManager->CurrentScene->SceneController());
    return battle ? battle->PlayerCharacter().Position() : engine::Vector3(NAN);
}

engine::RasterImage Shoot(game::GameSession& session, const std::filesystem::path& file) {
    const auto shot = session.TakeScreenshot(file);
    EXPECT_TRUE(shot.Written) << shot.Message;
    return shot.Written ? engine::RasterImage::ReadPng(file) : engine::RasterImage();
}

int Brightness(Rgb c) { return c[0] + c[1] + c[2]; }
bool Orange(Rgb c) { return c[0] > 180 && c[0] > c[1] + 40 && c[2] < 100; }
// The rank bar's fill, as the lobby and the result dialog draw it.
bool RankBlue(Rgb c) { return c[2] > 200 && c[0] < 150; }
bool Grass(Rgb c) { return c[1] > 120 && c[1] > c[0] && c[1] > c[2] + 30; }
// The left part of a rank bar, where any fill starts.
Rgb BarStart(const engine::RasterImage& image, const ScreenRect& bar) {
    return ColourAt(image, bar.Min.x + 3, bar.Centre().y);
}

// The held key's walk on the ground: the screen's up is north-east, as the follow camera looks.
struct Walk {
    SDL_Scancode Key;
    engine::Vector3 Direction;
};

// A whole match as a person plays it in the window: the arena button clicked in the lobby, the
// player walked by the keys, the result dialog's OK clicked, and the lobby showing the rank the
// match saved, as the next start shows it too.
TEST(PlayedMatch, FromTheLobbyByClicksAndKeysThroughAMatchToTheResultAndBack) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ScratchFolder folder("played_match");
    // Set to a folder, it keeps the pictures for a person to look at.
    const char* keep = std::getenv("VORX_TEST_SHOTS");
    const auto shots = keep ? std::filesystem::path(keep) : folder.path;
    arena_match::ArenaServer arena(folder.path, SixSecondMatch);
    auto options = arena_match::Headless(arena, folder.path / "data");
    options.Headless = false;
    // The arena's world of the seed, with the cull that decides this match.
    engine::Random::InitState(Seed);
    options.RegisterScenes = [](engine::SceneRegistry& scenes) {
        scenes.Register("Vorx", [](engine::World& world) { game::BuildVorxScene(world, Seed); });
    };
    std::optional<app::LobbyRank> rankAfter;
    std::int32_t pointsAfter = 0;
    {
        test_support::ScopedLeakCheckOff windowSystem;
        game::GameSession session(options);
        ASSERT_TRUE(session.Window()) << "no window";
        auto& manager = session.Manager();
        auto& world = manager.GetWorld();
        Person person(session);
        const auto shown = [&session](const char* scene) {
            return [&session, scene] { return session.ShownScene() == scene && !session.LoadingScreenCovers(); };
        };

        // The lobby: the rank of a new profile, nothing filled yet, and the arena button.
        ASSERT_TRUE(session.RunUntil(shown("lobby"), 0, Timeout));
        const auto rankBefore = app::ShownLobbyRank(manager);
        ASSERT_TRUE(rankBefore);
        auto* lobby = world.FindObjectOfType<game::LobbyMainUiController>();
        ASSERT_TRUE(lobby && lobby->Container.GoToArenaButton && lobby->Container.RankView);
        const auto arena = person.Where(*lobby->Container.GoToArenaButton);
        const auto lobbyBar = person.Where(*lobby->Container.RankView->Container.RankPoint);
        {
            const auto image = Shoot(session, shots / "lobby.png");
            ASSERT_FALSE(image.Empty());
            EXPECT_TRUE(Orange(ColourAt(image, arena.Centre().x, arena.Centre().y))) << "no arena button";
            EXPECT_FALSE(Orange(ColourAt(image, arena.Centre().x, arena.Min.y - 30))) << "the button reaches above";
            EXPECT_FALSE(RankBlue(BarStart(image, lobbyBar))) << "a new profile's rank bar is filled";
            const auto sky = ColourAt(image, image.width / 2, 150);
            EXPECT_GT(sky[2], sky[0]) << "no night sky above the hills";
        }
        ASSERT_NO_FATAL_FAILURE(person.Click(*lobby->Container.GoToArenaButton));

        // The battle: the keys walk the player while held, the stick's knob showing the way.
        ASSERT_TRUE(session.RunUntil(shown("vorx"), 0, Timeout)) << "the arena button's click started no battle";
        auto* zone = world.FindObjectOfType<game::VorxController>();
        auto* dpad = world.FindObjectOfType<game::DpadController>();
        ASSERT_TRUE(zone && dpad && dpad->Container.DpadTransform && dpad->Container.JoystickTransform);
        const auto stick = person.Where(*dpad->Container.DpadTransform);
        const float s = std::sqrt(0.5f);
        for (const auto& [key, direction] : {Walk{SDL_SCANCODE_RIGHT, {s, 0, -s}}, Walk{SDL_SCANCODE_W, {s, 0, s}}}) {
            const auto from = PlayerPosition(session);
            person.Key(key, true);
            for (int frame = 0; frame < 12; ++frame) session.RunFrame();
            const auto walked = PlayerPosition(session) - from;
            EXPECT_GT(glm::length(walked), 1.0f) << "key " << key << " held for 0.4 s";
            EXPECT_GT(glm::dot(glm::normalize(walked), direction), 0.9f) << "key " << key;
            person.Key(key, false);
        }
        // The mouse drags the stick up from inside its base, as a finger would: the player walks the
        // way W walks it.
        {
            const auto from = PlayerPosition(session);
            const auto start = stick.Centre() + engine::Vector2Int(20, 20);
            person.Drag(start, start - engine::Vector2Int(0, 120), 12);
            const auto walked = PlayerPosition(session) - from;
            EXPECT_GT(glm::length(walked), 1.0f) << "the stick dragged up for 0.4 s";
            EXPECT_GT(glm::dot(glm::normalize(walked), engine::Vector3(s, 0, s)), 0.9f) << "the stick dragged up";
        }
        // W held on for the picture.
        person.Key(SDL_SCANCODE_W, true);
        for (int frame = 0; frame < 6; ++frame) session.RunFrame();
        const auto knob = person.Where(*dpad->Container.JoystickTransform);
        ASSERT_FALSE(zone->Ended()) << "the match ended before the picture";
        {
            const auto image = Shoot(session, shots / "battle.png");
            ASSERT_FALSE(image.Empty());
            EXPECT_LT(knob.Centre().y, stick.Centre().y - 20) << "the knob stands up the stick";
            // The knob is white; the base it left is the ground seen through the stick's glass.
            const int knobLight = Brightness(ColourAt(image, knob.Centre().x, knob.Centre().y));
            EXPECT_GT(knobLight, 600) << "no knob";
            EXPECT_GT(knobLight, Brightness(ColourAt(image, stick.Centre().x, stick.Centre().y)) + 80)
                << "the knob at rest";
            int grass = 0;
            for (int y = image.height / 2; y < image.height; y += 4)
                for (int x = image.width / 3; x < image.width; x += 4) grass += Grass(ColourAt(image, x, y)) ? 1 : 0;
            EXPECT_GT(grass, 2000) << "the arena's ground is not drawn";
            // The follow camera keeps the walking player, in blue, in the middle.
            int body = 0;
            for (int y = image.height / 2 - 40; y < image.height / 2 + 30; ++y)
                for (int x = image.width / 2 - 20; x < image.width / 2 + 20; ++x) {
                    const auto c = ColourAt(image, x, y);
                    body += c[2] > c[0] + 30 && c[2] > c[1] ? 1 : 0;
                }
            EXPECT_GT(body, 50) << "no player in the middle";
        }
        // Let go, the player stops once the last step queued has run.
        person.Key(SDL_SCANCODE_W, false);
        for (int frame = 0; frame < 10; ++frame) session.RunFrame();
        const auto stopped = PlayerPosition(session);
        for (int frame = 0; frame < 5; ++frame) session.RunFrame();
        EXPECT_LT(glm::length(PlayerPosition(session) - stopped), 0.05f) << "the player walks on with no key held";

        // The result, once its presentation has played, confirmed with its OK button.
        game::VorxRewardNotifyDialogContoller* dialog = nullptr;
        ASSERT_TRUE(session.RunUntil(
            [&] {
                dialog = world.FindObjectOfType<game::VorxRewardNotifyDialogContoller>();
                return dialog && dialog->IsShow() && !dialog->IsLocked() && !dialog->Presenting();
            },
            0, Timeout))
            << "the match did not end in its result";
        ASSERT_TRUE(dialog->ConfirmButton && dialog->Container.RankView);
        const auto ok = person.Where(*dialog->ConfirmButton);
        const auto resultBar = person.Where(*dialog->Container.RankView->Container.RankPoint);
        {
            const auto image = Shoot(session, shots / "result.png");
            ASSERT_FALSE(image.Empty());
            EXPECT_TRUE(app_testing::DialogPanel(ColourAt(image, image.width / 2, ok.Min.y - 40))) << "no panel";
            EXPECT_GT(Brightness(ColourAt(image, ok.Centre().x - 40, ok.Centre().y)),
                      Brightness(ColourAt(image, ok.Centre().x - 40, ok.Min.y - 20)) + 60)
                << "no OK button on the panel";
            EXPECT_TRUE(RankBlue(BarStart(image, resultBar))) << "the rank bar shows no points";
        }
        ASSERT_NO_FATAL_FAILURE(person.Click(*dialog->ConfirmButton));

        // Back in the lobby, the rank bar filled with what the match earned.
        ASSERT_TRUE(session.RunUntil([&] { return shown("lobby")() && app::ShownLobbyRank(manager); }, 0, Timeout))
            << "the result's OK did not lead back to the lobby";
        rankAfter = app::ShownLobbyRank(manager);
        pointsAfter = manager.GetPlayer()->GetRank().BattlePoints();
        EXPECT_GT(rankAfter->Fill, rankBefore->Fill);
        lobby = world.FindObjectOfType<game::LobbyMainUiController>();
        const auto image = Shoot(session, shots / "lobby_after.png");
        ASSERT_FALSE(image.Empty());
        EXPECT_TRUE(RankBlue(BarStart(image, person.Where(*lobby->Container.RankView->Container.RankPoint))));
        session.DrainSaves(10);
    }
    // The next start finds the rank the lobby showed.
    options.Headless = true;
    game::GameSession again(options);
    ASSERT_TRUE(again.RunUntil([&] { return app::ShownLobbyRank(again.Manager()).has_value(); }, 0, Timeout));
    EXPECT_EQ(again.Manager().GetPlayer()->GetRank().BattlePoints(), pointsAfter);
    EXPECT_EQ(app::ShownLobbyRank(again.Manager())->Name, rankAfter->Name);
    EXPECT_FLOAT_EQ(app::ShownLobbyRank(again.Manager())->Fill, rankAfter->Fill);
}

}  // namespace
