#pragma once

#include <functional>
#include <memory>

#include "engine/base/event.h"
#include "engine/scene/routine.h"
#include "game/characters/inventory/inventory_interfaces.h"
#include "game/ui/dialogs/modal_dialog_controller.h"
#include "game/ui/inventory/inventory_view_model.h"

namespace game {

class DurabilityInventoryStack;
class IResource;
class ILootScreenHost;
class InventoryButtonsHandler;
class LootTooltipManager;

// The battle's loot and equipment screen: the searched loot beside the player's worn goods, with
// four stats of the player's character whose changes are animated.
class LootDialog : public ModalDialogController {
public:
    static constexpr const char* CloseSound = "sounds_interface_main_click";

    game::InventoryUiContainer InventoryUiContainer;
    // The battle the screen belongs to; set by the scene before the overlay host initialises it.
    ILootScreenHost* Host = nullptr;
    std::function<void()> OnConfirm;

    LootDialog();
    ~LootDialog() override;

    // The loot the next Show presents.
    void SetInventory(std::shared_ptr<IInventories> inventories) { _lootInventories = std::move(inventories); }
    void OnCloseClick();
    void Dispose() override;

    InventoryViewModel* ViewModel() const { return _inventoryViewModel.get(); }
    InventoryButtonsHandler* ButtonsHandler() const { return _buttonsHandler.get(); }
    const LootTooltipManager* Tooltips() const { return _tooltips.get(); }

    // The stat values as shown once the next frame has run.
    int Attack() const { return _currentDamage; }
    int Armor() const { return _currentArmor; }
    int MoveSpeed() const { return _currentSpeed; }
    float AttackSpeed() const { return _currentAttackSpeed; }

protected:
    void OnNativeReturn() override {}
    void OnInit() override;
    void OnShow() override;
    void OnHide() override;
    void OnConfirmButtonClick() override;
    void Update() override;

private:
    IResource& Stat(const char* id) const;
    int AttackValue() const;
    int ArmorValue() const;
    int SpeedValue() const;
    float AttackSpeedValue() const;
    void FollowWeapon(const InventoryStackPtr& stack);
    void ForgetWeapon();
    engine::Routine CloseOnOutsidePress();
    void ForEachLabel(const std::function<void(StatLabelComponent&)>& action) const;

    std::unique_ptr<InventoryViewModel> _inventoryViewModel;
    std::unique_ptr<InventoryButtonsHandler> _buttonsHandler;
    std::unique_ptr<LootTooltipManager> _tooltips;
    std::shared_ptr<IInventories> _lootInventories;
    InventoryCellPtr _weaponInventoryCell;
    std::shared_ptr<DurabilityInventoryStack> _weaponStack;
    engine::Connections _statConnections;
    engine::Connection _weaponDurability;
    engine::RoutineHandle _closeRoutine;
    int _prevWeaponDamage = 0, _currentDamage = 0;
    int _prevArmor = 0, _currentArmor = 0;
    int _prevSpeed = 0, _currentSpeed = 0;
    float _prevAttackSpeed = 0, _currentAttackSpeed = 0;
    bool _inited = false;
};

}  // namespace game
