#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "engine/json/json.h"
#include "engine/localization/localization.h"
#include "engine/render/gl/gl_render_device.h"
#include "engine/render/gl/screenshot.h"
#include "engine/ui/canvas.h"
#include "engine/ui/drawing/sprite_atlas.h"
#include "engine/ui/drawing/ui_renderer.h"
#include "game/rules/resources/resource_collection.h"
#include "game/rules/resources/static_resource.h"
#include "game/ui/hud/battle_hud_scene.h"
#include "game/ui/hud/battle_ui_controller.h"
#include "game/ui/hud/zone_hud.h"
#include "game/ui/kit/hp_hud.h"
#include "game/ui/kit/objects_cache_manager.h"
#include "game/zone/vorx.h"
#include "tests/game/ui/hud/hud_content.h"
#include "tests/game/ui/hud/hud_fixture.h"
#include "tests/game/ui/ui_fixture.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/temp_path.h"
#include "tests/support/ui_frame_draw.h"

namespace hud_test {
namespace {

struct Rgb {
    int r, g, b;
};

Rgb Split(std::uint32_t rgba) {
    return {static_cast<int>((rgba >> 24) & 0xFF), static_cast<int>((rgba >> 16) & 0xFF),
            static_cast<int>((rgba >> 8) & 0xFF)};
}

// The battle HUD built over the fake battle, sized to the window, started and shown.
BattleHud ShownHud(UiWorld& ui, FakeHudBattle& battle, engine::GlRenderDevice& device) {
    BattleHud hud = BuildBattleHud(ui.world);
    hud.Root->Container.MainCanvas->SetScreenSize(device.ScreenSize());
    ui.Frame();
    hud.Root->Init(ui.manager, battle);
    battle.uiSelection.SetItem(&game::UiState::Main);
    hud.Root->EnableUi(true);
    return hud;
}

// Draws the world's canvases over a green ground with the game's UI and HUD pictures; also saves the
// picture when given a file.
struct HudPainter {
    explicit HudPainter(engine::GlRenderDevice& device) : device(device) {
        for (const char* atlas : {"UI", "Hud"})
            atlases.Add(engine::SpriteAtlas::LoadFolder(engine::SourceTree() / "content" / "atlases", atlas));
    }
    auto Draw(engine::World& world, const std::filesystem::path& file = {}) {
        return test_support::DrawUiFrame(device, renderer, world, engine::Color{0.25f, 0.45f, 0.2f, 1.0f}, file);
    }
    engine::GlRenderDevice& device;
    engine::SpriteAtlasRegistry atlases;
    engine::UiRenderer renderer{atlases};
};

// The HUD drawn over a plain ground: the player's bar, a notice over the player, the joystick, the
// zone panel's counter and countdown, and a damage popup over a bot.
TEST(HudWindow, TheHudDrawsItsHealthBarANoticeAndTheJoystickOverTheScene) {
    test_support::GlTestWindow window;
    engine::GlRenderDevice* device = window.Open("hud", 1280, 720);
    if (!device) GTEST_SKIP() << "no display";
    HudContent content;
    engine::Localization::Main().LoadFolder(engine::SourceTree() / "content" / "localization");
    UiWorld ui;
    FakeHudBattle battle(ui.world);
    battle.Wear(HudContent::Make("hero"));
    BattleHud hud = ShownHud(ui, battle, *device);
    HudPainter painter(*device);
    const auto draw = [&](const std::filesystem::path& file) { return painter.Draw(ui.world, file); };
    ui.Run(0.5);
    const auto before = draw({});
    battle.PlayerCharacter().Stats()->Get<game::LimitedResource>("health").SetAmount(60);
    hud.Root->FollowNotify("Weapon broken", game::NotifyHudType::Bad, false);
    hud.LifePlayers->DrawText(5, 1);
    hud.ZoneInfo->DrawZoneStatus(game::VorxZoneStatus::Wait, 125);
    ui.Run(0.9);
    // A hit bot three units right of the player, its damage rising over it.
    ui.manager.cache->Init(ui.manager);
    hud.Pools->FillScreenPool();
    ui.manager.cache->Add(game::CacheType::Object, *hud.Pools);
    engine::GameObject& bot = ui.world.CreateGameObject("Bot");
    bot.GetTransform().SetPosition({3, 0, 0});
    auto& popup = ui.manager.cache->Take<game::UiHpHudController>(game::CacheType::Object,
                                                                  game::UiHpHudController::PoolKey);
    popup.Init(ui.manager, &bot.GetTransform(), battle.MainCanvas(), battle.MainCamera());
    popup.Show("-25", 40, 0.0f, 1.0f, game::HpHudType::Damage);
    ui.Run(0.3);
    const auto shot = test_support::ProcessTempPath("battle-hud.png");
    const auto after = draw(shot);
    ASSERT_TRUE(before && after);

    // Rows from the top in the picture. The player's bar spans x 40..340 at row 50, filled to 60 %.
    const auto at = [&](const auto& image, int x, int y) { return Split(image->PixelAt(x, y)); };
    const Rgb filled = at(after, 100, 50);
    EXPECT_GT(filled.b, filled.r) << "the player's own blue";
    const Rgb lost = at(after, 300, 50);
    EXPECT_NE(lost.b, filled.b) << "the lost part is not drawn as health";
    // The joystick's knob, white over the green ground, at (160, 560).
    const Rgb knob = at(after, 160, 560);
    EXPECT_GT(knob.r + knob.g + knob.b, 600);
    const Rgb corner = at(after, 5, 360);
    EXPECT_LT(corner.r, 120) << "no vignette above a fifth of the health";
    // The alive counter and the zone's countdown beside the minimap.
    int labelled = 0;
    for (int y = 190; y < 300; y += 2)
        for (int x = 1120; x < 1260; x += 2) labelled += before->PixelAt(x, y) != after->PixelAt(x, y) ? 1 : 0;
    EXPECT_GT(labelled, 20);
    int popped = 0;
    for (int y = 200; y < 400; y += 2)
        for (int x = 700; x < 820; x += 2) popped += before->PixelAt(x, y) != after->PixelAt(x, y) ? 1 : 0;
    EXPECT_GT(popped, 20) << "the popup over the bot";
    // The notice over the player: something new drawn around the screen's middle.
    int changed = 0;
    for (int y = 150; y < 400; y += 2)
        for (int x = 400; x < 880; x += 2) changed += before->PixelAt(x, y) != after->PixelAt(x, y) ? 1 : 0;
    EXPECT_GT(changed, 20);
    hud.Root->Dispose();
    std::filesystem::remove(shot);
}

// The arena's stealth eye over the player, drawn red at the top level while a bot stands close in
// front of the player; the notice amount and the bush requirement are the game's own.
TEST(HudWindow, TheStealthEyeIsDrawnOverThePlayerOnlyWhileABotNoticesThePlayer) {
    test_support::GlTestWindow window;
    engine::GlRenderDevice* device = window.Open("stealth", 1280, 720);
    if (!device) GTEST_SKIP() << "no display";
    const auto game = engine::Json::ParseNode(engine::Files::ReadAllText(engine::SourceTree() / "content/content.json"));
    HudContent content([&](const RawNodePtr& document) {
        for (const auto& [table, id] : {std::pair{"amounts", "stealth_notice"}, {"requirements", "stealth_hidden_in_bush"}})
            GetNode(document, table)->Set(id, GetNode(GetNode(game, table), id));
        GetNode(GetNode(document, "characters"), "default")->Set("states", engine::Json::Parse(R"(["in_bush_not_visible"])"));
    });
    UiWorld ui;
    FakeHudBattle battle(ui.world);
    battle.Wear(HudContent::Make("hero"));
    battle.locationId = "vorx_0";
    BattleHud hud = ShownHud(ui, battle, *device);
    HudPainter painter(*device);
    // Red pixels of the eye's top level in the box over the player, at the screen's middle.
    const auto redOverThePlayer = [&](const auto& image) {
        int count = 0;
        for (int y = 150; y < 300; ++y)
            for (int x = 580; x < 700; ++x) {
                const Rgb c = Split(image->PixelAt(x, y));
                count += c.r > 180 && c.g < 110 && c.b < 110 ? 1 : 0;
            }
        return count;
    };
    ui.Run(0.3);
    const auto unnoticed = painter.Draw(ui.world);
    battle.others.push_back({nullptr, {0.0f, 0.0f, 2.0f}, 180.0f, false});
    ui.Run(0.3);
    const auto shot = test_support::ProcessTempPath("stealth-eye.png");
    const auto noticed = painter.Draw(ui.world, shot);
    ASSERT_TRUE(unnoticed && noticed);
    EXPECT_EQ(redOverThePlayer(unnoticed), 0) << "nobody about: no eye";
    EXPECT_GT(redOverThePlayer(noticed), 100) << "the top level's red eye over the player";
    hud.Root->Dispose();
    std::filesystem::remove(shot);
}

}  // namespace
}  // namespace hud_test
