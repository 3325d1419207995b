#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/base/event.h"
#include "game/core/entity.h"
#include "game/core/property.h"
#include "game/core/raw_node_extension.h"
#include "game/core/ts_now.h"
#include "game/rules/randoms/random_models.h"
#include "game/rules/resources/resource_collection.h"
#include "game/rules/rule_services.h"
#include "game/shell/identity/social_connect.h"
#include "game/zone/i_vorx.h"
#include "game/zone/rank.h"

namespace game {

class References;
class CharacterModel;

// The player's profile, the one persistent model: the server account, the display name, the
// social identity records, the resources, the seeded randoms and the rank, and the times of the
// first launch and of the last change; while a zone match runs, the match the player is in.
// Entity id "0"; sub-models "resources" and "randoms".
class Player : public Entity, public IRuleProfile {
public:
    static constexpr std::string_view DefaultName = "Player";

    // Builds the profile from a profile record (null or empty for a new player). Fails when the
    // content lacks "resources" (or has it null) or the rank ladder "vorx", when an account field
    // ("uid", "auth", "name", "id_user") is present but not text, or when a sub-model rejects its node.
    Player(std::string id, const References& references, const ITsNow& clock, const RawNodePtr& record);
    ~Player() override;

    // Fails as the constructor would for this record. The trial draws from a generator of its own,
    // so checking a record changes no gameplay stream.
    static void Check(const References& references, const RawNodePtr& record);

    // Raised by Save and by ImportantSave.
    engine::Event<> OnChangePlayer;
    engine::Event<> OnImportantChangePlayer;

    const std::string& Name() const { return _name->Value(); }
    // The observable name; a set marks a change.
    PrimitiveProperty<std::string>& NameProperty() { return *_name; }
    const std::string& Uid() const { return _uid; }
    // The server account key: never log it.
    const std::string& Auth() const { return _auth; }
    const std::string& IdUser() const { return _idUser; }
    double FirstLaunchTs() const override { return _firstLaunchTs; }
    double LastSaveTs() const { return _lastSaveTs; }
    double TimeNow() const { return _timeNow; }
    ResourceCollection& Resources() const { return *_resources; }
    game::RandomModels& RandomModels() const { return *_randomModels; }
    Rank& GetRank() const { return *_rank; }
    SocialConnect& GetSocialConnect() const { return *_socialConnect; }
    // The zone match the player is in; null outside one.
    const std::shared_ptr<IVorx>& Vorx() const { return _vorx; }

    // The battle character; null outside a battle.
    const std::shared_ptr<CharacterModel>& Character() const { return _character; }
    // A fresh battle character of the body "default" and the kind "player", also set as the entity
    // property "character" in place of the last one. Fails when either is missing.
    void InstantiateCharacter();
    // Forgets the battle character; the property "character" keeps it until the next battle.
    void DisposeCharacter() { _character.reset(); }

    // Records the match at its start and forgets it at its end; nothing else changes.
    void EnterToVorx(std::shared_ptr<IVorx> vorx) { _vorx = std::move(vorx); }
    void LeaveFromVorx() { _vorx.reset(); }

    void SetAuth(const std::string& uid, const std::string& auth);
    // Marks a plain change.
    void Save();
    // Marks a change that must be saved at once and copied to the server.
    void ImportantSave();
    // Advances the profile's clock, its time-driven resources and those of the battle character; a
    // time not later does nothing.
    void UpdateTime(double ts);

    // The profile record, its keys in their fixed order.
    RawNodePtr Serialize() const;

private:
    const References& _references;
    std::unique_ptr<SocialConnect> _socialConnect;
    std::shared_ptr<ResourceCollection> _resources;
    std::shared_ptr<Rank> _rank;
    std::string _uid;
    std::string _auth;
    std::string _idUser;
    double _firstLaunchTs = 0;
    std::shared_ptr<PrimitiveProperty<std::string>> _name;
    double _timeNow = 0;
    double _lastSaveTs = 0;
    std::shared_ptr<game::RandomModels> _randomModels;
    std::shared_ptr<IVorx> _vorx;
    std::shared_ptr<CharacterModel> _character;
    engine::Connections _connections;
};

}  // namespace game
