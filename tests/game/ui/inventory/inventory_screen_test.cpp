/*
 * Drives the inventory dialog through made-up pointer events, button presses and stack changes,
 * then checks both the model's cells and what the views show. Most tests fill loot and worn cells
 * first, open the screen on that loot, act, and read back texts, sprites, colours and selection.
 * Loot views are numbered through the loot parts in order; equipment views 0 to 6 show part 0,
 * which is worn, and views from 7 on show part 1, the backpack. UI time moves when a test calls
 * Frame or Run, so results of hiding or of animation are read after such a call. Click times are
 * written into the events instead, which keeps the double-click tests independent of real time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/ui/button.h"
#include "engine/ui/clip_player.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "game/characters/entity_action.h"
#include "game/ui/kit/visual_states.h"
#include "game/ui/inventory/stat_label.h"
#include "inventory_fixture.h"

namespace inventory_test {
namespace {

// The defaults make a motionless event at time 0. Click tests set clickTime, since the gap between
// two clicks decides the gesture; drag tests set delta, since its direction decides it.
engine::PointerEventData Pointer(engine::Vector2 delta = engine::Vector2(0.0f), double clickTime = 0) {
    engine::PointerEventData data;
    data.delta = delta;
    data.clickTime = clickTime;
    return data;
}

// Angles run clockwise from straight up because sine feeds x and cosine feeds y: 0 gives (0, 10),
// 90 gives (10, 0) and 180 gives (0, -10), give or take rounding. The length is always about 10,
// so cases differ by direction alone.
engine::Vector2 AtDegrees(double degrees) {
    const double r = degrees * 3.14159265358979323846 / 180.0;
    return {static_cast<float>(std::sin(r)) * 10.0f, static_cast<float>(std::cos(r)) * 10.0f};
}

// Pins the cone that counts as scrolling to both sides of the vertical, up and down. 20 and 340
// are 20 degrees off up, 160 and 200 are 20 degrees off down, and all four scroll; one degree
// further out, at 21, 339, 159 and 201, the gesture is a drag.
TEST(InventoryScrollGesture, TheFirstMovementDecidesBetweenScrollAndDragPastSixteenCells) {
    struct Case {
        double degrees;
        bool scroll;
    };
    for (const auto& c : {Case{0, true}, Case{20, true}, Case{21, false}, Case{160, true}, Case{159, false},
                          Case{200, true}, Case{201, false}, Case{340, true}, Case{339, false}, Case{90, false}})
        EXPECT_EQ(InventoryCellController::IsScrollDirection(AtDegrees(c.degrees)), c.scroll) << c.degrees;
}

// The same 20 degree movement is a scroll or a drag depending on the cell count, so the loop runs
// it against 15 and 21 cells. The 21 degree movement that follows must drag in both cases.
TEST(InventoryScrollGesture, OnlyAnInventoriesOfMoreThanSixteenCellsScrolls) {
    // 6 + 9 = 15 cells, then 6 + 9 + 6 = 21; the screen provides views for all of them.
    for (const auto& [layouts, scrolls] : {std::pair{std::vector<std::string>{"loot_chest", "loot_9"}, false},
                                           std::pair{std::vector<std::string>{"loot_chest", "loot_9", "loot_chest"}, true}}) {
        Screen screen(24);
        auto loot = Loot(layouts);
        Put(*loot, 0, 0, Stack("wood", R"({"amount": 4})"));
        screen.Open(loot);
        // Both counters run over the two gestures. With 15 cells drags goes 1 then 2; with 21
        // cells it stays 0 during the scroll and becomes 1 on the sideways movement.
        int drags = 0, scrollBegins = 0;
        screen.Model().CurrentDragBegin.Selected.Subscribe([&](auto&, auto&, auto&) { ++drags; });
        screen.Model().ScrollDragBegin.Selected.Subscribe([&](auto&, auto&, auto&) { ++scrollBegins; });
        auto& view = screen.LootView(0);
        auto begin = Pointer(AtDegrees(20));
        view.OnBeginDrag(begin);
        EXPECT_EQ(scrollBegins, scrolls ? 1 : 0);
        EXPECT_EQ(drags, scrolls ? 0 : 1);
        // Scrolling is asked of the class, not of one view, so the state is shared by all cells.
        // It has to be false again after the gesture ends, or it would carry over into later
        // gestures and later tests.
        EXPECT_EQ(InventoryCellController::Scrolling(), scrolls);
        view.OnEndDrag(begin);
        EXPECT_FALSE(InventoryCellController::Scrolling());
        auto sideways = Pointer(AtDegrees(21));
        view.OnBeginDrag(sideways);
        EXPECT_EQ(drags, scrolls ? 1 : 2) << "21 degrees off vertical drags the stack";
        view.OnEndDrag(sideways);
    }
}

// The drag is begun but never ended, as when the dialog closes under a held pointer. Hiding
// therefore has to clear the shared scrolling state itself; the reopened screen then proves that
// an ordinary click still selects.
TEST(InventoryScrollGesture, HidingMidScrollLeavesTheNextGesturesWorking) {
    Screen screen(24);
    auto loot = Loot({"loot_chest", "loot_9", "loot_chest"});
    Put(*loot, 0, 0, Stack("wood", R"({"amount": 4})"));
    screen.Open(loot);
    auto up = Pointer(AtDegrees(0));
    screen.LootView(0).OnBeginDrag(up);
    ASSERT_TRUE(InventoryCellController::Scrolling());
    screen.dialog->Hide();
    screen.ui.Run(0.6);
    EXPECT_FALSE(InventoryCellController::Scrolling());
    screen.Open(loot);
    auto click = Pointer({}, 5.0);
    screen.LootView(0).OnPointerClick(click);
    EXPECT_EQ(screen.Model().CurrentSelected.Item(), CellOf(*loot, 0, 0)) << "clicks are not taken for a scroll";
}

// The gap is 10.24 - 10.0 = 0.24 seconds, just under the limit. The first click already selects
// the cell, so the second has to both equip the helmet and leave nothing selected.
TEST(InventoryClicks, ADoubleClickUnderAQuarterSecondPutsTheItemOn) {
    Screen screen;
    auto loot = Loot();
    Put(*loot, 0, 0, Stack("iron_helmet", R"({"durability": 60})"));
    screen.Open(loot);
    auto& view = screen.LootView(0);
    auto first = Pointer({}, 10.0);
    view.OnPointerClick(first);
    EXPECT_EQ(screen.Model().CurrentSelected.Item(), CellOf(*loot, 0, 0));
    auto second = Pointer({}, 10.24);
    view.OnPointerClick(second);
    EXPECT_EQ(screen.Model().CurrentSelected.Item(), nullptr);
    EXPECT_TRUE(CellOf(*loot, 0, 0)->IsEmpty());
    // Part 0, cell 2 is the head cell. The other tests here use the same position for worn helmets
    // and caps, seen on screen as equipment view 2.
    const auto& head = CellOf(*screen.host->equip, 0, 2);
    ASSERT_FALSE(head->IsEmpty());
    EXPECT_EQ(head->Stack()->Id(), "iron_helmet");
    EXPECT_EQ(screen.host->Stat("armor").Amount(), 8) << "worn: its stats are the character's";
}

// The limit itself is excluded: a gap of exactly 0.25 does not make a double click. Both 10.0 and
// 10.25 are exact in binary, so the difference carries no rounding error that could tip the
// comparison.
TEST(InventoryClicks, ClicksAQuarterSecondApartAreTwoSingleClicks) {
    Screen screen;
    auto loot = Loot();
    Put(*loot, 0, 0, Stack("iron_helmet", R"({"durability": 60})"));
    screen.Open(loot);
    auto first = Pointer({}, 10.0), second = Pointer({}, 10.25);
    screen.LootView(0).OnPointerClick(first);
    screen.LootView(0).OnPointerClick(second);
    EXPECT_EQ(screen.Model().CurrentSelected.Item(), nullptr) << "the second click deselects";
    EXPECT_FALSE(CellOf(*loot, 0, 0)->IsEmpty()) << "nothing was put on";
}

// Shared starting point for the drag tests: loot holds 30 wood and 7 stone, the backpack 10 wood
// and 3 berries. That gives one pair of like goods to merge, a pair of unlike goods to swap, and
// empty cells on both sides.
class DragAndDrop : public ::testing::Test {
protected:
    void SetUp() override {
        loot = Loot();
        Put(*loot, 0, 0, Stack("wood", R"({"amount": 30})"));
        Put(*loot, 0, 1, Stack("stone", R"({"amount": 7})"));
        // Backpack cells are equipment views 7 onwards.
        Put(*screen.host->equip, 1, 0, Stack("wood", R"({"amount": 10})"));
        Put(*screen.host->equip, 1, 1, Stack("berries", R"({"amount": 3})"));
        // The cells are filled and the screen opened before the subscriptions below are made, so
        // the counter sees stacks that a drag brings into the loot and not the setup itself.
        screen.Open(loot);
        added = 0;
        for (const auto& part : loot->InventoryParts())
            for (const auto& cell : part->Cells())
                connections.Add(cell->StackAdded().Subscribe([this](auto&, auto&) { ++added; }));
    }
    const InventoryCellPtr& Backpack(int cell) { return CellOf(*screen.host->equip, 1, cell); }

    Screen screen;
    std::shared_ptr<Inventories> loot;
    int added = 0;
    // Declared last and so destroyed first, while the counter and the loot that the subscriptions
    // refer to still exist. Keep it below them when adding members.
    engine::Connections connections;
};

// View 7 + 5 is backpack cell 5, since the seven worn cells take views 0 to 6. The test follows
// the stack from model to selection to label, then checks that the drag icon is gone.
TEST_F(DragAndDrop, AStackDroppedOnAnEmptyBackpackCellMovesThere) {
    screen.DragBetween(screen.LootView(1), screen.EquipView(7 + 5));
    EXPECT_TRUE(CellOf(*loot, 0, 1)->IsEmpty());
    ASSERT_FALSE(Backpack(5)->IsEmpty());
    EXPECT_EQ(Backpack(5)->Stack()->GetAmount(), 7);
    EXPECT_EQ(screen.Model().CurrentSelected.Item(), Backpack(5)) << "the target becomes selected";
    EXPECT_EQ(screen.EquipView(7 + 5).Container.CountLabel->Text(), "7");
    EXPECT_FALSE(screen.dialog->InventoryUiContainer.DragAndDropCellController->GetGameObject().ActiveSelf())
        << "the drag icon is hidden at the end";
}

// 30 dragged onto 10 gives 40 in one stack, so the whole source fits and its cell ends empty. The
// total is read from the model and again from the label, which must follow a change of amount in a
// cell that was already filled.
TEST_F(DragAndDrop, AStackDroppedOnLikeGoodsMerges) {
    screen.DragBetween(screen.LootView(0), screen.EquipView(7 + 0));
    EXPECT_EQ(Backpack(0)->Stack()->GetAmount(), 40);
    EXPECT_TRUE(CellOf(*loot, 0, 0)->IsEmpty());
    EXPECT_EQ(screen.EquipView(7).Container.CountLabel->Text(), "40");
}

// Dragged from the backpack into the loot, the other way round from the tests above. Both cells
// must end filled, with 3 berries in the loot and 7 stone in the backpack, so neither stack may be
// overwritten on the way.
TEST_F(DragAndDrop, AStackDroppedOnOtherGoodsSwapsWithThem) {
    screen.DragBetween(screen.EquipView(7 + 1), screen.LootView(1));
    EXPECT_EQ(CellOf(*loot, 0, 1)->Stack()->Id(), "berries");
    EXPECT_EQ(Backpack(1)->Stack()->Id(), "stone");
    EXPECT_GE(added, 1) << "the loot cell raised its stack event";
    EXPECT_EQ(screen.LootView(1).Container.CountLabel->Text(), "3");
    EXPECT_EQ(screen.EquipView(8).Container.CountLabel->Text(), "7");
}

TEST_F(DragAndDrop, ADragFromAnEmptyCellMovesNothingAndPlaysNoDropSound) {
    // The count is compared with its value before the drag, so a drop sound played earlier could
    // not disturb the result.
    const auto before = screen.ui.manager.sound.Count("sounds_interfce_drop");
    screen.DragBetween(screen.LootView(4), screen.EquipView(7 + 6));
    EXPECT_EQ(screen.ui.manager.sound.Count("sounds_interfce_drop"), before);
    EXPECT_TRUE(Backpack(6)->IsEmpty());
    EXPECT_EQ(screen.Model().CurrentDragBegin.Item(), nullptr);
}

TEST(StackViews, AtTwentyFourOfAHundredTheBarIsBrokenColouredAndAtTwentyFiveNot) {
    Screen screen;
    auto loot = Loot();
    screen.Open(loot);
    // A durability stack of maximum 100, described here.
    const auto description = engine::Json::ParseNode(R"({"type": "durability", "tags": ["head"], "max_durability": 100})");
    for (const auto& [durability, broken] : {std::pair{24, true}, std::pair{25, false}}) {
        DurabilityInventoryStack stack("iron_helmet", description,
                                       engine::Json::ParseNode("{\"durability\": " + std::to_string(durability) + "}"));
        // The stack is a local of the loop body, so the cell is given a clone that can outlive it.
        Put(*loot, 0, 2, std::shared_ptr<IInventoryStack>(stack.Clone()));
        const auto colour = screen.LootView(2).Container.DurabilityBar->GetColor();
        EXPECT_FLOAT_EQ(colour.r, (broken ? DurabilityStackController::BrokenColor : DurabilityStackController::NormalColor).r)
            << durability;
        EXPECT_FLOAT_EQ(screen.LootView(2).Container.DurabilityBar->FillAmount(), durability / 100.0f);
        // Frees the cell so that the next round can put its own stack into the same view.
        loot->RemoveStack(0, 2);
    }
}

// With a maximum of 0 a plain division of current by maximum could give NaN, which compares equal
// to nothing and would fail the check. The bar has to read exactly 0 and the broken mark has to be
// on.
TEST(StackViews, AMaximumDurabilityOfZeroReadsAsBroken) {
    Screen screen;
    auto loot = Loot();
    screen.Open(loot);
    DurabilityInventoryStack stack("iron_helmet", engine::Json::ParseNode(R"({"type": "durability", "max_durability": 0})"),
                                   RawNode::Make());
    Put(*loot, 0, 0, stack.Clone());
    const auto& c = screen.LootView(0).Container;
    EXPECT_FLOAT_EQ(c.DurabilityBar->FillAmount(), 0.0f);
    EXPECT_TRUE(c.Broken->Enabled());
}

// The amount is changed on the stack itself while the dialog is open, so the view has to react to
// the stack and not merely to stacks entering or leaving cells. At 2 - 2 = 0 the label is hidden
// instead of showing "0".
TEST(StackViews, ALimitedStackAtZeroHidesItsCount) {
    Screen screen;
    auto loot = Loot();
    Put(*loot, 0, 0, Stack("berries", R"({"amount": 2})"));
    screen.Open(loot);
    auto& label = *screen.LootView(0).Container.CountLabel;
    EXPECT_TRUE(label.GetGameObject().ActiveSelf());
    EXPECT_EQ(label.Text(), "2");
    CellOf(*loot, 0, 0)->Stack()->ChangeAmount(-2);
    EXPECT_FALSE(label.GetGameObject().ActiveSelf());
}

// The use of a heal item runs as an action of the character's queue; a plain action is enough here.
class Waiting final : public EntityAction {
public:
    explicit Waiting(CharacterModel& character) : EntityAction("heal", character) {}
    void Init() override {}
    void Update(double) override {}
};

// One overlay image serves two purposes: the broken mark of a cell and the progress of a stack in
// use. The test checks that the progress look does not stay behind on the cell once the stack has
// been dragged to another one.
TEST(StackViews, DraggingAStackInUseClearsTheQueueAndTheOverlayGetsItsLookBack) {
    Screen screen;
    auto loot = Loot();
    Put(*screen.host->equip, 1, 4, Stack("bandage", R"({"amount": 3})"));
    auto& view = screen.EquipView(7 + 4);
    auto* overlay = view.Container.Broken;
    // Read before the screen opens, because binding the bandage replaces the sprite. Taken later,
    // it would be the progress sprite and the last comparison would prove nothing.
    const auto sceneSprite = overlay->GetSprite();
    screen.Open(loot);
    EXPECT_EQ(overlay->GetSprite()->name, "UI/_Pixel") << "the cell's overlay shows the use progress";
    auto& stack = dynamic_cast<TimeLimitedInvetoryStack&>(*CellOf(*screen.host->equip, 1, 4)->Stack());
    screen.host->PlayerActions().Add(std::make_shared<Waiting>(*screen.host->character));
    stack.Start(2.0f);
    // One second of two is half the use, hence the fill of 0.5 below.
    stack.UpdateProcess(1.0f, 2.0f);
    EXPECT_TRUE(overlay->Enabled());
    EXPECT_FLOAT_EQ(overlay->FillAmount(), 0.5f);
    // Guards the check after the drag: an empty queue there means something only if it was filled
    // here.
    ASSERT_FALSE(screen.host->PlayerActions().IsEmpty());
    screen.DragBetween(view, screen.EquipView(7 + 3));
    EXPECT_TRUE(screen.host->PlayerActions().IsEmpty()) << "the use is canceled";
    EXPECT_EQ(overlay->GetSprite(), sceneSprite) << "the cell's broken mark has its own look again";
    EXPECT_FALSE(overlay->Enabled());
}

class TakeAll : public ::testing::Test {
protected:
    // Adds up amounts over every part, so goods split over several cells are counted in full. The
    // tests call it for loot and equipment together to show that nothing is lost or doubled by a
    // transfer.
    int Count(IInventories& inventories, const std::string& id) {
        int n = 0;
        for (const auto& part : inventories.InventoryParts())
            for (const auto& cell : part->Cells())
                if (!cell->IsEmpty() && cell->Stack()->Id() == id) n += cell->Stack()->GetAmount();
        return n;
    }
    Screen screen;
};

// The backpack is filled in all 12 cells and the worn cells are taken except cell 3, which is the
// body's. Of 30 wood 5 fit onto the stack of 45, so 25 stay in the loot and the sum over both
// sides remains 30 + 45 = 75.
TEST_F(TakeAll, WithAFullBackpackEveryItemIsKept) {
    auto loot = Loot();
    Put(*loot, 0, 0, Stack("iron_helmet", R"({"durability": 60})"));
    Put(*loot, 0, 1, Stack("wood", R"({"amount": 30})"));
    Put(*loot, 0, 2, Stack("rifle", R"({"durability": 40})"));
    Put(*screen.host->equip, 0, 2, Stack("leather_cap", R"({"durability": 20})"));
    Put(*screen.host->equip, 0, 0, Stack("knife", R"({"durability": 60})"));
    Put(*screen.host->equip, 0, 1, Stack("axe", R"({"durability": 60})"));
    for (int i = 0; i < 12; ++i) Put(*screen.host->equip, 1, i, Stack(i == 0 ? "wood" : "stone", R"({"amount": 45})"));
    for (int i = 4; i < 7; ++i) Put(*screen.host->equip, 0, i, Stack("torch", R"({"durability": 120})"));
    screen.Open(loot);
    const auto picks = screen.dialog->ButtonsHandler()->UpdateLootCompare();
    ASSERT_TRUE(picks.contains("head")) << "the better helmet is the head's pick";
    screen.dialog->InventoryUiContainer.TakeAllButton->Press();
    // The helmet went on and the cap took its place in the loot; 5 of the wood fit; the rifle has
    // nowhere to go.
    EXPECT_EQ(CellOf(*screen.host->equip, 0, 2)->Stack()->Id(), "iron_helmet");
    EXPECT_EQ(Count(*loot, "leather_cap"), 1) << "the worn cap is kept in the loot";
    EXPECT_EQ(Count(*loot, "wood") + Count(*screen.host->equip, "wood"), 75);
    EXPECT_EQ(Count(*loot, "wood"), 25);
    EXPECT_EQ(Count(*loot, "rifle"), 1);
    EXPECT_EQ(Count(*screen.host->equip, "knife") + Count(*screen.host->equip, "axe"), 2);
    // The loot still holds goods, so the button stays usable; it is disabled once the loot is
    // empty.
    EXPECT_TRUE(screen.dialog->InventoryUiContainer.TakeAllButton->Interactable());
}

// Putting the helmet on would require the cap to go into the rack, which refuses it. The swap must
// then not happen at all: the cap stays worn and the helmet goes to the backpack. Each sum of 1
// rules out both a lost item and a duplicate.
TEST_F(TakeAll, AWornStackTheLootRefusesStaysWorn) {
    // A rack that holds only iron helmets: once its helmet is taken it cannot hold the cap.
    auto loot = Loot({"loot_helmet_rack"});
    Put(*loot, 0, 0, Stack("iron_helmet", R"({"durability": 60})"));
    Put(*screen.host->equip, 0, 2, Stack("leather_cap", R"({"durability": 20})"));
    screen.Open(loot);
    screen.dialog->InventoryUiContainer.TakeAllButton->Press();
    ASSERT_FALSE(CellOf(*screen.host->equip, 0, 2)->IsEmpty());
    EXPECT_EQ(CellOf(*screen.host->equip, 0, 2)->Stack()->Id(), "leather_cap");
    EXPECT_EQ(Count(*loot, "leather_cap") + Count(*screen.host->equip, "leather_cap"), 1);
    EXPECT_EQ(Count(*loot, "iron_helmet") + Count(*screen.host->equip, "iron_helmet"), 1)
        << "the better helmet is carried in the backpack instead";
    // The cap gives 3 armour and the helmet 8, as the double-click test shows, so 3 proves that
    // the stats were not left over from a half-finished swap.
    EXPECT_EQ(screen.host->Stat("armor").Amount(), 3) << "only the cap is worn";
}

TEST_F(TakeAll, AnEmptiedLootDisablesTheButton) {
    auto loot = Loot();
    Put(*loot, 0, 0, Stack("stone", R"({"amount": 4})"));
    screen.Open(loot);
    auto& button = *screen.dialog->InventoryUiContainer.TakeAllButton;
    EXPECT_TRUE(button.Interactable());
    button.Press();
    EXPECT_FALSE(button.Interactable());
    EXPECT_EQ(Count(*screen.host->equip, "stone"), 4);
}

// The loot has 6 cells but 4 views, and the wood lies in cell 5, which no view shows. Opening has
// to cope with that: 4 loot slots and 19 equipment slots (7 worn and 12 backpack) are bound, and
// hiding releases them all.
TEST(InventorySlots, FewerCellViewsThanCellsBindTheViewsThatExist) {
    Screen screen(4);
    auto loot = Loot();
    Put(*loot, 0, 5, Stack("wood", R"({"amount": 1})"));
    screen.Open(loot);
    EXPECT_EQ(screen.Model().Slots.size(), 4u + 19u);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(screen.LootView(i).IsInitialized());
    screen.dialog->Hide();
    screen.ui.Run(0.6);
    EXPECT_TRUE(screen.Model().Slots.empty());
}

// Six cells take views 0 to 5, so view 7 of the 8 stays unbound.
TEST(InventorySlots, UnboundViewsLookBlocked) {
    Screen screen(8);
    auto loot = Loot();
    screen.Open(loot);
    auto& spare = screen.LootView(7);
    EXPECT_FALSE(spare.IsInitialized());
    EXPECT_EQ(spare.Container.Background->GetSprite(), spare.Container.BlockedSprite);
}

// The chosen amounts show truncation rather than rounding: 12.9 reads "12", and 3.49 is shown
// times ten as "34" where rounding would give "35".
TEST(LootStats, TheStatsFollowThePlayersCharacter) {
    Screen screen;
    screen.host->Stat("armor").SetAmount(12.9);
    screen.host->Stat("move_speed").SetAmount(3.49);
    auto loot = Loot();
    Put(*loot, 0, 0, Stack("knife", R"({"durability": 60})"));
    screen.Open(loot);
    screen.ui.Frame();
    const auto& stats = screen.dialog->InventoryUiContainer.Stats;
    EXPECT_EQ(stats.ArmorLabel->AmountStat->Text(), "12");
    EXPECT_EQ(stats.MoveSpeedLabel->AmountStat->Text(), "34");
    // Taken before the knife is equipped, as the base to compare with. The test asks for an
    // increase rather than a fixed number, then requires the label to agree with the dialog's own
    // value.
    const int fists = screen.dialog->Attack();
    screen.DragBetween(screen.LootView(0), screen.EquipView(0));
    screen.ui.Frame();
    EXPECT_GT(screen.dialog->Attack(), fists);
    EXPECT_EQ(stats.AttackLabel->AmountStat->Text(), std::to_string(screen.dialog->Attack()));
    EXPECT_TRUE(stats.AttackLabel->AnimationStat->IsPlaying(StatLabelComponent::ShowClip));
}

// Going from 1.5 to 1.2 with false as the second argument selects the decrease tint. The colour is
// read at once and again after 0.7 seconds, by which time the tint has to be gone.
TEST(LootStats, AttacksPerSecondShowOneDecimalAndADecreaseIsTinted) {
    Screen screen;
    auto loot = Loot();
    screen.Open(loot);
    auto& label = *screen.dialog->InventoryUiContainer.Stats.AttackSpeedLabel;
    label.SetFloatAmount(1.5f);
    label.SetFloatAnimationAmount(1.2f, false);
    EXPECT_EQ(label.AmountStat->Text(), "1.2");
    EXPECT_FLOAT_EQ(label.AmountStat->GetColor().r, label.DecreaseColor.r);
    screen.ui.Run(0.7);
    EXPECT_FLOAT_EQ(label.AmountStat->GetColor().r, 1.0f) << "back to the label's own colour";
}

// The button follows the selection. A worn item shows "Use" but cannot be pressed, while a loot
// item of a wearable kind shows "Put on" and can. Pressing it swaps even a better helmet for the
// weaker cap, because the player's choice is not compared.
TEST(UseButton, AWornItemOffersNoUseAndALootItemOffersToPutItOn) {
    Screen screen;
    screen.ui.manager.localization.AddTerms("English", {{"ui_inventory_use_button", "Use"},
                                                        {"inventory_button_equip", "Put on"}});
    auto loot = Loot();
    Put(*loot, 0, 0, Stack("leather_cap", R"({"durability": 20})"));
    Put(*screen.host->equip, 0, 2, Stack("iron_helmet", R"({"durability": 60})"));
    screen.Open(loot);
    auto& ui = screen.dialog->InventoryUiContainer;
    auto click = Pointer({}, 1.0);
    screen.EquipView(2).OnPointerClick(click);
    EXPECT_FALSE(ui.UseButton->Interactable());
    EXPECT_EQ(ui.UseButtonLabel->Text(), "Use");
    EXPECT_EQ(screen.EquipView(2).Container.Background->GetSprite(), screen.EquipView(2).Container.ActiveSprite);
    auto other = Pointer({}, 2.0);
    screen.LootView(0).OnPointerClick(other);
    EXPECT_TRUE(ui.UseButton->Interactable());
    EXPECT_EQ(ui.UseButtonLabel->Text(), "Put on");
    EXPECT_NE(screen.EquipView(2).Container.Background->GetSprite(), screen.EquipView(2).Container.ActiveSprite)
        << "the old selection loses its look";
    ui.UseButton->Press();
    EXPECT_EQ(CellOf(*screen.host->equip, 0, 2)->Stack()->Id(), "leather_cap") << "the use button swaps it on";
    EXPECT_EQ(CellOf(*loot, 0, 0)->Stack()->Id(), "iron_helmet");
    EXPECT_EQ(screen.Model().CurrentSelected.Item(), nullptr) << "the stack left the selected cell";
}

// One press uses a single unit: 3 berries become 2, in the cell and on its label, and the
// character's health stat shows the effect.
TEST(UseButton, UsingAConsumableRunsItsUseOnThePlayersCharacter) {
    Screen screen;
    auto loot = Loot();
    Put(*loot, 0, 0, Stack("berries", R"({"amount": 3})"));
    screen.Open(loot);
    auto click = Pointer({}, 1.0);
    screen.LootView(0).OnPointerClick(click);
    auto& ui = screen.dialog->InventoryUiContainer;
    ASSERT_TRUE(ui.UseButton->Interactable());
    ui.UseButton->Press();
    EXPECT_EQ(CellOf(*loot, 0, 0)->Stack()->GetAmount(), 2) << "one berry eaten";
    EXPECT_EQ(screen.host->Stat("health").Amount(), 8);
    EXPECT_EQ(screen.LootView(0).Container.CountLabel->Text(), "2");
}

// Each case opens a fresh screen and checks the pick for the head together with the arrow of each
// loot cell. Stats count before durability: an iron helmet at 10 beats a worn cap at 25.
// Durability decides between equal stats, so a helmet at 60 beats one at 40.
TEST(LootComparison, TheBestLootHelmetIsTheHeadsPickAndTheArrowsSaySo) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> loot;
        const char* worn;
        int wornDurability;
        int pick;  // loot cell index, -1 for none
        // Expected arrow state per loot cell. In these cases 1 marks the pick, 2 marks a helmet or
        // cap that loses to the worn one, and 0 is used for goods that are not head armour or that
        // lose merely to another loot item while nothing is worn.
        std::vector<int> arrows;
    };
    for (const auto& c :
         {Case{"nothing worn", {{"leather_cap", 20}, {"iron_helmet", 30}}, nullptr, 0, 1, {0, 1}},
          Case{"a better helmet worn", {{"leather_cap", 20}, {"leather_cap", 10}}, "iron_helmet", 60, -1, {2, 2}},
          Case{"equal stats, more durability", {{"iron_helmet", 40}, {"iron_helmet", 60}}, nullptr, 0, 1, {0, 1}},
          Case{"a worse helmet worn", {{"iron_helmet", 10}, {"leather_cap", 5}}, "leather_cap", 25, 0, {1, 2}},
          Case{"no armour", {{"knife", 20}, {"wood", 1}}, "leather_cap", 25, -1, {0, 0}}}) {
        Screen screen;
        auto loot = Loot();
        // The state carries both durability and amount, so the same line can build a helmet, a
        // knife or a stack of wood.
        for (std::size_t i = 0; i < c.loot.size(); ++i)
            Put(*loot, 0, static_cast<int>(i),
                Stack(c.loot[i].first, "{\"durability\": " + std::to_string(c.loot[i].second) +
                                           ", \"amount\": " + std::to_string(c.loot[i].second) + "}"));
        if (c.worn)
            Put(*screen.host->equip, 0, 2, Stack(c.worn, "{\"durability\": " + std::to_string(c.wornDurability) + "}"));
        screen.Open(loot);
        const auto picks = screen.dialog->ButtonsHandler()->UpdateLootCompare();
        if (c.pick < 0) {
            EXPECT_FALSE(picks.contains("head")) << c.name;
        } else {
            ASSERT_TRUE(picks.contains("head")) << c.name;
            EXPECT_EQ(picks.at("head"), CellOf(*loot, 0, c.pick)) << c.name;
        }
        for (std::size_t i = 0; i < c.arrows.size(); ++i)
            EXPECT_EQ(screen.LootView(static_cast<int>(i)).Container.ArrowStateGroup->State(), c.arrows[i])
                << c.name << ", cell " << i;
    }
}

// Run once with a worn cap and once with a worn iron helmet. In the second round both loot pieces
// are caps, and even the one at durability 60 must not replace the helmet at 30.
TEST(LootComparison, TakeAllPutsTheBestHelmetOnAndLeavesABetterWornOneAlone) {
    for (const auto& [worn, expected] : {std::pair{"leather_cap", "iron_helmet"}, std::pair{"iron_helmet", "iron_helmet"}}) {
        Screen screen;
        auto loot = Loot();
        Put(*loot, 0, 0, Stack("leather_cap", R"({"durability": 25})"));
        Put(*loot, 0, 1, Stack(std::string(worn) == "iron_helmet" ? "leather_cap" : "iron_helmet", R"({"durability": 60})"));
        Put(*screen.host->equip, 0, 2, Stack(worn, R"({"durability": 30})"));
        screen.Open(loot);
        screen.dialog->InventoryUiContainer.TakeAllButton->Press();
        EXPECT_EQ(CellOf(*screen.host->equip, 0, 2)->Stack()->Id(), expected) << worn;
        // The id alone could not tell the items apart in every case, so the durability identifies
        // the piece: 30 is the helmet worn from the start, 60 the one from the loot.
        EXPECT_EQ(dynamic_cast<DurabilityInventoryStack&>(*CellOf(*screen.host->equip, 0, 2)->Stack()).Durability(),
                  std::string(worn) == "iron_helmet" ? 30 : 60)
            << worn;
    }
}

// Begin and end are called separately so that the state in between can be checked. At 90 degrees
// the movement is sideways, which starts a drag and not a scroll.
TEST(DragHighlight, DraggingAHelmetHighlightsTheHeadCellUntilTheDragEnds) {
    Screen screen;
    auto loot = Loot();
    Put(*loot, 0, 0, Stack("iron_helmet", R"({"durability": 60})"));
    screen.Open(loot);
    auto& head = screen.EquipView(2);
    auto begin = Pointer(AtDegrees(90));
    screen.LootView(0).OnBeginDrag(begin);
    EXPECT_TRUE(head.IsHighlighted());
    EXPECT_EQ(head.Container.Background->GetSprite(), head.Container.HighlightSprite);
    EXPECT_FALSE(screen.EquipView(3).IsHighlighted()) << "the body cell does not take a helmet";
    EXPECT_FALSE(screen.LootView(0).Container.Icon->Enabled()) << "the source looks emptied while dragged";
    EXPECT_TRUE(screen.dialog->InventoryUiContainer.DragAndDropCellController->GetGameObject().ActiveSelf());
    screen.LootView(0).OnEndDrag(begin);
    EXPECT_FALSE(head.IsHighlighted());
    EXPECT_EQ(head.Container.Background->GetSprite(), head.Container.InactiveSprite);
    EXPECT_TRUE(screen.LootView(0).Container.Icon->Enabled());
}

// No end of the drag is sent, so closing the dialog has to clear up by itself: both the icon and
// the model's record of the dragged cell must be gone.
TEST(DragHighlight, HidingMidDragHidesTheDragIcon) {
    Screen screen;
    auto loot = Loot();
    Put(*loot, 0, 0, Stack("iron_helmet", R"({"durability": 60})"));
    screen.Open(loot);
    auto begin = Pointer(AtDegrees(90));
    screen.LootView(0).OnBeginDrag(begin);
    screen.dialog->Hide();
    screen.ui.Run(0.6);
    EXPECT_FALSE(screen.dialog->InventoryUiContainer.DragAndDropCellController->GetGameObject().ActiveSelf());
    EXPECT_EQ(screen.Model().CurrentDragBegin.Item(), nullptr);
}

// Views are handed out in order. The first part takes 0 to 5, so the added part of 9 cells begins
// at view 6, with part index 1. Removing it must give the views back and restore their blocked
// look.
TEST(InventorySlots, APartAddedWhileShownTakesTheNextFreeViews) {
    Screen screen(16);
    auto loot = Loot();
    screen.Open(loot);
    EXPECT_FALSE(screen.LootView(6).IsInitialized());
    loot->AddInventory(Inventories::BuildInventory(nullptr, "loot_9", 1, RawNode::Make()));
    Put(*loot, 1, 0, Stack("stone", R"({"amount": 3})"));
    EXPECT_TRUE(screen.LootView(6).IsInitialized());
    EXPECT_EQ(screen.LootView(6).InventoryIndex(), 1);
    EXPECT_EQ(screen.LootView(6).Container.CountLabel->Text(), "3");
    loot->RemoveInventory(1);
    EXPECT_FALSE(screen.LootView(6).IsInitialized());
    EXPECT_EQ(screen.LootView(6).Container.Background->GetSprite(), screen.LootView(6).Container.BlockedSprite);
}

// Checks the content tables both ways: each view belongs to an item and has its image file, and
// each item has a view.
TEST(ItemIcons, EveryItemOfTheContentHasItsIconInTheAtlases) {
    Content content;
    // Without this an empty table would skip the loop and the test would pass having checked
    // nothing.
    ASSERT_GT(content.references.InventoryStackViews().Size(), 0u);
    for (const auto& [id, view] : content.references.InventoryStackViews()) {
        EXPECT_TRUE(content.references.Items().ContainsKey(id)) << id;
        EXPECT_TRUE(std::filesystem::exists(engine::SourceTree() / "content/atlases" / (view->Sprite() + ".png")))
            << id << ": " << view->Sprite();
    }
    for (const auto& [id, item] : content.references.Items())
        EXPECT_TRUE(content.references.InventoryStackViews().ContainsKey(id)) << id << " has no view";
}

// The helmet lies in no cell, so the text depends on the stack and the running game alone. The
// armour value 8 fills {0} in the localized pattern, giving "Armor +8".
TEST(LootTooltips, TheAdapterGivesTheFormattersTheRunningGame) {
    Screen screen;
    screen.ui.manager.localization.AddTerms("English", {{"inventory_stack_view_tooltip_param_armor", "Armor +{0}"}});
    const auto helmet = Stack("iron_helmet", R"({"durability": 60})");
    EXPECT_EQ(screen.dialog->Tooltips()->FormatTooltip(helmet), "Armor +8");
}

}  // namespace
}  // namespace inventory_test
