/*
 * Replaces a battle location, its characters and several factory kinds with fakes that write what
 * they are asked into one ordered list of strings. The location and its characters receive the log
 * by reference, while the kinds built from JSON nodes reach it through the global activeLog.
 * InitFactoryWithTestKinds therefore has to run before Action builds one of these kinds or a built
 * one is used. A test then compares the strings, or reads the created characters for the arguments
 * that are not logged.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "engine/base/errors.h"
#include "game/core/entity.h"
#include "game/core/factory_manager.h"
#include "game/location/events/location_event_actions.h"
#include "game/location/location_characters.h"

namespace game::testing {

using Strings = std::vector<std::string>;

// What the fakes below were asked to do, in order.
struct EventLog {
    // All fakes append here, so the order between different objects can be checked too, such as a
    // "create" before its "party". The strings are matched exactly; changing a format breaks the
    // tests that compare them.
    Strings calls;
};

class LoggedCharacter final : public Entity, public ILocationCharacter {
public:
    LoggedCharacter(std::string id, EventLog& log) : Entity(std::move(id)), _log(log) {}
    void SetTriggerAssociations(const RawNodePtr&) override { _log.calls.push_back("triggers " + Id()); }
    // Logs the point's id only; neither the character nor the position appears in the entry.
    void SetPointOfInterest(const std::string& id, const engine::Vector3&) override {
        _log.calls.push_back("point " + id);
    }
    void SetBehaviour(const std::string& behaviourId) override {
        _log.calls.push_back("behaviour " + Id() + " " + behaviourId);
    }
    void InitPosition() override { _log.calls.push_back("init position " + Id()); }

private:
    EventLog& _log;
};

// The location's character collection: each created character is kept with how it was asked for.
class LoggedCharacters final : public IModel, public ILocationCharacters {
public:
    struct Created {
        std::string avatarId;
        engine::Vector3 position;
        // Not owned: the pointer is valid only while the player passed to CreateAvatar lives.
        IEntity* player;
        float rotation;
        std::string luid;
        std::int32_t rewardSet;
        std::shared_ptr<LoggedCharacter> character;
    };

    explicit LoggedCharacters(EventLog& log) : _log(log) {}
    std::shared_ptr<ILocationCharacter> CreateAvatar(const std::string& avatarId, const engine::Vector3& position,
                                                     IEntity* player, float rotation, const std::string& luid,
                                                     std::int32_t rewardSet) override {
        // The number is the count of characters created so far, whatever their avatar: creating
        // "a" and then "b" gives "a#0" and "b#1". It also equals the character's index in created,
        // as nothing here removes entries.
        auto character = std::make_shared<LoggedCharacter>(avatarId + "#" + std::to_string(created.size()), _log);
        _log.calls.push_back("create " + character->Id());
        // The values follow the field order of Created, so a field moved there has to move here as
        // well.
        created.push_back({avatarId, position, player, rotation, luid, rewardSet, character});
        return character;
    }

    std::vector<Created> created;

private:
    EventLog& _log;
};

// A battle location as the event actions reach it: its characters and its parties.
class LoggedLocation final : public Entity, public ILocationParties {
public:
    LoggedLocation(std::string id, EventLog& log)
        : Entity(std::move(id)), characters(std::make_shared<LoggedCharacters>(log)), _log(log) {
        // Code that holds the location only as an entity finds the collection by this property
        // name; the public member shares the same object for tests to read.
        AddProperty("characters", characters);
    }
    void AddToParty(const std::string& partyId, const std::shared_ptr<ILocationCharacter>& character) override {
        _log.calls.push_back("party " + partyId + " " + character->Id());
    }

    std::shared_ptr<LoggedCharacters> characters;

private:
    EventLog& _log;
};

// The log the test kinds below write into; each test installs its own.
inline EventLog* activeLog = nullptr;

// "log": writes "make <name>".
class LogAction final : public LocationEventActionDescription {
public:
    explicit LogAction(const RawNodePtr& node) : LocationEventActionDescription(node), _name(GetString(node, "name", "")) {}
    // activeLog is dereferenced without a check, so a log must be installed first.
    void Make(IEntity*, IEntity*) const override { activeLog->calls.push_back("make " + _name); }

private:
    std::string _name;
};

// "flaky": fails its first "failures" makes (as an avatar missing from the content would), then logs.
class FlakyAction final : public LocationEventActionDescription {
public:
    explicit FlakyAction(const RawNodePtr& node)
        : LocationEventActionDescription(node), _failures(GetInt(node, "failures", 0)) {}
    void Make(IEntity*, IEntity*) const override {
        // The count goes up on failing calls too: with "failures" 2 the first two calls throw and
        // the third logs. A throwing call leaves no entry.
        if (_made++ < _failures) throw engine::KeyNotFoundError("key not found: \"ghost\"");
        activeLog->calls.push_back("make flaky");
    }

private:
    std::int32_t _failures;
    // Mutable because Make is const. The count belongs to this description object, so everyone who
    // shares it uses up the same failures, and nothing resets it.
    mutable std::int32_t _made = 0;
};

// "logged": writes "check <name> <entity id>" and gives its "result".
class LoggedRequirement final : public Requirement {
public:
    explicit LoggedRequirement(const RawNodePtr& node)
        : Requirement(node), _name(GetString(node, "name", "")), _result(GetBool(node, "result", true)) {}
    bool Check(const IEntity* entity, const IArguments*) const override {
        // Logged before the result is returned, so a failed check shows up as well; a missing
        // entity is written as "null".
        activeLog->calls.push_back("check " + _name + " " + (entity ? entity->Id() : "null"));
        return _result;
    }

private:
    std::string _name;
    bool _result;
};

// "logging": writes "reward <entity id>".
class LoggingReward final : public Reward {
public:
    explicit LoggingReward(const RawNodePtr& node) : Reward(node) {}
    RewardResultPtr Award(IEntity* entity, const IArguments*) const override {
        // Unlike the requirement above, this needs a non-null entity.
        activeLog->calls.push_back("reward " + entity->Id());
        return std::make_shared<EmptyRewardResult>(Type());
    }
};

// "next": (1, 0, 0), (2, 0, 0) ... one more on every call.
class NextSpawnPosition final : public LocationSpawnPosition {
public:
    using LocationSpawnPosition::LocationSpawnPosition;
    engine::Vector3 Generate(const IEntity*, const IEntity*) const override {
        activeLog->calls.push_back("position");
        // The counter is raised before use, so the first x is 1, and a position's x tells which
        // call produced it.
        return {static_cast<float>(++_calls), 0.0f, 0.0f};
    }

private:
    mutable std::int32_t _calls = 0;
};

// The registry with the test kinds added; the log receives what they do.
inline void InitFactoryWithTestKinds(EventLog& log) {
    FactoryManager::Init();
    auto& factory = FactoryManager::Factory();
    factory.AddVariant<ILocationEventActionDescription, LogAction>("log");
    factory.AddVariant<ILocationEventActionDescription, FlakyAction>("flaky");
    factory.AddVariant<IRequirement, LoggedRequirement>("logged");
    factory.AddVariant<IReward, LoggingReward>("logging");
    factory.AddVariant<ILocationSpawnPosition, NextSpawnPosition>("next");
    // Only the address is kept: the log must outlive every use of the test kinds, and a later call
    // redirects kinds that are already built.
    activeLog = &log;
}

inline std::shared_ptr<ILocationEventActionDescription> Action(const std::string& json) {
    return BuildTyped<ILocationEventActionDescription>(engine::Json::ParseNode(json));
}

}  // namespace game::testing
