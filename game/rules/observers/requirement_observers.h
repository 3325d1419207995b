#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/rules/observers/observer.h"
#include "game/rules/requirements/comparison_requirements.h"
#include "game/rules/requirements/inventory_requirements.h"
#include "game/rules/requirements/logic_requirements.h"
#include "game/rules/requirements/resource_requirements.h"

namespace game {

class FactoryBuilder;

// Raises on each level-up that crosses the requirement's level, from the level change alone.
class LevelRequirementObserver final : public RequirementObserver<LevelRequirement> {
public:
    using RequirementObserver::RequirementObserver;
    void Attach() override;
    void Detach() override;

private:
    void OnLevelChanged(std::int32_t oldLevel, std::int32_t newLevel);
};

// Always holds, so it never raises.
class TrueRequirementObserver final : public RequirementObserver<TrueRequirement> {
public:
    using RequirementObserver::RequirementObserver;
    void Attach() override {}
    void Detach() override {}
};

// Re-checks on every amount change of the requirement's resource; raises when the result flips.
class ResourceRequirementObserver final : public FlipObserver<RequirementObserver<ResourceRequirement>> {
public:
    using FlipObserver::FlipObserver;
    void Attach() override;
    void Detach() override;
};

// Re-checks on every change of the battle character's carried inventories.
class InventoryEmptySlotsRequirementObserver final : public FlipObserver<RequirementObserver<InventoryEmptySlotRequirement>> {
public:
    using FlipObserver::FlipObserver;
    void Attach() override;
    void Detach() override;
};

class ExpiringResourceRequirementObserver final : public FlipObserver<RequirementObserver<ExpiringResourceRequirement>> {
public:
    using FlipObserver::FlipObserver;
    void Attach() override;
    void Detach() override;
};

// "and" and "or": one child observer per sub-requirement, built under the sub-requirement's own
// key, and a count of the children that hold. A failing Attach detaches the children it already
// attached before the failure goes on.
template <class T>
class CompositeRequirementObserver : public RequirementObserver<T> {
public:
    using RequirementObserver<T>::RequirementObserver;
    ~CompositeRequirementObserver() override { DetachChildren(); }

    void Attach() override;
    void Detach() override;

protected:
    virtual void OnChildCompleted() = 0;
    virtual void OnChildIncompleted() = 0;

    std::int32_t _checkCount = 0;
    std::size_t ChildCount() const { return _requirementObservers.size(); }

private:
    struct Child {
        std::shared_ptr<IRequirementObserver> observer;
        engine::Connection completed;
        engine::Connection incompleted;
    };
    void DetachChildren();

    std::vector<Child> _requirementObservers;
};

class AndRequirementObserver final : public CompositeRequirementObserver<AndRequirement> {
public:
    using CompositeRequirementObserver::CompositeRequirementObserver;

private:
    void OnChildCompleted() override;
    void OnChildIncompleted() override;
};

class OrRequirementObserver final : public CompositeRequirementObserver<OrRequirement> {
public:
    using CompositeRequirementObserver::CompositeRequirementObserver;

private:
    void OnChildCompleted() override;
    void OnChildIncompleted() override;
};

// Compares the values of two amount observers, built at construction under the amounts' keys.
class OperationRequirementObserver final : public RequirementObserver<OperationRequirement> {
public:
    OperationRequirementObserver(IEntity* player, const std::shared_ptr<const IRequirement>& requirement);
    ~OperationRequirementObserver() override;
    void Attach() override;
    void Detach() override;

private:
    bool Compare() const;
    void OnAmountChanged();

    std::shared_ptr<IAmountObserver> _first;
    std::shared_ptr<IAmountObserver> _second;
    bool _completed = false;
};

void RegisterRequirementObservers(FactoryBuilder& factory);

}  // namespace game
