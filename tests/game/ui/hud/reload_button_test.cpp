/*
 * Checks when the reload button gives the hero a reload. Wearing a weapon makes the button look
 * active, but a press queues an action only if that weapon can be recharged, so "blade" lights the
 * button and still does nothing.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "game/characters/actions/weapon_attack_action.h"
#include "game/ui/hud/reload_button.h"
#include "tests/game/ui/hud/action_buttons_fixture.h"

namespace buttons_test {
namespace {

struct ReloadButton : ::testing::Test, ButtonsWorld {
    ReloadButton() {
        button.Container = {nullptr, &world.CreateGameObject("active"), &world.CreateGameObject("inactive")};
        button.Init(context);
    }
    ~ReloadButton() override { button.Dispose(); }
    void Press() {
        button.OnPointerDown();
        button.OnPointerUp();
    }

    // Initialised from the world in the base, before the constructor's body fills the container
    // and calls Init.
    ReloadButtonController& button = world.CreateGameObject("reload").AddComponent<ReloadButtonController>();
};

TEST_F(ReloadButton, OnlyARechargeableWornWeaponReloads) {
    EXPECT_FALSE(button.Container.ActiveGo->ActiveSelf());
    EXPECT_TRUE(button.Container.InactiveGo->ActiveSelf());
    Press();
    EXPECT_TRUE(hero->Actions()->IsEmpty());

    Equip(*hero, "blade");
    EXPECT_TRUE(button.Container.ActiveGo->ActiveSelf());
    Press();
    EXPECT_TRUE(hero->Actions()->IsEmpty());

    // The blade is taken off first, so the weapon cell is empty when the gun is put on.
    modelView.GetEquipCell("weapon")->Remove();
    Equip(*hero, "gun");
    Press();
    // A reload is queued as a weapon attack with its recharge flag set and no target.
    const auto reload = std::dynamic_pointer_cast<IWeaponAttackAction>(hero->Actions()->Peek());
    ASSERT_TRUE(reload);
    EXPECT_TRUE(reload->IsRecharge());
    EXPECT_EQ(reload->Target(), nullptr);
    EXPECT_EQ(hero->Actions()->Count(), 1u);
}

}  // namespace
}  // namespace buttons_test
