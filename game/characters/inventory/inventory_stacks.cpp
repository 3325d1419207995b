/*
 * Implements the kinds of stack and the state each one carries. Every stateful kind mirrors its
 * values into _rawData whenever they change, and the durability family depends on this: its Clone
 * hands that node to the factory as the init of a new stack. Amount, durability and recharge share
 * ChangeCounted, which clamps, stores and then notifies. Heat and rotation use plain setters with
 * their own events instead and do not raise the stack's Changed, so cells and inventories do not
 * hear of them.
 */
#include "game/characters/inventory/inventory_stacks.h"

#include <algorithm>

#include "engine/base/errors.h"
#include "game/characters/items/item_description.h"
#include "game/core/factory_builder.h"
#include "game/core/factory_manager.h"
#include "game/core/keyed_read.h"
#include "game/core/references.h"

namespace game {
namespace {

// Takes 64 bits so that callers can pass an unclipped sum. The low bound is applied last and wins
// when high is below it: with low 0 and high -5 the result is 0.
std::int32_t Clamp(std::int64_t value, std::int32_t low, std::int32_t high) {
    return static_cast<std::int32_t>(std::max<std::int64_t>(low, std::min<std::int64_t>(value, high)));
}

// diff + old − new without overflow at the ends of the range.
std::int32_t Rest(std::int32_t diff, std::int32_t oldValue, std::int32_t newValue) {
    // With 7 of 10 and a diff of 5 the new value is 10 and the rest is 5 + 7 - 10 = 2. Taking 9
    // from 7 gives 0 and a rest of -2, so the sign follows the diff.
    const std::int64_t rest = std::int64_t{diff} + oldValue - newValue;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(rest, INT32_MIN, INT32_MAX));
}

// The one rule of a counted value: the new value clamped to [0, maximum] is stored and written
// into the state node first; the specific event and then Changed follow only when it changed.
// Returns the part of diff that was not applied.
template <class RaiseSpecific, class RaiseChanged>
std::int32_t ChangeCounted(std::int32_t& value, std::int32_t diff, std::int32_t maximum, RawNode& state,
                           const char* key, RaiseSpecific raiseSpecific, RaiseChanged raiseChanged) {
    const std::int32_t oldValue = value;
    const std::int32_t newValue = Clamp(std::int64_t{oldValue} + diff, 0, maximum);
    value = newValue;
    state.Set(key, newValue);
    if (newValue != oldValue) {
        // Handlers run after the value and the node are updated, so they read the new state. The
        // result is computed from the locals, so a handler that changes the value again does not
        // alter what this call returns.
        raiseSpecific(oldValue, newValue);
        raiseChanged();
    }
    return Rest(diff, oldValue, newValue);
}

std::set<std::string> ReadTags(const RawNodePtr& description) {
    const auto tags = ReadKey("tags", [&] { return GetStringList(description, "tags"); });
    return {tags.begin(), tags.end()};
}

}  // namespace

InventoryStack::InventoryStack(std::string id, const RawNodePtr& description)
    : _id(std::move(id)),
      _type(ReadKey("type", [&] { return GetString(description, "type", ""); })),
      _useable(ReadKey("useable", [&] { return GetBool(description, "useable", false); })),
      _tags(ReadTags(description)),
      _description(description) {
    // Without a configured behaviour the variant named "null" is built. It receives this while the
    // derived constructor has not yet run, so it may keep the pointer but must not call the
    // stack's virtual methods during its own construction.
    _useBehaviour = ReadKey("use_behaviour", [&] {
        const auto node = TryGetNode(description, "use_behaviour");
        return FactoryManager::Factory().Build<IInventoryItemBehaviour>(GetString(node, "type", "null"), node,
                                                                        static_cast<IInventoryStack*>(this));
    });
}

InventoryStack::~InventoryStack() = default;

// The state node is ignored, as this kind reads nothing from it; that is also why Clone can pass
// an empty one.
SingleInventoryStack::SingleInventoryStack(std::string id, RawNodePtr description, RawNodePtr)
    : InventoryStack(std::move(id), description) {}

void SingleInventoryStack::Merge(IInventoryStack&) { throw engine::NotSupportedError(); }

InventoryStackPtr SingleInventoryStack::Clone() const {
    return std::make_shared<SingleInventoryStack>(Id(), Description(), RawNode::Make());
}

LimitedInvetoryStack::LimitedInvetoryStack(std::string id, RawNodePtr description, RawNodePtr init)
    : InventoryStack(std::move(id), description),
      _maxAmount(ReadKey("max_amount", [&] { return GetInt(description, "max_amount", 0); })) {
    // A missing amount counts as 0, and 15 with a maximum of 10 becomes 10. The adjusted figure,
    // not the one from init, goes into the state node.
    _amountValue = std::min(ReadKey("amount", [&] { return GetInt(init, "amount", 0); }), _maxAmount);
    _rawData->Set("amount", _amountValue);
}

std::int32_t LimitedInvetoryStack::ChangeAmount(std::int32_t diff) {
    return ChangeCounted(
        _amountValue, diff, _maxAmount, *_rawData, "amount",
        [this](std::int32_t from, std::int32_t to) { AmountChanged().Raise(*this, from, to); },
        [this] { CallChanged(); });
}

// The exact class must match: a time-limited stack does not merge with a plain limited one, even
// under the same id. Merge itself checks neither the id nor the exact class, so ask here first.
bool LimitedInvetoryStack::CheckMerge(const IInventoryStack& other) const {
    return typeid(other) == typeid(*this) && other.Id() == Id();
}

void LimitedInvetoryStack::Merge(IInventoryStack& other) {
    auto* limited = dynamic_cast<LimitedInvetoryStack*>(&other);
    if (!limited) throw engine::InvalidCastError("a limited stack merges only limited stacks");
    // With 7 of 10 here and 5 in the other stack, 3 move, leaving 10 and 2. This stack grows
    // first, so its handlers still see the other one at its old amount.
    const std::int32_t moved = std::min(_maxAmount - _amountValue, limited->GetAmount());
    ChangeAmount(moved);
    limited->ChangeAmount(-moved);
}

// Virtual step of Clone: each subclass returns its own class here, otherwise a copy would fail the
// class comparison in CheckMerge.
std::shared_ptr<LimitedInvetoryStack> LimitedInvetoryStack::MakeEmpty() const {
    return std::make_shared<LimitedInvetoryStack>(Id(), Description(), RawNode::Make());
}

InventoryStackPtr LimitedInvetoryStack::Clone() const {
    auto copy = MakeEmpty();
    copy->ChangeAmount(_amountValue);
    return copy;
}

TimeLimitedInvetoryStack::TimeLimitedInvetoryStack(std::string id, RawNodePtr description, RawNodePtr init)
    : LimitedInvetoryStack(std::move(id), std::move(description), std::move(init)) {}

std::shared_ptr<LimitedInvetoryStack> TimeLimitedInvetoryStack::MakeEmpty() const {
    return std::make_shared<TimeLimitedInvetoryStack>(Id(), Description(), RawNode::Make());
}

DurabilityInventoryStack::DurabilityInventoryStack(std::string id, RawNodePtr description, RawNodePtr init)
    : InventoryStack(std::move(id), description),
      _maxDurability(ReadKey("max_durability", [&] { return GetInt(description, "max_durability", 0); })),
      _brokeable(ReadKey("brokeable", [&] { return GetBool(description, "brokeable", true); })) {
    // Missing durability means a whole item, unlike a missing amount, which means none.
    _durabilityValue =
        std::min(ReadKey("durability", [&] { return GetInt(init, "durability", _maxDurability); }), _maxDurability);
    _rawData->Set("durability", _durabilityValue);
}

std::int32_t DurabilityInventoryStack::ChangeDurability(std::int32_t diff) {
    return ChangeCounted(
        _durabilityValue, diff, _maxDurability, *_rawData, "durability",
        [this](std::int32_t from, std::int32_t to) { _durabilityChanged.Raise(*this, from, to); },
        [this] { CallChanged(); });
}

// Building by the description's "type" gives weapons and other derived kinds a copy of their own
// class without an override. The constructors only read the passed node and write to their own, so
// the copy's state is independent.
InventoryStackPtr DurabilityInventoryStack::Clone() const {
    return FactoryManager::Factory().Build<IInventoryStack>(GetString(Description(), "type", ""), Id(), Description(),
                                                            _rawData);
}

// The description is copied to the base rather than moved, because _dot is read from it
// afterwards.
UseDurabilityInventoryStack::UseDurabilityInventoryStack(std::string id, RawNodePtr description, RawNodePtr init)
    : DurabilityInventoryStack(std::move(id), description, std::move(init)),
      _dot(ReadKey("dot", [&] { return GetInt(description, "dot", 0); })) {}

// The id must belong to a weapon item. The init node is copied to the base because the recharge is
// read from it below.
WeaponInventoryStack::WeaponInventoryStack(std::string id, RawNodePtr description, RawNodePtr init)
    : DurabilityInventoryStack(std::move(id), std::move(description), init) {
    _weaponItemDescription = References::Instance().Items().Get<game::WeaponItemDescription>(Id())->WeaponDescription();
    if (_weaponItemDescription && _weaponItemDescription->IsRechargeable()) {
        // A negative count becomes 0. A weapon with no saved recharge starts full, and a saved 9
        // with a count of 6 becomes 6.
        _maxRecharge = std::max(0, _weaponItemDescription->RechargeCount());
        _recharge = std::min(ReadKey("recharge", [&] { return GetInt(init, "recharge", _maxRecharge); }), _maxRecharge);
        _rawData->Set("recharge", _recharge);
    }
}

void WeaponInventoryStack::ChangeRecharge(std::int32_t diff, std::int32_t& oldRecharge, std::int32_t& newRecharge) {
    oldRecharge = _recharge;
    ChangeCounted(
        _recharge, diff, _maxRecharge, *_rawData, "recharge",
        [this](std::int32_t from, std::int32_t to) { _rechargeChanged.Raise(*this, from, to); },
        [this] { CallChanged(); });
    newRecharge = _recharge;
}

void WeaponInventoryStack::Reload() {
    std::int32_t oldRecharge = 0;
    std::int32_t newRecharge = 0;
    // Adding the full maximum fills up from any level: 2 + 6 is clamped to 6. The reload event and
    // Changed below are raised even if the weapon was already full; if it was not, Changed is
    // raised twice.
    ChangeRecharge(_maxRecharge, oldRecharge, newRecharge);
    _rechargeReload.Raise(*this, oldRecharge, newRecharge);
    CallChanged();
}

void WeaponInventoryStack::DecRecharge() {
    std::int32_t oldRecharge = 0;
    std::int32_t newRecharge = 0;
    // At 0 the clamp keeps the value, so no event is raised. The two locals just satisfy the
    // signature.
    ChangeRecharge(-1, oldRecharge, newRecharge);
}

// Going through the setters writes every key to the state node, including those init lacks. The
// flag uses WriteOverheat because SetCurrentOverheatState returns early on an equal value and
// would then leave the key unwritten.
OverheatInventoryStack::OverheatInventoryStack(std::string id, RawNodePtr description, RawNodePtr init)
    : DurabilityInventoryStack(std::move(id), std::move(description), init) {
    SetLastRotationTime(ReadKey("last_rotation_ts", [&] { return GetDouble(init, "last_rotation_ts", 0.0); }));
    SetLastShootingTime(ReadKey("last_shooting_ts", [&] { return GetDouble(init, "last_shooting_ts", 0.0); }));
    SetRotation(ReadKey("rotation", [&] { return GetDouble(init, "rotation", 0.0); }));
    SetTemperature(ReadKey("temperature", [&] { return GetDouble(init, "temperature", 0.0); }));
    WriteOverheat(ReadKey("overheat", [&] { return GetBool(init, "overheat", false); }));
}

void OverheatInventoryStack::Merge(IInventoryStack&) {
    throw engine::NotSupportedError("Extended stack merge is not supported");
}

// Yields null if the factory builds some other class for this type; InventoryCell::Add turns that
// into an InvalidCastError.
InventoryStackPtr OverheatInventoryStack::Clone() const {
    auto built = FactoryManager::Factory().Build<IInventoryStack>(Type(), Id(), Description(), _rawData);
    return std::dynamic_pointer_cast<OverheatInventoryStack>(built);
}

void OverheatInventoryStack::SetLastShootingTime(double value) {
    _lastShootTs = value;
    _rawData->Set("last_shooting_ts", value);
}

void OverheatInventoryStack::SetLastRotationTime(double value) {
    _lastRotaionTs = value;
    _rawData->Set("last_rotation_ts", value);
}

// Stores the value unclamped and raises the event even when nothing changed; the limits are
// applied in AddRotation. SetTemperature and AddHeat divide the work the same way.
void OverheatInventoryStack::SetRotation(double value) {
    _rotation = value;
    _rawData->Set("rotation", value);
    OnRotationChanged.Raise(value);
}

void OverheatInventoryStack::SetTemperature(double value) {
    _temperature = value;
    _rawData->Set("temperature", value);
    OnTemperatureChanged.Raise(value);
}

void OverheatInventoryStack::WriteOverheat(bool state) {
    _currentOverheatState = state;
    _rawData->Set("overheat", state);
}

// With a maximum of 100, 90 + 20 gives 100, and 5 - 12 gives 0.
void OverheatInventoryStack::AddHeat(double delta, double heatMax) {
    SetTemperature(std::max(0.0, std::min(heatMax, _temperature + delta)));
}

void OverheatInventoryStack::AddRotation(double delta, double rotationMax) {
    SetRotation(std::max(0.0, std::min(rotationMax, _rotation + delta)));
}

void OverheatInventoryStack::SetCurrentOverheatState(bool state) {
    if (state == _currentOverheatState) return;
    WriteOverheat(state);
    OnHeatingChangeState.Raise(state);
}

// Cools by one unit of temperature per unit of clock time: last stamp 100, now 103.5 and
// temperature 10 give 6.5. The overheat flag is left to the caller.
void OverheatInventoryStack::UpdateCurrentTemperature(const ITsNow& clock, double temperatureMax) {
    const double now = clock.Now();
    const double elapsed = now - _lastShootTs;
    if (elapsed > 0.0) {
        AddHeat(-elapsed, temperatureMax);
        // Moving the stamp to now keeps the same interval from being subtracted twice; a second
        // call at the same time does nothing.
        SetLastShootingTime(now);
    }
}

// Same decay as for temperature, but with its own stamp, so the two run independently.
void OverheatInventoryStack::UpdateCurrentRotation(const ITsNow& clock, double rotationMax) {
    const double now = clock.Now();
    const double elapsed = now - _lastRotaionTs;
    if (elapsed > 0.0) {
        AddRotation(-elapsed, rotationMax);
        SetLastRotationTime(now);
    }
}

// These names are what a description's "type" selects, and the factory-based Clone methods resolve
// through them too, so renaming one breaks both building and copying.
void RegisterInventoryStacks(FactoryBuilder& factory) {
    factory.AddVariant<IInventoryStack, LimitedInvetoryStack>("limited");
    factory.AddVariant<IInventoryStack, TimeLimitedInvetoryStack>("time_limited");
    factory.AddVariant<IInventoryStack, SingleInventoryStack>("single");
    factory.AddVariant<IInventoryStack, DurabilityInventoryStack>("durability");
    factory.AddVariant<IInventoryStack, WeaponInventoryStack>("weapon");
    factory.AddVariant<IInventoryStack, UseDurabilityInventoryStack>("use_durability");
    factory.AddVariant<IInventoryStack, OverheatInventoryStack>("overheat_durability");
}

}  // namespace game
