/*
 * Turns requirement checks into completed and incompleted events by subscribing to the models
 * behind them. The level kind judges the old and new values of an event, while the resource and
 * inventory kinds store a truth and check again. The "and" and "or" kinds count child observers
 * that hold, and the operation kind compares two amount observers. Attach in these kinds ends
 * earlier subscriptions before making new ones.
 */
#include "game/rules/observers/requirement_observers.h"

#include "game/core/factory_builder.h"
#include "game/core/factory_manager.h"
#include "game/rules/inventory_rules.h"

namespace game {

void LevelRequirementObserver::Attach() {
    Detach();
    auto& experience = _requirement->GetExperienceResource(_player);
    _subscriptions += experience.LevelChanged().Subscribe(
        [this](ExperienceResource&, std::int32_t oldLevel, std::int32_t newLevel) { OnLevelChanged(oldLevel, newLevel); });
}

void LevelRequirementObserver::Detach() { _subscriptions.DisconnectAll(); }

void LevelRequirementObserver::OnLevelChanged(std::int32_t oldLevel, std::int32_t newLevel) {
    // Level indices count from 0, levels from 1.
    const std::int64_t threshold = static_cast<std::int64_t>(_requirement->Level()) - 1;
    // A required level of 5 gives threshold 4: index 3 to 4 completes, a jump from 2 to 6
    // completes once, 4 to 3 incompletes, and 4 to 5 raises nothing.
    if (newLevel >= threshold && oldLevel < threshold)
        CallCompleted();
    else if (newLevel < threshold && oldLevel >= threshold)
        CallIncompleted();
}

void ResourceRequirementObserver::Attach() {
    Detach();
    // The truth is stored before subscribing, so the first event is compared with the state at
    // Attach and not with a leftover from an earlier one.
    TakeState();
    _subscriptions += _requirement->GetResource(_player, nullptr).AmountChanged().Subscribe(
        [this](IResource&, double, double) { Recheck(); });
}

void ResourceRequirementObserver::Detach() { _subscriptions.DisconnectAll(); }

void InventoryEmptySlotsRequirementObserver::Attach() {
    Detach();
    TakeState();
    const auto carried = InventoriesOf(CharacterOf(_player).get(), "inventories");
    // Notifications sent in the middle of a change are ignored, so a half-done change cannot cause
    // a flip.
    _subscriptions += carried->InventoryChanged().Subscribe([this](IInventories& inventories) {
        if (!inventories.IsChanging()) Recheck();
    });
}

void InventoryEmptySlotsRequirementObserver::Detach() { _subscriptions.DisconnectAll(); }

void ExpiringResourceRequirementObserver::Attach() {
    Detach();
    TakeState();
    _subscriptions += _requirement->GetExpiringResource(_player, nullptr).AmountChanged().Subscribe(
        [this](IResource&, double, double) { Recheck(); });
}

void ExpiringResourceRequirementObserver::Detach() { _subscriptions.DisconnectAll(); }

template <class T>
void CompositeRequirementObserver<T>::Attach() {
    // Attaching again without a Detach would leave the earlier children subscribed.
    DetachChildren();
    _requirementObservers.clear();
    try {
        const auto& requirements = this->_requirement->Requirements();
        // Children do not raise for a state they already have when attached, so those that hold
        // must be counted here. With two of three holding the count starts at 2, and one more
        // completion makes an "and" complete.
        for (const auto& requirement : requirements)
            if (requirement->Check(this->_player, nullptr)) ++_checkCount;
        for (const auto& requirement : requirements) {
            Child child;
            child.observer = FactoryManager::Factory().Build<IRequirementObserver>(
                requirement->Type(), this->_player, std::shared_ptr<const IRequirement>(requirement));
            child.completed = child.observer->Completed().Subscribe([this](IRequirementObserver&) { OnChildCompleted(); });
            child.incompleted =
                child.observer->Incompleted().Subscribe([this](IRequirementObserver&) { OnChildIncompleted(); });
            // Listed before its Attach, so that a child failing half-way is detached too.
            _requirementObservers.push_back(child);
            // The local child and its listed copy share one observer, so this attaches the listed
            // one.
            child.observer->Attach();
        }
    } catch (...) {
        DetachChildren();
        _requirementObservers.clear();
        throw;
    }
}

template <class T>
void CompositeRequirementObserver<T>::Detach() {
    DetachChildren();
}

// The handlers are disconnected before each child detaches, so no child event can touch the count
// that was just reset. The children stay listed until the next Attach rebuilds them.
template <class T>
void CompositeRequirementObserver<T>::DetachChildren() {
    _checkCount = 0;
    for (auto& child : _requirementObservers) {
        child.completed.Disconnect();
        child.incompleted.Disconnect();
        child.observer->Detach();
    }
}

// The template's members are defined in this .cpp, so a further requirement class used with it
// needs its own instantiation here to link elsewhere.
template class CompositeRequirementObserver<AndRequirement>;
template class CompositeRequirementObserver<OrRequirement>;

// Raises when the last missing child completes: with three children 2 to 3 raises, 1 to 2 does
// not.
void AndRequirementObserver::OnChildCompleted() {
    ++_checkCount;
    if (static_cast<std::size_t>(_checkCount) == ChildCount()) CallCompleted();
}

// The count before the decrement tells whether all children held: 3 to 2 raises, 2 to 1 does not.
void AndRequirementObserver::OnChildIncompleted() {
    const auto before = _checkCount--;
    if (static_cast<std::size_t>(before) == ChildCount()) CallIncompleted();
}

// Only the first child to hold raises; going from 1 to 2 changes nothing for an "or".
void OrRequirementObserver::OnChildCompleted() {
    const auto before = _checkCount++;
    if (before == 0) CallCompleted();
}

// Raises when the last holding child fails, 1 to 0.
void OrRequirementObserver::OnChildIncompleted() {
    const auto before = _checkCount--;
    if (before == 1) CallIncompleted();
}

// The amount's own type is the key of its observer, so an amount kind needs an observer registered
// under the same key to be used here. Both observers are built now but stay unattached until
// Attach.
OperationRequirementObserver::OperationRequirementObserver(IEntity* player,
                                                           const std::shared_ptr<const IRequirement>& requirement)
    : RequirementObserver(player, requirement) {
    const auto& first = _requirement->First();
    const auto& second = _requirement->Second();
    _first = FactoryManager::Factory().Build<IAmountObserver>(first->Type(), _player,
                                                              std::shared_ptr<const IAmount>(first));
    _second = FactoryManager::Factory().Build<IAmountObserver>(second->Type(), _player,
                                                               std::shared_ptr<const IAmount>(second));
}

// The base destructor ends only this observer's own subscriptions; the two amount observers have
// to be detached here.
OperationRequirementObserver::~OperationRequirementObserver() { Detach(); }

// Reads both current values, so a change on one side is compared with the other side as it is now.
bool OperationRequirementObserver::Compare() const {
    return _requirement->Comprassion()->Check(_first->Get(), _second->Get());
}

void OperationRequirementObserver::Attach() {
    Detach();
    _subscriptions += _first->Changed().Subscribe([this](IAmountObserver&, double) { OnAmountChanged(); });
    _subscriptions += _second->Changed().Subscribe([this](IAmountObserver&, double) { OnAmountChanged(); });
    try {
        _first->Attach();
        _second->Attach();
        // Taken last and without raising: this is the truth that later changes are compared with.
        _completed = Compare();
    } catch (...) {
        Detach();
        throw;
    }
}

void OperationRequirementObserver::Detach() {
    _first->Detach();
    _second->Detach();
    _subscriptions.DisconnectAll();
}

// Amount changes that leave the result alone raise nothing. For "lesser" against 10, a first value
// going from 3 to 7 is silent, and 7 to 12 incompletes.
void OperationRequirementObserver::OnAmountChanged() {
    const bool completed = Compare();
    if (completed != _completed) completed ? CallCompleted() : CallIncompleted();
    _completed = completed;
}

// The "and" and "or" observers build their children by requirement type, so these keys must match
// the types that the requirements report.
void RegisterRequirementObservers(FactoryBuilder& factory) {
    factory.AddVariant<IRequirementObserver, LevelRequirementObserver>("level");
    factory.AddVariant<IRequirementObserver, TrueRequirementObserver>("true");
    factory.AddVariant<IRequirementObserver, InventoryEmptySlotsRequirementObserver>("inventory_empty_slot");
    factory.AddVariant<IRequirementObserver, AndRequirementObserver>("and");
    factory.AddVariant<IRequirementObserver, OrRequirementObserver>("or");
    factory.AddVariant<IRequirementObserver, OperationRequirementObserver>("operation");
    factory.AddVariant<IRequirementObserver, ResourceRequirementObserver>("resource");
    factory.AddVariant<IRequirementObserver, ExpiringResourceRequirementObserver>("expiring_resource");
}

}  // namespace game
