/*
 * Builds the player's profile from a stored record, keeps it current while the game runs and
 * writes it back as a record. Changes to the name, social records, resources, randoms and rank
 * arrive through subscriptions that end in Save, which bumps the global change counter and raises
 * an event for listeners. UpdateTime supplies the time that Save stamps. Check constructs a
 * throwaway profile to test a record, shielding the shared random source and the change counter
 * from it.
 */
#include "game/shell/profile/player.h"

#include <algorithm>
#include <utility>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "game/characters/character_services.h"
#include "game/characters/character_model.h"
#include "game/core/references.h"
#include "game/shell/profile/uuid.h"
#include "game/shell/save/crypto_manager.h"

namespace game {

namespace {

// A record's account fields are text: a number would become another account's id.
void RequireTextFields(const RawNodePtr& record) {
    for (const char* key : {"uid", "auth", "name", "id_user"}) {
        // An absent field passes, since the constructor has a default for it.
        const auto* value = record->Find(key);
        if (value && !value->IsString())
            throw engine::InvalidCastError(std::string("the profile's \"") + key + "\" is a " +
                                           RawValue::KindName(value->Kind()) + ", not text");
    }
}

class StillClock final : public ITsNow {
public:
    double Now() const override { return 0; }
};

// Swaps the global generator for one of its own for one scope.
class IsolatedRandom {
public:
    // SetSource returns the source it replaces. The destructor puts that one back, also when the
    // trial constructor throws; a copy would try to restore it twice, so copying is deleted.
    IsolatedRandom() : _previous(engine::Random::SetSource(std::make_unique<engine::XorShiftRandomSource>(0))) {}
    ~IsolatedRandom() { engine::Random::SetSource(std::move(_previous)); }
    IsolatedRandom(const IsolatedRandom&) = delete;
    IsolatedRandom& operator=(const IsolatedRandom&) = delete;

private:
    std::unique_ptr<engine::RandomSource> _previous;
};

}  // namespace

void Player::Check(const References& references, const RawNodePtr& record) {
    const IsolatedRandom isolated;
    const StillClock clock;
    // Constructing a profile without a first launch time calls Save, which raises this counter.
    // Putting the old value back keeps a mere check from looking like a change.
    const int changes = CryptoManager::LastChangeTs;
    const Player trial("0", references, clock, record);
    CryptoManager::LastChangeTs = changes;
}

Player::Player(std::string id, const References& references, const ITsNow& clock, const RawNodePtr& record)
    : Entity(std::move(id)), _references(references) {
    // A null record becomes an empty node, so the reads below fall back to their defaults.
    const RawNodePtr source = record ? record : RawNode::Make();
    RequireTextFields(source);
    _lastSaveTs = GetDouble(source, "last_save_ts", 0);
    _timeNow = clock.Now();
    _firstLaunchTs = GetDouble(source, "first_launch_ts", 0);

    // Drawn on every construction, also when the record has a name.
    const std::string generatedName = std::string(DefaultName) + std::to_string(engine::Random::Range(5000, 10000));
    // The generated name, such as "Player7431", is used only when the record has none. Because the
    // draw happens either way, the draws after it do not depend on that.
    _name = std::make_shared<PrimitiveProperty<std::string>>(GetString(source, "name", generatedName));
    // The subscription comes after the stored value is set, so loading the name does not itself
    // count as a change. The handler captures this and must be disconnected before the player
    // goes.
    _connections += _name->Changed().Subscribe([this](IProperty&) { Save(); });

    _socialConnect = std::make_unique<SocialConnect>(TryGetNode(source, "social_connect"));
    _connections += _socialConnect->OnChange.Subscribe([this] { Save(); });

    _uid = GetString(source, "uid", "");
    _auth = GetString(source, "auth", "");
    const std::string uuid = NewUuid();
    // The fresh id is used only when the record lacks "id_user"; an existing one is kept.
    _idUser = GetString(source, "id_user", uuid);

    const auto resourceDescriptions = references.GetNode("resources");
    if (!resourceDescriptions) throw engine::NullReferenceError("the content's \"resources\" is null");
    _resources = AddProperty("resources", std::make_shared<ResourceCollection>(resourceDescriptions,
                                                                               TryGetNode(source, "resources")));
    _connections += _resources->Changed().Subscribe([this](IResourceCollection&, IResource&) { Save(); });

    _randomModels = AddProperty("randoms", std::make_shared<game::RandomModels>(references.RandomModelsDescriptions(),
                                                                              TryGetNode(source, "randoms")));
    _connections += _randomModels->Changed().Subscribe([this] { Save(); });

    _rank = std::make_shared<Rank>(TryGetNode(source, "rank"), references.Ranks().At("vorx"));
    _connections += _rank->Changed.Subscribe([this] { Save(); });

    // Zero stands for a profile that was never launched. The Save here raises the counter, but no
    // outside listener can have subscribed to the event yet.
    if (_firstLaunchTs == 0) {
        _firstLaunchTs = _timeNow;
        Save();
    }
}

// The sub-models are held by shared pointers and may outlive the player, so their handlers, which
// call into this object, are cut off first.
Player::~Player() { _connections.DisconnectAll(); }

void Player::SetAuth(const std::string& uid, const std::string& auth) {
    _uid = uid;
    _auth = auth;
    // Both fields are set before the single Save, so a listener never sees a new uid with the old
    // key.
    Save();
}

void Player::Save() {
    ++CryptoManager::LastChangeTs;
    // Never back: the save ring takes the newest save by this time, and a run whose clock starts
    // behind the last one's (a clock that ran ahead on frame time) must not make its saves older.
    _lastSaveTs = std::max(_lastSaveTs, _timeNow);
    OnChangePlayer.Raise();
}

void Player::ImportantSave() {
    ++CryptoManager::LastChangeTs;
    OnImportantChangePlayer.Raise();
}

void Player::UpdateTime(double ts) {
    if (ts <= _timeNow) return;
    // The clock moves before the resources advance, so a Save that they trigger stamps the new
    // time.
    _timeNow = ts;
    _resources->Advance(_timeNow);
    if (_character) _character->ServerUpdate(_timeNow);
}

void Player::InstantiateCharacter() {
    const auto bodies = _references.GetNode("characters");
    if (!bodies || !bodies->Contains("default"))
        throw engine::KeyNotFoundError("the table \"characters\" has no entry \"default\"");
    auto character = std::make_shared<CharacterModel>("character", GetNode(bodies, "default"), RawNode::Make());
    character->Init("player", CharacterServices::Avatars().Avatar("player"), Name(), _timeNow, true, 0, this, "", 0);
    // The character is installed only after Init, so a failure up to there leaves the last one in
    // place. The property takes its pointer before the move below empties the local one.
    ExchangeProperty("character", character);
    _character = std::move(character);
}

RawNodePtr Player::Serialize() const {
    auto resources = RawNode::Make();
    for (const auto& [id, resource] : _resources->Resources()) resources->Set(id, resource->Serialize());
    // The keys match those the constructor reads, so a new stored field has to be added in both
    // places. The match and the battle character are not written. The record holds the account key
    // and must not be logged.
    return RawNode::Make({{"first_launch_ts", _firstLaunchTs},
                          {"uid", _uid},
                          {"auth", _auth},
                          {"name", Name()},
                          {"social_connect", _socialConnect->Serialize()},
                          {"id_user", _idUser},
                          {"last_save_ts", _lastSaveTs},
                          {"randoms", _randomModels->Serialize()},
                          {"rank", _rank->Serialize()},
                          {"resources", resources}});
}

}  // namespace game
