#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/source_tree.h"
#include "engine/render/gl/gl_render_device.h"
#include "engine/render/gl/screenshot.h"
#include "engine/ui/canvas.h"
#include "engine/ui/drawing/sprite_atlas.h"
#include "engine/ui/drawing/ui_renderer.h"
#include "game/ui/dialogs/dialog_prefabs.h"
#include "game/ui/dialogs/overlay_dialogs_controller.h"
#include "game/ui/dialogs/modal_dialog_controller.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/ui_frame_draw.h"
#include "tests/support/temp_path.h"
#include "ui_fixture.h"

namespace {

int Brightness(std::uint32_t rgba) {
    return static_cast<int>((rgba >> 24) & 0xFF) + static_cast<int>((rgba >> 16) & 0xFF) +
           static_cast<int>((rgba >> 8) & 0xFF);
}

// The settings dialog drawn in a window: the backdrop dims what is behind it, and its window stands
// over the backdrop. (This file sees both Image types, so it names the dialogs by their base.)
TEST(SettingsDialogWindow, TheOpenedDialogDimsTheScreenAroundItsWindow) {
    test_support::GlTestWindow window;
    engine::GlRenderDevice* device = window.Open("settings", 1280, 720);
    if (!device) GTEST_SKIP() << "no display";
    UiWorld ui;
    engine::GameObject& canvasObject = ui.world.CreateGameObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>().SetScreenSize(device->ScreenSize());
    auto& host = ui.world.CreateGameObject("Overlay", &canvasObject.GetTransform())
                     .AddComponent<game::OverlayDialogsController>();
    game::DialogPrefabs::BuildSettingsDialogs(host);
    ui.Frame();
    host.Init(ui.manager);
    ui.manager.dialogs.SetOverlayDialogs(&host);

    engine::SpriteAtlasRegistry atlases;
    atlases.Add(engine::SpriteAtlas::LoadFolder(engine::SourceTree() / "content" / "atlases", "UI"));
    engine::UiRenderer renderer(atlases);
    const auto draw = [&](const std::filesystem::path& file) {
        return test_support::DrawUiFrame(*device, renderer, ui.world, engine::Color{0.8f, 0.8f, 0.8f, 1.0f}, file);
    };
    const auto before = draw({});
    host.SettingsDialog->Show();
    ui.Run(0.6);
    const auto shot = test_support::ProcessTempPath("settings-dialog.png");
    const auto after = draw(shot);
    ASSERT_TRUE(before && after);

    // Rows from the top in the picture; the window's centre is the screen's.
    const auto at = [&](const auto& image, int x, int yFromBottom) { return image->PixelAt(x, 719 - yFromBottom); };
    EXPECT_LT(Brightness(at(after, 10, 10)), Brightness(at(before, 10, 10))) << "the backdrop dims the corner";
    // Inside the window, between its rows of buttons: the window's own colour, not the backdrop's.
    EXPECT_NE(at(after, 640 + 400, 360 + 220), at(after, 10, 10));
    EXPECT_NE(at(after, 640 + 400, 360 + 220), at(before, 640 + 400, 360 + 220));
    std::filesystem::remove(shot);
}

}  // namespace
