/*
 * Renders a running battle into an offscreen 640 by 360 target on a real GL device and compares
 * pairs of pictures pixel by pixel. Each test runs the battle, takes a picture with Shoot, changes
 * the player through its equipment or its animator controller, takes a second picture and counts
 * the pixels that differ near the player. The fixture owns the window, the battle and the target.
 * Shoot leaves the follow camera pointed at that target, so later projections through the camera
 * use its size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/gl/gl_render_device.h"
#include "engine/render/png/image.h"
#include "engine/render/resources/texture.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/render/scene/skinned_mesh_renderer.h"
#include "engine/scene/transform.h"
#include "game/battle/presentation/camera_system_controller.h"
#include "game/battle/presentation/character_animator_controller.h"
#include "game/characters/avatars/avatar_view_description.h"
#include "game/characters/inventory/inventory_content.h"
#include "game/characters/inventory/inventory_interfaces.h"
#include "tests/game/battle/drawn_battle.h"
#include "tests/support/gl_test_window.h"

namespace battle_test {
namespace {

class DrawnBattleGlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A null device skips the test before its body runs, which is why the tests use battle
        // unchecked. TearDown still runs then, with battle empty.
        device = window.Open("battle presentation test", 64, 48);
        if (!device) GTEST_SKIP() << "no display";
        battle = std::make_unique<DrawnBattle>(device);
    }
    void TearDown() override {
        // The battle was built on the window's device, so it has to go while that device still
        // exists.
        battle.reset();
        window.Close();
    }

    // The battle as its follow camera sees it, with where the player's head lands on the picture.
    engine::RasterImage Shoot(engine::Vector2& head) {
        auto& camera = *battle->rig.battle->CameraSystem()->LocationCamera;
        camera.SetTargetTexture(target);
        engine::SceneRenderer renderer(battle->rig.world);
        device->BeginFrame();
        renderer.RenderCameras(*device);
        // The target is bound again so that ReadPixels takes the picture from it, whatever the
        // cameras' drawing left bound.
        device->SetRenderTarget(target);
        auto image = device->ReadPixels();
        device->EndFrame();
        auto& root = battle->rig.ViewOf(battle->rig.Hero()).CachedTransform();
        const auto* bone = root.Find("Body/Hips/Spine/Chest/Neck/Head");
        // The point lies 0.15 above the head bone in the bone's own space, or at the root when the
        // skeleton has no such path.
        const auto at = camera.WorldToScreenPoint(bone ? bone->TransformPoint({0.0f, 0.15f, 0.0f}) : root.Position());
        head = {at.x, at.y};
        return *image;
    }

    test_support::GlTestWindow window;
    engine::GlRenderDevice* device = nullptr;
    std::unique_ptr<DrawnBattle> battle;
    std::shared_ptr<engine::RenderTexture> target = std::make_shared<engine::RenderTexture>(640, 360);
};

TEST_F(DrawnBattleGlTest, AHelmetOnThePlayerChangesTheFollowCamerasPictureWhereTheHeadIsAlone) {
    battle->rig.Run(0.5);
    engine::Vector2 head;
    const auto bare = Shoot(head);
    EXPECT_NEAR(head.x, 320.0f, 40.0f) << "the player in the middle of the picture";
    EXPECT_NEAR(head.y, 180.0f, 60.0f);
    auto& equip = *battle->rig.Hero().Equip();
    equip.InventoryParts()[0]->Cells()[2]->Add(
        *game::BuildInventoryStack("iron_helmet", engine::Json::ParseNode(R"({"durability": 60})")));
    // No time passes between the two pictures, so pose and bots are the same in both and a
    // differing pixel can be put down to the helmet.
    const auto helmeted = Shoot(head);
    int nearHead = 0, elsewhere = 0;
    for (int y = 0; y < bare.height; ++y)
        for (int x = 0; x < bare.width; ++x) {
            if (bare.PixelAt(x, y) == helmeted.PixelAt(x, y)) continue;
            // Image rows count from the top, screen points from the bottom: of 360 rows, row 0
            // becomes 359 and row 359 becomes 0.
            const float fromBottom = static_cast<float>(bare.height - 1 - y);
            const bool near = std::abs(static_cast<float>(x) - head.x) < 12 && std::abs(fromBottom - head.y) < 12;
            (near ? nearHead : elsewhere)++;
        }
    EXPECT_GT(nearHead, 6) << "the helmet shows";
    EXPECT_EQ(elsewhere, 0) << "nothing but the head changed";
}

// Past its fall clip the body is the ragdoll's: pushed, it falls on from the clip's last pose, and
// the skinned mesh is drawn where the bodies lie.
TEST_F(DrawnBattleGlTest, ARagdollMovesTheDrawnBodyOnFromItsFallClipsLastPose) {
    battle->rig.Run(0.5);
    auto& controller = *battle->rig.ViewOf(battle->rig.Hero()).Animator();
    controller.Animator->SetTrigger("die_back");
    battle->rig.Run(2.0);
    engine::Vector2 head;
    const auto fallen = Shoot(head);
    const game::DeathAnimationView push(engine::Json::ParseNode(R"({"forces":{"spine":[0,3,-4],"head":[0,2,-4]}})"));
    controller.SetRagdoll(true, &push);
    battle->rig.Run(1.5);
    const auto ragdoll = Shoot(head);
    // Only round the player: the bots walk about elsewhere on the picture.
    const auto& camera = *battle->rig.battle->CameraSystem()->LocationCamera;
    // Shoot left the camera on the 640 by 360 target, so this point is in the pictures' own
    // pixels.
    const auto at = camera.WorldToScreenPoint(battle->rig.ViewOf(battle->rig.Hero()).CachedTransform().Position());
    int changed = 0;
    for (int y = 0; y < fallen.height; ++y)
        for (int x = 0; x < fallen.width; ++x) {
            const float fromBottom = static_cast<float>(fallen.height - 1 - y);
            const bool near = std::abs(static_cast<float>(x) - at.x) < 60 && std::abs(fromBottom - at.y) < 60;
            if (near && fallen.PixelAt(x, y) != ragdoll.PixelAt(x, y)) ++changed;
        }
    EXPECT_GT(changed, 50) << "the body moved on the picture";
}

}  // namespace
}  // namespace battle_test
