#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/entity.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/location/location_character_collection.h"
#include "game/location/location_model.h"
#include "game/rules/rule_services.h"
#include "tests/game/location/location_test_support.h"

namespace game::testing {

class ManualClock final : public ITsNow {
public:
    double Now() const override { return now; }
    double now = 1000;
};

// A character that keeps what the location does to it.
class FakeLocationCharacter final : public Entity, public virtual ILocationCharacterModel {
public:
    FakeLocationCharacter(std::string avatarId, const engine::Vector3& position, std::string luid)
        : Entity("character"), avatarId(std::move(avatarId)), position(position), luid(std::move(luid)) {}

    const std::string& AvatarId() const override { return avatarId; }
    bool IsDead() const override { return health <= 0; }
    double Health() const override { return health; }
    double MaximumHealth() const override { return 100; }
    void SetHealth(double amount) override { health = std::min(amount, 100.0); }
    engine::Vector3 Position() const override { return position; }
    void SetRotation(const engine::Vector3& value) override { rotation = value; }
    const std::vector<std::string>& Parties() const override { return parties; }
    void SetParties(const std::string& partyId) override { parties.push_back(partyId); }
    const std::shared_ptr<IInventories>& Inventories() const override { return inventories; }
    void SetTriggerAssociations(const RawNodePtr&) override {}
    void SetPointOfInterest(const std::string&, const engine::Vector3&) override {}
    void SetBehaviour(const std::string&) override {}
    void InitPosition() override { initedPosition = true; }

    std::string avatarId;
    engine::Vector3 position;
    std::string luid;
    double health = 100;
    engine::Vector3 rotation{0.0f};
    std::vector<std::string> parties;
    bool initedPosition = false;
    std::shared_ptr<IInventories> inventories;
};

// A character collection keyed by a running counter. Its init node lists characters as
// {key: {"avatar": kind, "health": n, "parties": [...]}}.
class FakeLocationCharacters final : public ILocationCharacterCollection {
public:
    explicit FakeLocationCharacters(const RawNodePtr& initNode) {
        for (const auto& [key, value] : *initNode) {
            const auto node = GetNode(initNode, key);
            auto character = std::make_shared<FakeLocationCharacter>(GetString(node, "avatar", ""), engine::Vector3(0.0f), "");
            character->health = GetDouble(node, "health", 100);
            character->parties = GetStringList(node, "parties");
            _entries.push_back({key, character});
            _index = std::max(_index, std::stoi(key) + 1);
        }
    }

    engine::Event<>& CharactersChanged() override { return _changed; }
    std::vector<Entry> CharacterEntries() const override { return _entries; }
    void RemoveItem(const std::string& key) override {
        std::erase_if(_entries, [&](const Entry& entry) { return entry.first == key; });
    }
    std::shared_ptr<ILocationCharacter> CreateAvatar(const std::string& avatarId, const engine::Vector3& position, IEntity*,
                                                     float rotation, const std::string& luid, std::int32_t) override {
        auto character = std::make_shared<FakeLocationCharacter>(avatarId, position, luid);
        character->rotation = {0.0f, rotation, 0.0f};
        Add(character);
        return character;
    }
    std::shared_ptr<ILocationCharacter> CreateDeadAvatar(const std::string& avatarId, const engine::Vector3& position,
                                                         IEntity* player) override {
        auto character = std::dynamic_pointer_cast<FakeLocationCharacter>(CreateAvatar(avatarId, position, player, 0, "", 0));
        character->InitPosition();
        character->health = 0;
        return character;
    }

    void Add(const std::shared_ptr<FakeLocationCharacter>& character) {
        _entries.push_back({std::to_string(_index++), character});
        _changed.Raise();
    }
    std::shared_ptr<FakeLocationCharacter> At(std::size_t index) const {
        return std::dynamic_pointer_cast<FakeLocationCharacter>(_entries.at(index).second);
    }
    std::size_t Count() const { return _entries.size(); }

private:
    std::vector<Entry> _entries;
    std::int32_t _index = 0;
    engine::Event<> _changed;
};

// Location models built in this scope hold fake character collections.
class ScopedFakeCharacters {
public:
    ScopedFakeCharacters()
        : _previous(LocationModel::SetCharactersFactory(
              [](std::shared_ptr<const ITsNow>, const RawNodePtr&, const RawNodePtr& initNode) {
                  return std::make_shared<FakeLocationCharacters>(initNode);
              })) {}
    ~ScopedFakeCharacters() { LocationModel::SetCharactersFactory(std::move(_previous)); }
    ScopedFakeCharacters(const ScopedFakeCharacters&) = delete;
    ScopedFakeCharacters& operator=(const ScopedFakeCharacters&) = delete;

private:
    LocationCharactersFactory _previous;
};

// A description database built from a document, installed for
// the inventory model and the rules, with the fake characters installed for location models.
class LocationContent {
public:
    // The given sections, every other table empty.
    explicit LocationContent(std::string_view sections) : LocationContent(WholeDocument{DocumentWith(sections)}) {}
    struct WholeDocument {
        std::string text;
    };
    explicit LocationContent(const WholeDocument& document) {
        FactoryManager::Init();
        References::SetInstance(&_references);
        _references.LoadFromText(document.text);
        RuleServices::SetReferences(std::shared_ptr<const IRuleReferences>(std::shared_ptr<void>(), &_references));
    }
    ~LocationContent() {
        RuleServices::SetReferences(nullptr);
        References::SetInstance(nullptr);
    }
    LocationContent(const LocationContent&) = delete;
    LocationContent& operator=(const LocationContent&) = delete;

    References& Database() { return _references; }
    std::shared_ptr<LocationModel> Model(const std::string& id, const RawNodePtr& initNode = RawNode::Make()) {
        return std::make_shared<LocationModel>(id, _references, clock, initNode);
    }
    static FakeLocationCharacters& CharactersOf(const LocationModel& location) {
        return dynamic_cast<FakeLocationCharacters&>(*location.Characters());
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();

private:
    NoRequests _requests;
    References _references{_requests, [](std::string_view) { return std::string(); }};
    ScopedFakeCharacters _characters;
};

}  // namespace game::testing
