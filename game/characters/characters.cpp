/*
 * Keeps the characters of a location, building them from saved nodes or creating them from an
 * avatar id. Creation joins three lookups: the kind, the body it names and its look, and then
 * initializes, places, adds and announces the character. While a character is attached, its change
 * event is forwarded as a change of the collection.
 */
#include "game/characters/characters.h"

#include <utility>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "game/characters/character_services.h"
#include "game/core/text.h"

namespace game {

Characters::Characters(std::shared_ptr<const ITsNow> clock, RawNodePtr descriptions, const RawNodePtr& init)
    : IndexedCollection(std::move(clock), CharactersContext(std::move(descriptions))) {
    Load(init ? init : RawNode::Make());
}

Characters::~Characters() {
    // The handlers capture this collection, and shared characters may outlive it, so a connection
    // left open would call into a destroyed object.
    for (auto& [character, connection] : _changes) connection.Disconnect();
}

RawNodePtr Characters::Body(const std::string& bodyId) const {
    const auto& bodies = _context.Descriptions();
    // A null table is reported in the same way as an absent entry.
    if (!bodies || !bodies->Contains(bodyId))
        throw engine::KeyNotFoundError("the table \"characters\" has no entry \"" + bodyId + "\"");
    return GetNode(bodies, bodyId);
}

Characters::ItemPtr Characters::BuildItem(const std::string& descriptionId, const RawNodePtr& rawData) {
    return std::make_shared<CharacterModel>(descriptionId, Body(descriptionId), rawData);
}

void Characters::AttachItem(const ItemPtr& character) {
    // Keyed by address, so DetachItem can find the connection without relying on the character's
    // id.
    _changes[character.get()] = character->Changed().Subscribe([this](CharacterModel&) { CallChanged(); });
}

void Characters::DetachItem(const ItemPtr& character) {
    const auto it = _changes.find(character.get());
    // A character that was not attached is ignored.
    if (it == _changes.end()) return;
    it->second.Disconnect();
    _changes.erase(it);
}

std::shared_ptr<CharacterModel> Characters::CreateCharacter(const std::string& avatarId,
                                                            const engine::Vector3& position, IEntity* player,
                                                            float rotation, const std::string& luid,
                                                            std::int32_t rewardSet) {
    const auto& avatars = CharacterServices::Avatars();
    auto kind = avatars.Avatar(avatarId);
    const auto& bodyId = kind->CharacterId();
    auto character = std::make_shared<CharacterModel>(bodyId, Body(bodyId), RawNode::Make());
    const auto look = avatars.AvatarView(avatarId);
    const auto name = look->Name().Value(player);
    const auto models = static_cast<std::int32_t>(look->PrefabsLocation().size());
    const auto prefabIndex = engine::Random::Range(0, models);
    // Must come before SetPosition, which throws while the character has no kind. Without a clock
    // the time passed is 0.
    character->Init(avatarId, std::move(kind), name, _tsNow ? _tsNow->Now() : 0.0, false, prefabIndex, player, luid,
                    rewardSet);
    // Placed before AddItem, so subscribers to the collection's events meet the character already
    // in position.
    character->SetPosition(position, true);
    // The yaw goes into y: 90 gives {0, 90, 0}.
    character->SetRotation({0, rotation, 0});
    AddItem(character);
    CallCreated(character);
    return character;
}

std::shared_ptr<CharacterModel> Characters::CreateDeadAvatar(const std::string& avatarId,
                                                             const engine::Vector3& position, IEntity* player) {
    // Added and Created are raised inside this call, before the health is set to 0, so their
    // subscribers do not yet see a corpse.
    auto corpse = CreateCharacter(avatarId, position, player, 0, "", 0);
    corpse->InitPosition();
    (*corpse->Stats())["health"].SetAmount(0);
    return corpse;
}

}  // namespace game
