// The zone battle drawn in a window with its HUD over the world, read back pixel by pixel.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/source_tree.h"
#include "engine/localization/localization.h"
#include "engine/render/gl/gl_render_device.h"
#include "engine/render/png/image.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/drawing/sprite_atlas.h"
#include "engine/ui/drawing/ui_renderer.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/battle_hud.h"
#include "game/battle/character_controller.h"
#include "game/shell/loading/load_manager.h"
#include "game/ui/hud/battle_ui_controller.h"
#include "game/ui/hud/health_bars.h"
#include "game/ui/hud/zone_hud.h"
#include "game/ui/kit/hp_hud.h"
#include "game/zone/vorx_battle_controller.h"
#include "game/zone/vorx_scene.h"
#include "tests/game/battle/battle_fixture.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/gl_test_window.h"

namespace battle_test {
namespace {

// A screen rectangle in pixels from the bottom left.
struct Box {
    float left, bottom, right, top;
};

Box ScreenBox(const engine::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();  // an overlay canvas: its world is the screen
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

// One frame of the battle's cameras, with or without the canvases over them.
struct Frames {
    Frames(engine::GlRenderDevice& device, engine::World& world) : device(device), world(world), scene(world) {
        for (const auto& atlas : LoadManager::Atlases())
            atlases.Add(engine::SpriteAtlas::LoadFolder(engine::SourceTree() / "content" / "atlases", atlas));
    }

    engine::GlRenderDevice& device;
    engine::World& world;
    engine::SceneRenderer scene;
    engine::SpriteAtlasRegistry atlases;
    engine::UiRenderer ui{atlases};

    engine::RasterImage Draw(bool withHud) {
        device.BeginFrame();
        device.SetRenderTarget(nullptr);
        device.Clear(true, true, {0, 0, 0, 1});
        scene.RenderCameras(device);
        if (withHud) ui.DrawWorld(device, world);
        auto image = device.ReadPixels();
        device.EndFrame();
        return image ? *image : engine::RasterImage();
    }
};

// The pixels inside a box where the HUD changed the world's picture, and how many of them pass test.
struct Drawn {
    int changed = 0;
    int matching = 0;
};

template <class Test>
Drawn HudPixels(const engine::RasterImage& world, const engine::RasterImage& hud, Box box, Test test) {
    Drawn drawn;
    const int x0 = std::max(0, static_cast<int>(box.left)), x1 = std::min(hud.width, static_cast<int>(box.right));
    const int y0 = std::max(0, static_cast<int>(box.bottom)), y1 = std::min(hud.height, static_cast<int>(box.top));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const int row = hud.height - 1 - y;
            const std::uint32_t pixel = hud.PixelAt(x, row);
            if (pixel == world.PixelAt(x, row)) continue;
            ++drawn.changed;
            const int r = static_cast<int>(pixel >> 24), g = static_cast<int>((pixel >> 16) & 0xFF),
                      b = static_cast<int>((pixel >> 8) & 0xFF);
            drawn.matching += test(r, g, b) ? 1 : 0;
        }
    return drawn;
}

bool Light(int r, int g, int b) { return r > 170 && g > 170 && b > 170; }

// The camera that draws the world on the screen.
engine::Camera* WorldCamera(engine::World& world) {
    for (auto* camera : world.FindObjectsOfType<engine::Camera>())
        if (camera->Enabled() && !camera->TargetTexture()) return camera;
    return nullptr;
}

TEST(BattleHudWindow, TheHudDrawsOverTheZoneBattleWithItsBarCounterCountdownAndNumbersOverTheCharacters) {
    test_support::GlTestWindow window;
    engine::GlRenderDevice* device = window.Open("battle hud", 1280, 720);
    if (!device) GTEST_SKIP() << "no display";
    UiWorld ui;
    ui.manager.localization.LoadFolder(engine::SourceTree() / "content" / "localization");
    ui.manager.localization.SetCurrentLanguage("English");
    ui.manager.cache->Init(ui.manager);
    BattleRig rig(ArenaDocument(), [](engine::World& world) -> BattleController& { return BuildVorxScene(world); });
    AttachBattleHud(*rig.battle, ui.manager);
    Frames frames(*device, rig.world);
    frames.Draw(true);  // the screen's size reaches the cameras
    rig.Start();
    rig.Run(1.0);

    // A bot in the open beside the player, hit once.
    auto& hero = rig.Hero();
    std::shared_ptr<CharacterModel> bot;
    for (const auto& candidate : rig.Bots())
        if (candidate.get() != &hero && !candidate->IsDead()) bot = candidate;
    ASSERT_NE(bot, nullptr);
    bot->SetPosition(hero.Position() + engine::Vector3(3.0f, 0.0f, 2.0f), true);
    rig.Frame();
    bot->Hit(7, bot->Position(), nullptr, 0, "player", "x");
    rig.Run(0.2);
    const engine::RasterImage world = frames.Draw(false);
    const engine::RasterImage hud = frames.Draw(true);
    ASSERT_FALSE(world.Empty());
    ASSERT_FALSE(hud.Empty());
    ASSERT_EQ(hud.width, 1280);

    // The player's bar: its fill, in the player's colour, over most of its length.
    auto* bar = rig.world.Find("PlayerHealth")->GetComponent<HealthController>();
    const Box fill = ScreenBox(bar->Container.Bar->Rect());
    EXPECT_GE(fill.left, 0.0f);
    EXPECT_LE(fill.top, 720.0f);
    const Drawn barPixels = HudPixels(world, hud, fill, [](int r, int, int b) { return b > r; });
    const float area = (fill.right - fill.left) * (fill.top - fill.bottom);
    EXPECT_GT(barPixels.matching, area * 0.6f) << "the player's bar";

    // The alive counter and the zone's status line with its countdown below it: their texts drawn.
    VorxLifePlayersController* life = nullptr;
    for (auto* candidate : rig.world.FindObjectsOfType<VorxLifePlayersController>())
        if (candidate->Text) life = candidate;
    ASSERT_TRUE(life && life->Text);
    const std::string alive = life->Text->Text();
    ASSERT_FALSE(alive.empty());
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(alive.back()))) << alive;
    EXPECT_GT(HudPixels(world, hud, ScreenBox(life->Text->Rect()), Light).matching, 40) << "the alive counter";

    VorxZoneInfoController* zone = nullptr;
    for (auto* candidate : rig.world.FindObjectsOfType<VorxZoneInfoController>())
        if (candidate->Text) zone = candidate;
    ASSERT_TRUE(zone);
    const std::string status = zone->Text->Text();
    ASSERT_NE(status.find(':'), std::string::npos) << status;
    const Box line = ScreenBox(zone->Text->Rect());
    const float middle = (line.bottom + line.top) / 2;
    EXPECT_GT(HudPixels(world, hud, {line.left, middle, line.right, line.top}, Light).matching, 40) << "the stage";
    EXPECT_GT(HudPixels(world, hud, {line.left, line.bottom, line.right, middle}, Light).matching, 40)
        << "the countdown";
    for (const Box& box : {ScreenBox(life->Text->Rect()), line}) {
        EXPECT_GE(box.left, 0.0f);
        EXPECT_LE(box.right, 1280.0f);
        EXPECT_GE(box.bottom, 0.0f);
        EXPECT_LE(box.top, 720.0f);
    }

    // The zone's notice of the first deaths, centred in its band.
    auto* notice = rig.world.FindObjectOfType<VorxNotifyEventController>();
    ASSERT_TRUE(notice && notice->Text);
    if (notice->CanvasGroup->Alpha() > 0.5f && !notice->Text->Text().empty()) {
        const Box band = ScreenBox(notice->Text->Rect());
        const float centre = (band.left + band.right) / 2;
        const Drawn left = HudPixels(world, hud, {band.left, band.bottom, centre, band.top}, Light);
        const Drawn right = HudPixels(world, hud, {centre, band.bottom, band.right, band.top}, Light);
        EXPECT_GT(left.matching + right.matching, 40) << notice->Text->Text();
        EXPECT_LT(std::abs(left.matching - right.matching), (left.matching + right.matching) / 3)
            << "\"" << notice->Text->Text() << "\" centred: " << left.matching << " left, " << right.matching << " right";
    }

    // The number rises in the colour of damage dealt, above where the bot stands on the screen.
    engine::Camera* camera = WorldCamera(rig.world);
    ASSERT_NE(camera, nullptr);
    const auto& body = rig.ViewOf(*bot).Container()->Transfrom.Get()->GetTransform();
    const engine::Vector3 at = camera->WorldToScreenPoint(body.Position());
    ASSERT_GT(at.z, 0.0f);
    const Box above{at.x - 90, at.y + 100, at.x + 90, at.y + 260};
    const Drawn popup = HudPixels(world, hud, above, [](int r, int g, int) { return r > 150 && r > g + 60; });
    EXPECT_GT(popup.matching, 15) << "the damage over the bot at " << at.x << ", " << at.y;
    // Taken from its pool and not yet given back.
    const auto showing = [&rig](const char* text) {
        for (auto* number : rig.world.FindObjectsOfType<UiHpHudController>())
            if (number->IsInited() && number->Container()->Label->Text() == text) return true;
        return false;
    };
    EXPECT_TRUE(showing("7"));

    // Once the number has risen and gone back to its pool: a notice over the player's own character,
    // in the colour of bad news.
    rig.world.Find("BattleUi")->GetComponent<BattleUiController>()->FollowNotify("Weapon broken",
                                                                                 NotifyHudType::Bad, false);
    rig.Run(UiHpHudController::RiseDelay + 1.0);
    EXPECT_FALSE(showing("7")) << "the number is back in its pool";
    const engine::RasterImage later = frames.Draw(false);
    const engine::RasterImage noticed = frames.Draw(true);
    const engine::Vector3 player = camera->WorldToScreenPoint(rig.ViewOf(hero).CachedTransform().Position());
    const Box over{player.x - 180, player.y + 40, player.x + 180, player.y + 140};
    EXPECT_GT(HudPixels(later, noticed, over, [](int r, int g, int) { return r > 150 && r > g + 60; }).matching, 40)
        << "the notice over the player at " << player.x << ", " << player.y;
}

}  // namespace
}  // namespace battle_test
