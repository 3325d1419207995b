/*
 * Drives the pooled hit-point popups through their whole life: taken from the cache, bound to a
 * target, shown, raised and faded, then returned to the pool. The fixture's Take() does the first
 * two steps, and a popup must be disposed, by its own finish or by hand, before it can be
 * initialised again. The same object is reused from show to show, so several tests check that
 * nothing of an earlier show carries over into the next.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/render/camera_data.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "game/ui/kit/hp_hud.h"
#include "game/ui/kit/objects_cache_manager.h"
#include "tests/game/ui/ui_fixture.h"

namespace {

using game::CacheType;
using game::HpHudType;
using game::UiHpHudController;

// The battle's pool holder with the "hp_hud" pool, an overlay HUD canvas and a world camera looking
// down +z at a target standing at the origin.
struct HpPopups : ::testing::Test {
    HpPopups() {
        pool = AddBattlePool(ui, UiHpHudController::PoolKey, game::UiHpHudTemplate());
        canvas = &ui.world.CreateGameObject("Hud").AddComponent<engine::Canvas>();
        camera.targetSize = {1280, 720};
        // Twenty units over 720 pixels make 36 pixels a unit, with the origin at the screen centre
        // (640, 360).
        camera.camera = engine::CameraData::Orthographic(10.0f, 1280.0f / 720.0f, 0.1f, 100.0f, {0, 0, -10},
                                                         engine::Quaternion(1, 0, 0, 0));
        target = &ui.world.CreateGameObject("Bot");
        ui.Frame();
    }
    // Each call needs the previous popup back in the pool if the same object is to be reused. Init
    // binds the popup to the target, and a second Init before the release throws.
    UiHpHudController& Take() {
        auto& popup = ui.manager.cache->Take<UiHpHudController>(CacheType::Object, UiHpHudController::PoolKey);
        popup.Init(ui.manager, &target->GetTransform(), *canvas, camera);
        return popup;
    }
    // These tests have one popup out at a time, so a single free object means it has come back.
    bool InPool() const { return pool->FreeCount() == 1; }
    float Alpha(const UiHpHudController& popup) const { return popup.Container()->Group->Alpha(); }

    UiWorld ui;
    std::shared_ptr<game::ObjectPoolController> pool;
    engine::Canvas* canvas = nullptr;
    engine::UiCamera camera;
    engine::GameObject* target = nullptr;
};

// The popup is due back after the 0.5 s delay, 0.4 s and the 1.0 s given to Show, 1.9 s in all.
// The upper bound allows three frames more, since changes happen on whole frames, and the loop
// gives up at 3 s.
TEST_F(HpPopups, ADelayedPopupStartsLateAndIsBackInItsPoolWhenItsRiseEnds) {
    UiHpHudController& popup = Take();
    const double shown = ui.time.time;
    popup.Show("-12", 40, 0.5f, 1.0f, HpHudType::Damage);
    ui.Run(0.5 - ui.dt);
    EXPECT_FLOAT_EQ(Alpha(popup), 0.0f) << "nothing shows during the delay";
    ui.Run(2 * ui.dt);
    EXPECT_FLOAT_EQ(Alpha(popup), 1.0f);
    while (!InPool() && ui.time.time - shown < 3.0) ui.Frame();
    const double back = ui.time.time - shown;
    EXPECT_GE(back, 0.5 + 0.4 + 1.0 - 1e-6);
    EXPECT_LE(back, 0.5 + 0.4 + 1.0 + 3 * ui.dt);
    EXPECT_FALSE(popup.IsInited());
    EXPECT_FLOAT_EQ(Alpha(popup), 0.0f);
    const engine::Vector3 risen = popup.Container()->TweenTransform->LocalPosition();
    ui.Run(1.0);
    EXPECT_EQ(popup.Container()->TweenTransform->LocalPosition(), risen) << "released, it no longer moves";
}

// After 0.6 s the fade is partly done and after 1.4 s it is complete. The last run brings the
// total to 1.65 s, past the end of the rise, so the height read there is the final one, about 30
// above the start.
TEST_F(HpPopups, TheNumberRisesThirtyUnitsAndFadesOut) {
    UiHpHudController& popup = Take();
    popup.Show("+5", 32, 0.0f, 1.0f, HpHudType::Heal);
    const engine::Vector3 start = popup.Container()->TweenTransform->LocalPosition();
    EXPECT_EQ(popup.Container()->Label->Text(), "+5");
    EXPECT_FLOAT_EQ(popup.Container()->Label->FontSize(), 32.0f);
    EXPECT_FLOAT_EQ(popup.Container()->Label->GetColor().g, popup.Container()->HealColor.g);
    ui.Run(0.3 + 0.3);
    EXPECT_LT(Alpha(popup), 1.0f);
    EXPECT_GT(Alpha(popup), 0.0f);
    ui.Run(0.8);
    EXPECT_FLOAT_EQ(Alpha(popup), 0.0f) << "0.6 s after the fade began";
    ui.Run(0.25);
    EXPECT_NEAR(popup.Container()->TweenTransform->LocalPosition().y, start.y + 30.0f, 1.5f);
}

// Even rounds show a number, odd ones a notice, four of each, because a scattered start has to be
// sampled more than once. The position is read right after Show, before a frame can raise it.
TEST_F(HpPopups, NoticesStartAboveTheAnchorAndNumbersScatter) {
    for (int i = 0; i < 8; ++i) {
        UiHpHudController& popup = Take();
        const HpHudType type = i % 2 ? HpHudType::Notify : HpHudType::DamageSelf;
        popup.Show("x", 30, 0.0f, 0.1f, type);
        const engine::Vector3 start = popup.Container()->TweenTransform->LocalPosition();
        if (type == HpHudType::Notify) {
            EXPECT_EQ(start, engine::Vector3(0, 150, 0));
        } else {
            EXPECT_GE(start.x, -50.0f);
            EXPECT_LE(start.x, 50.0f);
            EXPECT_GE(start.y, 150.0f);
            EXPECT_LE(start.y, 180.0f);
        }
        // Without this release the next Take() would need a second object, and the pool would not
        // stay at one.
        popup.Dispose();
    }
    EXPECT_EQ(pool->Objects.size(), 1u) << "one popup served every show";
}

// Five units to the right are 5 * 36 = 180 pixels, so the popup moves from 640 to 820 in the next
// frame.
TEST_F(HpPopups, ThePopupFollowsItsTransformInTheLateStep) {
    UiHpHudController& popup = Take();
    popup.Show("-3", 30, 0.0f, 1.0f, HpHudType::Damage);
    EXPECT_FLOAT_EQ(popup.GetTransform().Position().x, 640.0f);
    target->GetTransform().SetPosition({5, 0, 0});
    ui.Frame();
    const float pixelsPerUnit = 720.0f / 20.0f;
    EXPECT_FLOAT_EQ(popup.GetTransform().Position().x, 640.0f + 5 * pixelsPerUnit);
    EXPECT_FLOAT_EQ(popup.GetTransform().LocalPosition().z, 0.0f);
}

// The rejected Init does not spoil the popup: it can still be disposed, and the next Take()
// returns the same object ready to show.
TEST_F(HpPopups, ASecondInitBeforeTheReleaseIsAnError) {
    UiHpHudController& popup = Take();
    EXPECT_THROW(popup.Init(ui.manager, &target->GetTransform(), *canvas, camera), engine::InvalidOperationError);
    popup.Dispose();
    UiHpHudController& again = Take();
    EXPECT_EQ(&again, &popup);
    EXPECT_NO_THROW(again.Show("1", 30, 0.0f, 1.0f, HpHudType::Damage));
}

// The first show would have ended by itself 0.9 s after it began. By the last check 1.7 s have
// passed, so a finish callback left running would have released the popup during its second show,
// which is not due to end until 5.4 s after its start.
TEST_F(HpPopups, DisposedEarlyItReturnsOnceAndItsRiseNoLongerDisposesIt) {
    UiHpHudController& popup = Take();
    popup.Show("-9", 30, 0.0f, 0.5f, HpHudType::Damage);
    ui.Run(0.2);
    popup.Dispose();
    EXPECT_TRUE(InPool());
    UiHpHudController& next = Take();
    next.Show("-1", 30, 0.0f, 5.0f, HpHudType::Damage);
    ui.Run(1.5);
    EXPECT_TRUE(next.IsInited()) << "the first show's rise was stopped with its finish callback";
}

}  // namespace
