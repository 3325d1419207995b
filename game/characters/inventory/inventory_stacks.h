#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "engine/base/event.h"
#include "game/characters/inventory/inventory_interfaces.h"
#include "game/characters/items/item_behaviour.h"
#include "game/characters/weapons/weapon_description.h"
#include "game/core/ts_now.h"

namespace game {

class FactoryBuilder;

// Base of the seven stack kinds. Every counted change writes the state node first, then raises
// its specific event and then Changed, and only when the value changed.
class InventoryStack : public virtual IInventoryStack {
public:
    InventoryStack(std::string id, const RawNodePtr& description);
    ~InventoryStack() override;
    InventoryStack(const InventoryStack&) = delete;
    InventoryStack& operator=(const InventoryStack&) = delete;

    engine::Event<IInventoryStack&>& Changed() override { return _changed; }
    engine::Event<IInventoryStack&, std::int32_t, std::int32_t>& AmountChanged() override { return _amountChanged; }
    const std::set<std::string>& Tags() const override { return _tags; }
    bool Useable() const override { return _useable; }
    IInventoryItemBehaviour& UseBehaviour() const override { return *_useBehaviour; }
    const std::string& Id() const override { return _id; }
    const std::string& Type() const override { return _type; }
    RawNodePtr Serialize() const override { return _rawData; }

protected:
    void CallChanged() { _changed.Raise(*this); }
    const RawNodePtr& Description() const { return _description; }
    // The state node, created empty before anything else of the stack.
    RawNodePtr _rawData = RawNode::Make();

private:
    engine::Event<IInventoryStack&> _changed;
    engine::Event<IInventoryStack&, std::int32_t, std::int32_t> _amountChanged;
    std::string _id;
    std::string _type;
    bool _useable;
    std::shared_ptr<IInventoryItemBehaviour> _useBehaviour;
    std::set<std::string> _tags;
    RawNodePtr _description;

};

// One item; it never merges.
class SingleInventoryStack final : public InventoryStack {
public:
    SingleInventoryStack(std::string id, RawNodePtr description, RawNodePtr init);
    std::int32_t GetAmount() const override { return 1; }
    std::int32_t MaxAmount() const override { return 1; }
    std::int32_t ChangeAmount(std::int32_t diff) override { return diff; }
    bool IsEmpty() const override { return false; }
    bool CheckMerge(const IInventoryStack&) const override { return false; }
    // Not supported.
    void Merge(IInventoryStack& other) override;
    InventoryStackPtr Clone() const override;
};

// A count of 0 up to "max_amount"; merges with a stack of exactly its class and id.
class LimitedInvetoryStack : public InventoryStack {
public:
    LimitedInvetoryStack(std::string id, RawNodePtr description, RawNodePtr init);
    std::int32_t Amount() const { return _amountValue; }
    std::int32_t GetAmount() const override { return _amountValue; }
    std::int32_t MaxAmount() const override { return _maxAmount; }
    std::int32_t ChangeAmount(std::int32_t diff) override;
    bool IsEmpty() const override { return _amountValue == 0; }
    bool CheckMerge(const IInventoryStack& other) const override;
    // Moves as much of other as fits; other must be a limited stack (InvalidCastError).
    void Merge(IInventoryStack& other) override;
    InventoryStackPtr Clone() const override;

protected:
    // A stack of the same class, id and description with an empty state.
    virtual std::shared_ptr<LimitedInvetoryStack> MakeEmpty() const;

private:
    std::int32_t _amountValue = 0;
    std::int32_t _maxAmount;
};

// A limited stack whose use takes time; the heal action drives its progress callbacks.
class TimeLimitedInvetoryStack final : public LimitedInvetoryStack {
public:
    TimeLimitedInvetoryStack(std::string id, RawNodePtr description, RawNodePtr init);

    void Start(float duration) { OnStart.Raise(duration); }
    void UpdateProcess(float elapsedTime, float duration) { OnUpdateProcess.Raise(elapsedTime, duration); }
    void Finish() { OnFinish.Raise(); }
    void Cancel() { OnCancel.Raise(); }

    // Users add their handlers directly. (duration)
    engine::Event<float> OnStart;
    // (elapsed, duration)
    engine::Event<float, float> OnUpdateProcess;
    engine::Event<> OnFinish;
    engine::Event<> OnCancel;

protected:
    std::shared_ptr<LimitedInvetoryStack> MakeEmpty() const override;
};

// One item that wears: a durability of 0 up to "max_durability"; it never merges.
class DurabilityInventoryStack : public InventoryStack, public virtual IDurabilityInventoryStack {
public:
    DurabilityInventoryStack(std::string id, RawNodePtr description, RawNodePtr init);

    engine::Event<IInventoryStack&, std::int32_t, std::int32_t>& DurabilityChanged() override {
        return _durabilityChanged;
    }
    std::int32_t Durability() const override { return _durabilityValue; }
    std::int32_t MaxDurability() const override { return _maxDurability; }
    bool Brokeable() const override { return _brokeable; }
    std::int32_t ChangeDurability(std::int32_t diff) override;

    std::int32_t GetAmount() const override { return 1; }
    std::int32_t MaxAmount() const override { return 1; }
    std::int32_t ChangeAmount(std::int32_t diff) override { return diff; }
    bool IsEmpty() const override { return false; }
    bool CheckMerge(const IInventoryStack&) const override { return false; }
    void Merge(IInventoryStack&) override {}
    // Built anew through the registry from this stack's state, so wear and charges carry over.
    InventoryStackPtr Clone() const override;

private:
    engine::Event<IInventoryStack&, std::int32_t, std::int32_t> _durabilityChanged;
    std::int32_t _maxDurability;
    bool _brokeable;
    std::int32_t _durabilityValue;
};

// Worn down by the "use_durability" system by Dot every step.
class UseDurabilityInventoryStack final : public DurabilityInventoryStack {
public:
    UseDurabilityInventoryStack(std::string id, RawNodePtr description, RawNodePtr init);
    std::int32_t Dot() const { return _dot; }

private:
    std::int32_t _dot;
};

// A weapon: its item's weapon record and, for a rechargeable weapon, its charges.
class WeaponInventoryStack final : public DurabilityInventoryStack {
public:
    WeaponInventoryStack(std::string id, RawNodePtr description, RawNodePtr init);

    // (stack, old recharge, new recharge)
    engine::Event<IInventoryStack&, std::int32_t, std::int32_t>& RechargeChanged() { return _rechargeChanged; }
    engine::Event<IInventoryStack&, std::int32_t, std::int32_t>& RechargeReload() { return _rechargeReload; }
    std::int32_t Recharge() const { return _recharge; }
    std::int32_t MaxRecharge() const { return _maxRecharge; }
    // Null when the item names a weapon that "weapons" lacks.
    const std::shared_ptr<const WeaponDescription>& WeaponItemDescription() const { return _weaponItemDescription; }

    void ChangeRecharge(std::int32_t diff, std::int32_t& oldRecharge, std::int32_t& newRecharge);
    // Fills the charges and always raises RechargeReload and Changed, even when nothing changed.
    void Reload();
    void DecRecharge();

private:
    engine::Event<IInventoryStack&, std::int32_t, std::int32_t> _rechargeChanged;
    engine::Event<IInventoryStack&, std::int32_t, std::int32_t> _rechargeReload;
    std::int32_t _maxRecharge = 0;
    std::int32_t _recharge = 0;
    std::shared_ptr<const WeaponDescription> _weaponItemDescription;
};

// A durability stack that heats while it fires and spins a rotor; the values fall by one unit per
// second of game clock. Its maxima come from the caller.
class OverheatInventoryStack final : public DurabilityInventoryStack {
public:
    OverheatInventoryStack(std::string id, RawNodePtr description, RawNodePtr init);

    // Not supported: "Extended stack merge is not supported".
    void Merge(IInventoryStack& other) override;
    // Null when the registry builds another kind for this stack's type.
    InventoryStackPtr Clone() const override;

    engine::Event<> OnStartRotorRotate;
    // (the new overheat state)
    engine::Event<bool> OnHeatingChangeState;
    engine::Event<> OnStartCooling;
    // (the new temperature)
    engine::Event<double> OnTemperatureChanged;
    // (the new rotation)
    engine::Event<double> OnRotationChanged;

    bool AttackActionActive = false;

    double LastShootingTime() const { return _lastShootTs; }
    void SetLastShootingTime(double value);
    double LastRotationTime() const { return _lastRotaionTs; }
    void SetLastRotationTime(double value);
    double Rotation() const { return _rotation; }
    void SetRotation(double value);
    double Temperature() const { return _temperature; }
    void SetTemperature(double value);
    bool CurrentOverheatState() const { return _currentOverheatState; }

    void AddHeat(double delta, double heatMax);
    void AddRotation(double delta, double rotationMax);
    void SetShootingTime(double timeNow) { SetLastShootingTime(timeNow); }
    void SetRotationTime(double timeNow) { SetLastRotationTime(timeNow); }
    bool CheckTemperatureMax(double temperatureMax) const { return _temperature + _bias >= temperatureMax; }
    bool CheckRotationMax(double rotationMax) const { return _rotation + _bias >= rotationMax; }
    bool CheckTemperatureMin() const { return _temperature - _bias <= 0.0; }
    void SetCurrentOverheatState(bool state);
    void UpdateCurrentTemperature(const ITsNow& clock, double temperatureMax);
    void UpdateCurrentRotation(const ITsNow& clock, double rotationMax);

    void CallOverheat(bool state) { OnHeatingChangeState.Raise(state); }
    void CallRotorRotation() { OnStartRotorRotate.Raise(); }
    void CallStartCooling() { OnStartCooling.Raise(); }
    void CallTemperatureChanged(double value) { OnTemperatureChanged.Raise(value); }
    void CallRotationChange(double value) { OnRotationChanged.Raise(value); }

private:
    void WriteOverheat(bool state);

    double _lastShootTs = 0.0;
    double _lastRotaionTs = 0.0;
    double _rotation = 0.0;
    double _temperature = 0.0;
    bool _currentOverheatState = false;
    double _bias = 0.01;
};

void RegisterInventoryStacks(FactoryBuilder& factory);

}  // namespace game
