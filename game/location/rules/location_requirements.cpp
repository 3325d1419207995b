/*
 * Answers yes-or-no questions about a location for the rule system. Constructors read the
 * parameters from a node, and Check tests them against live state without changing it. The two
 * radius detectors expect the player as the entity and find the location in the argument bag,
 * while the other requirements expect the location itself as the entity. A null entity gives false
 * throughout, but an entity of the wrong type throws, so a miswired rule is not mistaken for an
 * unmet one.
 */
#include "game/location/rules/location_requirements.h"

#include <glm/glm.hpp>

#include "engine/base/errors.h"
#include "game/location/location_model.h"
#include "game/shell/profile/player.h"

namespace game {
namespace {

// A null entity would fail the cast and throw as well, which is why the Check methods return false
// for null before calling this.
const LocationModel& LocationOf(const IEntity* entity, std::string_view kind) {
    const auto* location = dynamic_cast<const LocationModel*>(entity);
    if (!location) throw engine::InvalidCastError("\"" + std::string(kind) + "\" needs a location as its entity");
    return *location;
}

// The first character of the kind, or null.
std::shared_ptr<CharacterModel> FirstOfKind(const LocationModel& location, const std::string& avatarId) {
    // Matches on the kind alone, so a dead character can be the one returned even when a living
    // one comes later.
    for (const auto& character : *location.Characters())
        if (character->AvatarId() == avatarId) return character;
    return nullptr;
}

// The player's battle character and the bag's location, for the detectors that take the player.
struct PlayerInLocation {
    engine::Vector3 position;
    // Refers to the location in the bag without owning it, so use this struct only within the
    // Check call that made it.
    const LocationModel& location;
};

PlayerInLocation PlayerAndLocation(const IEntity* entity, const IArguments* arguments, std::string_view kind) {
    // Builds the exception but leaves the throw to the call site, so each check below visibly ends
    // the function.
    const auto fail = [kind](std::string_view what) {
        return engine::NullReferenceError("\"" + std::string(kind) + "\": " + std::string(what));
    };
    if (!dynamic_cast<const Player*>(entity)) throw fail("the entity is not the player");
    if (!arguments) throw fail("no argument bag");
    const auto* location = dynamic_cast<const LocationModel*>(arguments->GetEntity("location"));
    if (!location) throw fail("the bag's \"location\" is not a location");
    // Looked up on the player, not in the location's collection; the position is then copied out,
    // so the character need not be held.
    const auto character = entity->Get<CharacterModel>("character");
    if (!character) throw fail("the player has no battle character");
    return {character->Position(), *location};
}

// Compares squared lengths, which avoids a square root, and counts height as well. An offset of
// (3, 0, 4) with radius 5 gives 25 <= 25, which is inside.
bool Within(const engine::Vector3& a, const engine::Vector3& b, float radius) {
    const engine::Vector3 offset = a - b;
    return glm::dot(offset, offset) <= radius * radius;
}

}  // namespace

AvatarRadiusDetectorWithPlayer::AvatarRadiusDetectorWithPlayer(const RawNodePtr& node)
    : Requirement(node), _radius(GetFloat(node, "radius", 0.0f)), _avatarId(GetString(node, "avatar_id", "")) {}

bool AvatarRadiusDetectorWithPlayer::Check(const IEntity* entity, const IArguments* arguments) const {
    // A lock may be asked with no entity at all (a building chest's unlock): nothing holds then.
    if (!entity) return false;
    const auto player = PlayerAndLocation(entity, arguments, "avatar_radius_detector_with_player");
    const auto character = FirstOfKind(player.location, _avatarId);
    // No character of the kind is an error here, not a false answer; pair this with a presence
    // requirement where the kind may be missing.
    if (!character)
        throw engine::NullReferenceError("\"avatar_radius_detector_with_player\": the location has no \"" + _avatarId + "\"");
    return Within(player.position, character->Position(), _radius);
}

LootObjectRadiusDetectorWithPlayer::LootObjectRadiusDetectorWithPlayer(const RawNodePtr& node)
    : Requirement(node), _radius(GetFloat(node, "radius", 0.0f)), _lootObjectId(GetString(node, "loot_object_id", "")) {}

bool LootObjectRadiusDetectorWithPlayer::Check(const IEntity* entity, const IArguments* arguments) const {
    if (!entity) return false;
    const auto player = PlayerAndLocation(entity, arguments, "loot_object_radius_detector_with_player");
    // The first container with the id decides; later ones with the same id are not examined, even
    // if they are closer.
    for (const auto& container : *player.location.LootObjects())
        if (container->Id() == _lootObjectId) return Within(player.position, container->Position(), _radius);
    throw engine::NullReferenceError("\"loot_object_radius_detector_with_player\": the location has no \"" + _lootObjectId +
                                     "\"");
}

AllCharacterAvatarsDeadRequirement::AllCharacterAvatarsDeadRequirement(const RawNodePtr& node)
    : Requirement(node), _avatar(GetString(node, "avatar", "")) {}

bool AllCharacterAvatarsDeadRequirement::Check(const IEntity* entity, const IArguments*) const {
    if (!entity) return false;
    // One living character of the kind settles the answer as false. With none of the kind the loop
    // finds nothing and the result is true, although a null entity gave false above.
    for (const auto& character : *LocationOf(entity, "all_character_avatars_dead").Characters())
        if (character->AvatarId() == _avatar && !character->IsDead()) return false;
    return true;
}

CharacterAvatarContainRequirement::CharacterAvatarContainRequirement(const RawNodePtr& node)
    : Requirement(node), _avatar(GetString(node, "avatar", "")) {}

bool CharacterAvatarContainRequirement::Check(const IEntity* entity, const IArguments*) const {
    if (!entity) return false;
    // Absence is an ordinary false here, unlike in the detectors and the loot check, which throw.
    return FirstOfKind(LocationOf(entity, "character_avatar_contain"), _avatar) != nullptr;
}

AvatarLootItemRequirement::AvatarLootItemRequirement(const RawNodePtr& node)
    : Requirement(node), _avatar(GetString(node, "avatar", "")), _item(GetString(node, "item", "")) {}

bool AvatarLootItemRequirement::Check(const IEntity* entity, const IArguments*) const {
    if (!entity) return false;
    const auto character = FirstOfKind(LocationOf(entity, "avatar_loot_item"), _avatar);
    // Raises a different error type from the radius detectors for the same situation, which
    // matters to code that catches by type.
    if (!character) throw engine::InvalidOperationError("\"avatar_loot_item\": the location has no \"" + _avatar + "\"");
    for (const auto& part : character->Inventories()->InventoryParts())
        for (const auto& cell : part->Cells())
            if (!cell->IsEmpty() && cell->Stack()->Id() == _item) return true;
    return false;
}

TriggerLocationRequirement::TriggerLocationRequirement(const RawNodePtr& node)
    : Requirement(node), _triggerId(GetString(node, "trigger_id", "")) {}

bool TriggerLocationRequirement::Check(const IEntity* entity, const IArguments*) const {
    if (!entity) return false;
    return LocationOf(entity, "trigger_location").CheckTrigger(_triggerId);
}

}  // namespace game
