/*
 * Presses the quick slots of the action bar and checks what happens to the hero's equipment. Each
 * button is bound by tag to one equipment cell and follows it without being told: filling the cell
 * switches the button's active and inactive objects and sets its count. A press on a stack of
 * rations uses one up, and a press on a weapon swaps it with the worn one. The sounds asked for
 * are recorded in order, which is how the tests see what a press did.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/game_object.h"
#include "engine/ui/label.h"
#include "game/characters/character_model_view.h"
#include "game/characters/inventory/inventory_cells.h"
#include "game/characters/inventory/inventory_content.h"
#include "game/ui/hud/quick_buttons.h"
#include "game/ui/hud/use_button.h"
#include "tests/game/ui/hud/action_buttons_fixture.h"

namespace buttons_test {
namespace {

class Sounds final : public IUseFeedback {
public:
    void OpenLoot(std::shared_ptr<IInventories>) override {}
    void PlaySound(const std::string& id) override { played.push_back(id); }
    std::vector<std::string> played;
};

// The three quick slots over the hero's equipment "quick_1" to "quick_3".
struct QuickButtons : ::testing::Test, ButtonsWorld {
    QuickButtons() {
        // Slots are numbered from 0 in the tests but tags from 1, so buttons[1] serves "quick_2".
        for (int i = 0; i < 3; ++i) {
            auto& object = world.CreateGameObject("quick");
            auto& button = object.AddComponent<QuickButtonController>();
            button.Container.CountLabel = &object.AddComponent<engine::Label>();
            button.Container.ActiveGo = &world.CreateGameObject("active");
            button.Container.InactiveGo = &world.CreateGameObject("inactive");
            button.Init(context, sounds, "quick_" + std::to_string(i + 1));
            buttons.push_back(&button);
        }
    }
    // The destructor's body runs before the ButtonsWorld base is torn down, so the buttons are
    // disposed while their world still exists.
    ~QuickButtons() override {
        for (auto* button : buttons) button->Dispose();
    }
    void Put(const std::string& stackId, int amount, const std::string& tag) {
        modelView.GetEquipCell(tag)->Add(*BuildInventoryStack(stackId, RawNode::Make({{"amount", amount}})));
    }
    void Press(int slot) {
        // A press takes both halves, down and then up.
        buttons[slot]->OnPointerDown();
        buttons[slot]->OnPointerUp();
    }
    const std::string& Count(int slot) const { return buttons[slot]->Container.CountLabel->Text(); }
    // Returns the cell's own pointer, which may be empty, so a test asserts it before reading the
    // stack.
    const InventoryStackPtr& In(const std::string& tag) const { return modelView.GetEquipCell(tag)->Stack(); }

    Sounds sounds;
    std::vector<QuickButtonController*> buttons;
};

TEST_F(QuickButtons, ASlotShowsItsCountAndUsingOneCountsDown) {
    EXPECT_FALSE(buttons[1]->Container.ActiveGo->ActiveSelf());
    Put("ration", 5, "quick_2");
    EXPECT_TRUE(buttons[1]->Container.ActiveGo->ActiveSelf());
    EXPECT_FALSE(buttons[1]->Container.InactiveGo->ActiveSelf());
    EXPECT_EQ(Count(1), "5");
    Press(1);
    EXPECT_EQ(Count(1), "4");
    EXPECT_EQ(sounds.played, std::vector<std::string>{"sounds_eat"});
    // An empty slot does nothing.
    Press(0);
    EXPECT_EQ(sounds.played.size(), 1u);
}

TEST_F(QuickButtons, AWeaponInASlotIsExchangedWithTheWornOneAfterItsStrikeIsCancelled) {
    Equip(*hero, "blade");
    Put("gun", 1, "quick_1");
    // A weapon slot in use shows no number, unlike the ration slot, which shows its amount.
    EXPECT_EQ(Count(0), "");
    auto strike = Attack(*hero, nullptr);
    // The strike has to be in the hero's queue before the press, since the swap cancels what is
    // under way there.
    hero->Actions()->Add(strike);
    bool cancelled = false;
    auto watch = strike->OnCanceled().Subscribe([&](IEntityAction&) { cancelled = true; });
    Press(0);
    EXPECT_TRUE(cancelled);
    // Both ends of the swap are checked: the gun has moved into the weapon cell and the blade into
    // the slot the gun came from.
    EXPECT_EQ(In("weapon")->Id(), "gun");
    ASSERT_TRUE(In("quick_1"));
    EXPECT_EQ(In("quick_1")->Id(), "blade");
    EXPECT_EQ(sounds.played.front(), "sounds_other_take_loot");
    // The use sound is the pressed item's, whatever came back.
    EXPECT_EQ(sounds.played.back(), "sounds_gun_take");
}

}  // namespace
}  // namespace buttons_test
