#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ai/behaviour_condition.h"

namespace game {

// Base of every condition description: a typed record with the id it was built with.
class BehaviourNodeConditionDescription : public TypedDescription, public virtual IBehaviourNodeConditionDescription {
public:
    BehaviourNodeConditionDescription(std::string id, const RawNodePtr& node) : TypedDescription(std::move(id), node) {}
};

class TrueBehaviourNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    using BehaviourNodeConditionDescription::BehaviourNodeConditionDescription;
};

class FalseBehaviourNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    using BehaviourNodeConditionDescription::BehaviourNodeConditionDescription;
};

// "conditions": members in content order, each built with an empty id.
class CompositeBehaviourNodeConditionDescription : public BehaviourNodeConditionDescription {
public:
    CompositeBehaviourNodeConditionDescription(std::string id, const RawNodePtr& node);
    const std::vector<std::shared_ptr<const IBehaviourNodeConditionDescription>>& Conditions() const {
        return _conditions;
    }

private:
    std::vector<std::shared_ptr<const IBehaviourNodeConditionDescription>> _conditions;
};

class AndBehaviourNodeConditionDescription final : public CompositeBehaviourNodeConditionDescription {
public:
    using CompositeBehaviourNodeConditionDescription::CompositeBehaviourNodeConditionDescription;
};

class OrBehaviourNodeConditionDescription final : public CompositeBehaviourNodeConditionDescription {
public:
    using CompositeBehaviourNodeConditionDescription::CompositeBehaviourNodeConditionDescription;
};

// "condition": one member, required, built with an empty id.
class NotBehaviourNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    NotBehaviourNodeConditionDescription(std::string id, const RawNodePtr& node);
    const std::shared_ptr<const IBehaviourNodeConditionDescription>& Condition() const { return _condition; }

private:
    std::shared_ptr<const IBehaviourNodeConditionDescription> _condition;
};

// "condition": an id of "behaviour_tree_conditions".
class ExternalNodeConditionDescription final : public BehaviourNodeConditionDescription {
public:
    ExternalNodeConditionDescription(std::string id, const RawNodePtr& node);
    const std::string& ConditionId() const { return _conditionId; }

private:
    std::string _conditionId;
};

class TrueBehaviourNodeCondition final : public BehaviourNodeCondition<TrueBehaviourNodeConditionDescription> {
public:
    using BehaviourNodeCondition::BehaviourNodeCondition;
    void Init() override {}
    bool Check(Player&, LocationModel&, CharacterModel&) override { return true; }
    void Update(double, Player&, LocationModel&, CharacterModel&) override {}
};

class FalseBehaviourNodeCondition final : public BehaviourNodeCondition<FalseBehaviourNodeConditionDescription> {
public:
    using BehaviourNodeCondition::BehaviourNodeCondition;
    void Init() override {}
    bool Check(Player&, LocationModel&, CharacterModel&) override { return false; }
    void Update(double, Player&, LocationModel&, CharacterModel&) override {}
};

// Init and Update reach every member, so a timer inside advances even on ticks where an
// earlier member decided the check.
template <class D>
class CompositeBehaviourNodeCondition : public BehaviourNodeCondition<D> {
public:
    explicit CompositeBehaviourNodeCondition(std::shared_ptr<const IBehaviourNodeConditionDescription> description)
        : BehaviourNodeCondition<D>(std::move(description)) {
        _conditions.reserve(this->Description().Conditions().size());
        for (const auto& member : this->Description().Conditions()) _conditions.push_back(BuildCondition(member));
    }
    static void CheckBuild(const std::shared_ptr<const IBehaviourNodeConditionDescription>& description) {
        for (const auto& member : DescriptionAs<D>(*description).Conditions()) CheckCondition(member);
    }
    void Init() override {
        for (const auto& condition : _conditions) condition->Init();
    }
    void Update(double deltaTime, Player& player, LocationModel& location, CharacterModel& owner) override {
        for (const auto& condition : _conditions) condition->Update(deltaTime, player, location, owner);
    }

protected:
    const std::vector<std::shared_ptr<IBehaviourNodeCondition>>& Members() const { return _conditions; }

private:
    std::vector<std::shared_ptr<IBehaviourNodeCondition>> _conditions;
};

// Holds when every member holds (so an empty list holds); stops at the first that does not.
class AndBehaviourNodeCondition final : public CompositeBehaviourNodeCondition<AndBehaviourNodeConditionDescription> {
public:
    using CompositeBehaviourNodeCondition::CompositeBehaviourNodeCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Holds when a member holds (so an empty list does not); stops at the first that does.
class OrBehaviourNodeCondition final : public CompositeBehaviourNodeCondition<OrBehaviourNodeConditionDescription> {
public:
    using CompositeBehaviourNodeCondition::CompositeBehaviourNodeCondition;
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override;
};

// Forwards to one member; Check is what the subclass makes of the member's.
template <class D>
class SingleMemberCondition : public BehaviourNodeCondition<D> {
public:
    using BehaviourNodeCondition<D>::BehaviourNodeCondition;
    void Init() override { _condition->Init(); }
    void Update(double deltaTime, Player& player, LocationModel& location, CharacterModel& owner) override {
        _condition->Update(deltaTime, player, location, owner);
    }

protected:
    // Set once by the subclass's constructor.
    void SetMember(std::shared_ptr<IBehaviourNodeCondition> member) { _condition = std::move(member); }
    IBehaviourNodeCondition& Member() { return *_condition; }

private:
    std::shared_ptr<IBehaviourNodeCondition> _condition;
};

class NotBehaviourNodeCondition final : public SingleMemberCondition<NotBehaviourNodeConditionDescription> {
public:
    explicit NotBehaviourNodeCondition(std::shared_ptr<const IBehaviourNodeConditionDescription> description);
    static void CheckBuild(const std::shared_ptr<const IBehaviourNodeConditionDescription>& description);
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override {
        return !Member().Check(player, location, owner);
    }
};

// A fresh condition built from an entry of "behaviour_tree_conditions", so no two places share
// its state.
class ExternalNodeCondition final : public SingleMemberCondition<ExternalNodeConditionDescription> {
public:
    explicit ExternalNodeCondition(std::shared_ptr<const IBehaviourNodeConditionDescription> description);
    static void CheckBuild(const std::shared_ptr<const IBehaviourNodeConditionDescription>& description);
    bool Check(Player& player, LocationModel& location, CharacterModel& owner) override {
        return Member().Check(player, location, owner);
    }
};

}  // namespace game
