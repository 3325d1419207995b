/*
 * Drives the screen that puts searched loot beside the player's worn goods and keeps four stat
 * labels in step with the character. OnInit subscribes to stat, weapon-cell and durability events,
 * whose handlers store fresh values; Update compares these with the last shown ones once a frame
 * and starts the label animations. OnShow binds the slot views and starts the outside-press
 * routine, and OnHide takes both down again, while the stat subscriptions stay until Dispose. Host
 * must be set before OnInit and the loot before OnShow, or they throw.
 */
#include "game/ui/inventory/loot_dialog.h"

#include <cmath>

#include "engine/base/errors.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/characters/inventory/inventory_cells.h"
#include "game/characters/inventory/inventory_stacks.h"
#include "game/characters/weapons/weapon_description.h"
#include "game/rules/resources/resource_collection.h"
#include "game/ui/inventory/inventory_buttons_handler.h"
#include "game/ui/inventory/inventory_cells_controller.h"
#include "game/ui/inventory/loot_screen_host.h"
#include "game/ui/inventory/stat_label.h"
#include "game/ui/ui_game_manager.h"

namespace game {

LootDialog::LootDialog() = default;
LootDialog::~LootDialog() = default;

IResource& LootDialog::Stat(const char* id) const {
    return GetResourceCollection(&Host->PlayerCharacter(), "stats")[id];
}

int LootDialog::AttackValue() const { return Host->PlayerWeapon().Damage(); }

// The fraction is cut off, so 12.9 armor reads as 12, and a change from 12.1 to 12.9 starts no
// animation.
int LootDialog::ArmorValue() const { return static_cast<int>(std::trunc(Stat("armor").Amount())); }

// Base speed times modifier, scaled by ten and cut to a whole number: 3.2 * 1.1 * 10 = 35.2 gives
// 35.
int LootDialog::SpeedValue() const {
    return static_cast<int>(std::trunc(Stat("move_speed").Amount() * Stat("move_speed_modifier").Amount() * 10.0));
}

// Attacks per unit of time: the rate shortens both phases of an attack, and their sum is inverted.
// Phases of 0.3 and 0.5 at a rate of 2 take 0.15 + 0.25 = 0.4, which gives 2.5.
float LootDialog::AttackSpeedValue() const {
    const auto& weapon = Host->PlayerWeapon();
    const float rate = static_cast<float>(Stat("attack_speed_modifier").Amount()) * weapon.SpeedModifier();
    return 1.0f / (weapon.AttackDamageTime() / rate + weapon.AttackEndingTime() / rate);
}

void LootDialog::ForEachLabel(const std::function<void(StatLabelComponent&)>& action) const {
    const auto& stats = InventoryUiContainer.Stats;
    for (auto* label : {stats.AttackLabel, stats.ArmorLabel, stats.MoveSpeedLabel, stats.AttackSpeedLabel})
        if (label) action(*label);
}

void LootDialog::OnInit() {
    if (!Host) throw engine::InvalidOperationError("the loot dialog belongs to the battle scene and has no battle");
    _inventoryViewModel = std::make_unique<InventoryViewModel>();
    _tooltips = std::make_unique<LootTooltipManager>(*Host);
    ForEachLabel([](StatLabelComponent& label) { label.InitCache(); });
    const auto& stats = InventoryUiContainer.Stats;

    auto& armor = Stat("armor");
    _statConnections.Add(armor.AmountChanged().Subscribe([this](IResource&, double, double) { _currentArmor = ArmorValue(); }));
    // Current and previous start out equal, here and for the other stats, so the first Update
    // finds no difference and animates nothing.
    _prevArmor = _currentArmor = ArmorValue();
    if (stats.ArmorLabel) stats.ArmorLabel->SetIntAmount(_currentArmor);

    // The first equip cell tagged "weapon" wins, and later cells are passed over. Without such a
    // cell the damage is read once below and not followed afterwards.
    for (const auto& part : Host->PlayerEquip()->InventoryParts())
        for (const auto& cell : part->Cells())
            if (!_weaponInventoryCell) {
                const auto tagged = std::dynamic_pointer_cast<EquipInventoryCell>(cell);
                if (tagged && tagged->Tag() == "weapon") _weaponInventoryCell = cell;
            }
    if (_weaponInventoryCell) {
        _statConnections.Add(_weaponInventoryCell->StackAdded().Subscribe([this](IInventoryCell&, const InventoryStackPtr& stack) {
            _currentDamage = AttackValue();
            FollowWeapon(stack);
            _currentAttackSpeed = AttackSpeedValue();
        }));
        // Forgetting the stack first keeps later durability changes of a weapon that is no longer
        // worn from touching the damage value.
        _statConnections.Add(_weaponInventoryCell->StackRemoved().Subscribe([this](IInventoryCell&, const InventoryStackPtr&) {
            ForgetWeapon();
            _currentDamage = AttackValue();
            _currentAttackSpeed = AttackSpeedValue();
        }));
        // A weapon already in the cell raises no StackAdded for the new subscription, so it is
        // followed by hand. An empty cell hands over null, which leaves nothing followed.
        FollowWeapon(_weaponInventoryCell->Stack());
    }
    _prevWeaponDamage = _currentDamage = AttackValue();
    if (stats.AttackLabel) stats.AttackLabel->SetIntAmount(_currentDamage);

    for (const char* id : {"move_speed", "move_speed_modifier"})
        _statConnections.Add(Stat(id).AmountChanged().Subscribe([this](IResource&, double, double) { _currentSpeed = SpeedValue(); }));
    _prevSpeed = _currentSpeed = SpeedValue();
    if (stats.MoveSpeedLabel) stats.MoveSpeedLabel->SetIntAmount(_currentSpeed);

    _statConnections.Add(Stat("attack_speed_modifier").AmountChanged().Subscribe([this](IResource&, double, double) {
        _currentAttackSpeed = AttackSpeedValue();
    }));
    _prevAttackSpeed = _currentAttackSpeed = AttackSpeedValue();
    if (stats.AttackSpeedLabel) stats.AttackSpeedLabel->SetFloatAmount(_currentAttackSpeed);
    _inited = true;
}

// Keeps at most one durability subscription: the old one goes before the new stack is tried. A
// null stack, or one without durability, fails the cast, and damage is then recomputed only when
// the cell's stack changes.
void LootDialog::FollowWeapon(const InventoryStackPtr& stack) {
    ForgetWeapon();
    _weaponStack = std::dynamic_pointer_cast<DurabilityInventoryStack>(stack);
    if (_weaponStack)
        _weaponDurability = _weaponStack->DurabilityChanged().Subscribe(
            [this](IInventoryStack&, std::int32_t, std::int32_t) { _currentDamage = AttackValue(); });
}

void LootDialog::ForgetWeapon() {
    _weaponDurability.Disconnect();
    _weaponStack.reset();
}

// Changes within one frame collapse into a single animation per label: armor going 10, 14, 12
// before the next Update animates once, as a rise to 12, and a value that returns to 10 animates
// nothing. The previous value moves on even when the label is null.
void LootDialog::Update() {
    if (!_inited) return;
    const auto& stats = InventoryUiContainer.Stats;
    if (_currentDamage != _prevWeaponDamage) {
        if (stats.AttackLabel) stats.AttackLabel->SetIntAnimationAmount(AttackValue(), _currentDamage > _prevWeaponDamage);
        _prevWeaponDamage = _currentDamage;
    }
    if (_currentArmor != _prevArmor) {
        if (stats.ArmorLabel) stats.ArmorLabel->SetIntAnimationAmount(ArmorValue(), _currentArmor > _prevArmor);
        _prevArmor = _currentArmor;
    }
    if (_currentSpeed != _prevSpeed) {
        if (stats.MoveSpeedLabel) stats.MoveSpeedLabel->SetIntAnimationAmount(SpeedValue(), _currentSpeed > _prevSpeed);
        _prevSpeed = _currentSpeed;
    }
    if (_currentAttackSpeed != _prevAttackSpeed) {
        if (stats.AttackSpeedLabel)
            stats.AttackSpeedLabel->SetFloatAnimationAmount(AttackSpeedValue(), _currentAttackSpeed > _prevAttackSpeed);
        _prevAttackSpeed = _currentAttackSpeed;
    }
}

void LootDialog::OnShow() {
    if (!_lootInventories) throw engine::InvalidOperationError("the loot dialog is shown without loot");
    ForEachLabel([](StatLabelComponent& label) { label.Reset(); });
    auto& ui = InventoryUiContainer;
    if (ui.LootSlotsController) ui.LootSlotsController->Init(*Host, _lootInventories, *_inventoryViewModel);
    if (ui.EquipSlotsController) ui.EquipSlotsController->Init(*Host, Host->PlayerEquip(), *_inventoryViewModel);
    if (ui.Stats.Root) ui.Stats.Root->SetActive(true);
    // The handler is tied to the loot of this showing, so each OnShow builds a new one and OnHide
    // destroys it.
    _buttonsHandler = std::make_unique<InventoryButtonsHandler>(*Host, ui, *_inventoryViewModel, _lootInventories);
    _closeRoutine = StartRoutine(CloseOnOutsidePress());
}

engine::Routine LootDialog::CloseOnOutsidePress() {
    // A mouse press stays "down" for the whole frame, so without this wait the press that opened
    // the dialog could close it at once.
    co_await engine::NextFrame{};
    while (true) {
        const auto& input = Manager()->Input();
        if (input.GetMouseButtonDown() && InventoryUiContainer.InventoryTransform &&
            !engine::RectTransform::RectangleContainsScreenPoint(*InventoryUiContainer.InventoryTransform,
                                                                 input.MousePosition(),
                                                                 Host->MainCanvas().EventCamera())) {
            OnCloseClick();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void LootDialog::OnCloseClick() {
    PlaySound(CloseSound);
    Hide();
}

void LootDialog::OnHide() {
    StopRoutine(_closeRoutine);
    auto& ui = InventoryUiContainer;
    if (ui.LootSlotsController) ui.LootSlotsController->Dispose();
    if (ui.EquipSlotsController) ui.EquipSlotsController->Dispose();
    if (_buttonsHandler) _buttonsHandler->Dispose();
    _buttonsHandler.reset();
}

void LootDialog::OnConfirmButtonClick() {
    ModalDialogController::OnConfirmButtonClick();
    if (OnConfirm) OnConfirm();
}

// The handler may already be gone through OnHide, hence the null check. The event handlers capture
// this, so they must be disconnected before the dialog is destroyed; clearing _inited turns a
// later Update into a no-op.
void LootDialog::Dispose() {
    OnConfirm = nullptr;
    _inited = false;
    if (_buttonsHandler) _buttonsHandler->Dispose();
    _buttonsHandler.reset();
    _statConnections.DisconnectAll();
    ForgetWeapon();
    _weaponInventoryCell.reset();
    ModalDialogController::Dispose();
}

}  // namespace game
