#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/base/source_tree.h"
#include "engine/render/gl/gl_render_device.h"
#include "engine/render/gl/screenshot.h"
#include "engine/ui/drawing/sprite_atlas.h"
#include "engine/ui/drawing/ui_renderer.h"
#include "inventory_fixture.h"
#include "tests/support/gl_test_window.h"
#include "tests/support/temp_path.h"

namespace inventory_test {
namespace {

int Channel(std::uint32_t rgba, int shift) { return static_cast<int>((rgba >> shift) & 0xFF); }

int Distance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift : {24, 16, 8}) d += std::abs(Channel(a, shift) - Channel(b, shift));
    return d;
}

// The open loot screen drawn in a window: both inventories show their items' icons, the counted
// stacks their counts and the wearing ones their durability bars.
TEST(LootScreenWindow, TheOpenScreenShowsBothInventoriesWithIconsCountsAndDurability) {
    test_support::GlTestWindow window;
    engine::GlRenderDevice* device = window.Open("loot", 1280, 720);
    if (!device) GTEST_SKIP() << "no display";
    Screen screen;
    auto loot = Loot({"loot_9"});
    Put(*loot, 0, 0, Stack("knife", R"({"durability": 60})"));
    Put(*loot, 0, 1, Stack("wood", R"({"amount": 30})"));
    Put(*loot, 0, 2, Stack("medkit", R"({"amount": 2})"));
    Put(*loot, 0, 3, Stack("leather_vest", R"({"durability": 8})"));
    Put(*screen.host->equip, 0, 2, Stack("iron_helmet", R"({"durability": 60})"));
    Put(*screen.host->equip, 1, 0, Stack("stone", R"({"amount": 12})"));
    Put(*screen.host->equip, 1, 1, Stack("berries", R"({"amount": 5})"));
    screen.Open(loot);

    engine::SpriteAtlasRegistry atlases;
    for (const char* atlas : {"UI", "Items"})
        atlases.Add(engine::SpriteAtlas::LoadFolder(engine::SourceTree() / "content" / "atlases", atlas));
    engine::UiRenderer renderer(atlases);
    const auto shot = test_support::ProcessTempPath("loot-screen.png");
    device->BeginFrame();
    device->Clear(true, true, engine::Color{0.3f, 0.5f, 0.3f, 1.0f});
    renderer.DrawWorld(*device, screen.ui.world);
    const auto image = device->ReadPixels();
    EXPECT_TRUE(engine::TakeScreenshot(*device, shot).written);
    device->EndFrame();
    ASSERT_TRUE(image);

    const auto at = [&](InventoryCellController& view, float dx, float dy) {
        const auto p = screen.ScreenPointOf(view);
        return image->PixelAt(static_cast<int>(p.x + dx), 719 - static_cast<int>(p.y + dy));
    };
    // How much a region of a cell view differs from the same region of an empty cell view.
    const auto differs = [&](InventoryCellController& view, InventoryCellController& empty, float x0, float y0, float x1,
                             float y1) {
        int most = 0;
        for (float y = y0; y <= y1; y += 2.0f)
            for (float x = x0; x <= x1; x += 2.0f) most = std::max(most, Distance(at(view, x, y), at(empty, x, y)));
        return most;
    };
    auto& emptyLoot = screen.LootView(8);
    auto& emptyEquip = screen.EquipView(7 + 11);
    // Icons: the middle of every filled cell differs from an empty cell.
    for (int i = 0; i < 4; ++i) EXPECT_GT(differs(screen.LootView(i), emptyLoot, -12, -12, 12, 12), 60) << "loot " << i;
    for (int i : {2, 7, 8}) EXPECT_GT(differs(screen.EquipView(i), emptyEquip, -12, -12, 12, 12), 60) << "equip " << i;
    // Counts: the label's corner of a counted stack.
    for (int i : {1, 2}) EXPECT_GT(differs(screen.LootView(i), emptyLoot, -20, -44, 42, -14), 60) << "count " << i;
    EXPECT_GT(differs(screen.EquipView(7), emptyEquip, -20, -44, 42, -14), 60);
    // Durability: the knife's bar in the normal colour, the worn-down vest's in the broken one.
    const auto knifeBar = at(screen.LootView(0), -40, 0);
    EXPECT_GT(Channel(knifeBar, 24), 150);
    EXPECT_GT(Channel(knifeBar, 16), 110);
    EXPECT_LT(Channel(knifeBar, 8), 60);
    const auto vestBar = at(screen.LootView(3), -40, -36);
    EXPECT_GT(Channel(vestBar, 24), 150);
    EXPECT_LT(Channel(vestBar, 16), 80);
    if (!std::getenv("VORX_KEEP_SCREENSHOTS")) std::filesystem::remove(shot);
}

}  // namespace
}  // namespace inventory_test
