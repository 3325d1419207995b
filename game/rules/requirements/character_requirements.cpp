/*
 * Answers yes-or-no questions about characters: whether they stand in bushes, have a state active
 * or were last hit by a given kind. The subject comes from the passed entity, the current player
 * or the argument bag, depending on the requirement. Where the entity is the subject, a null one
 * gives false, while an entity of the wrong class or a missing argument bag throws.
 */
#include "game/rules/requirements/character_requirements.h"

#include <memory>

#include "engine/base/errors.h"
#include "game/characters/character_services.h"
#include "game/characters/character_model.h"
#include "game/characters/characters.h"
#include "game/core/state.h"
#include "game/location/location_model.h"
#include "game/rules/arguments.h"
#include "game/rules/rule_services.h"

namespace game {
namespace {

// The cast yields null both for a null entity and for one of another class, so both end in the
// same error. The kind serves only to name the requirement in that message.
const CharacterModel& CharacterOf(const IEntity* entity, std::string_view kind) {
    const auto* character = dynamic_cast<const CharacterModel*>(entity);
    if (!character) throw engine::NullReferenceError("\"" + std::string(kind) + "\" needs a character");
    return *character;
}

}  // namespace

bool InBushRequiremenet::Check(const IEntity* entity, const IArguments*) const {
    // A lock may be asked with no entity at all (a building chest's unlock): nothing holds then.
    if (!entity) return false;
    const auto& character = CharacterOf(entity, "in_bush");
    // This lookup runs before the bushes are tested, so it also happens for a character standing
    // in the open.
    const auto& state = character.States()->Values().At("in_bush_not_visible");
    const auto now = RuleServices::Clock().Now();
    if (character.Bushes().empty()) return false;
    const auto* hiding = dynamic_cast<const InBushNotVisibleState*>(state.get());
    if (!hiding) throw engine::NullReferenceError("the state \"in_bush_not_visible\" is of another kind");
    // Standing in a bush is not enough: the state decides whether the hiding holds at this moment.
    return hiding->CheckInvise(now);
}

bool PlayerInBushRequirement::Check(const IEntity*, const IArguments*) const {
    const auto* player = CharacterServices::CurrentPlayer();
    // Casting a null player gives null, so having no current player ends in false below rather
    // than in an error.
    const auto* profile = dynamic_cast<const Entity*>(player);
    if (!profile || !profile->HasProperty("character")) return false;
    const auto character = profile->Get<CharacterModel>("character");
    // The property can exist and still hold null, hence a second test after HasProperty.
    return character && !character->Bushes().empty();
}

bool EntityAndOwnerInBushRequirement::Check(const IEntity* entity, const IArguments* arguments) const {
    if (!entity) return false;
    const auto& character = CharacterOf(entity, "entity_and_owner_in_bush");
    if (!arguments) throw engine::NullReferenceError("\"entity_and_owner_in_bush\" needs the argument \"owner\"");
    // The owner is resolved before the loop, so a missing or non-character owner throws even when
    // the character stands in no bush.
    const auto& owner = CharacterOf(arguments->GetEntity("owner"), "entity_and_owner_in_bush");
    // One common bush is enough; with no bushes the loop does not run and the answer is false.
    for (const auto* bush : character.Bushes())
        if (owner.InBush(*bush)) return true;
    return false;
}

CharacterStateRequirement::CharacterStateRequirement(const RawNodePtr& node)
    : Requirement(node), _avatarId(GetString(node, "avatar_id", "")), _state(GetString(node, "state", "")) {}

bool CharacterStateRequirement::Check(const IEntity*, const IArguments* arguments) const {
    if (!arguments) throw engine::NullReferenceError("\"character_state\" needs the argument \"location\"");
    const auto* location = dynamic_cast<const LocationModel*>(arguments->GetEntity("location"));
    if (!location) throw engine::NullReferenceError("\"character_state\" needs a location under \"location\"");
    for (const auto& character : *location->Get<Characters>("characters")) {
        if (character->AvatarId() != _avatarId) continue;
        const auto* state = character->States()->Values().Find(_state);
        // Returning here makes the first match decide, even if a later character of the same kind
        // has the state active. Find gives a pointer to the stored pointer, so both are tested
        // before use.
        return state && *state && (*state)->Activated();
    }
    // Having no such character is an error, unlike lacking the state, which is merely false.
    throw engine::NullReferenceError("the location has no character of the kind \"" + _avatarId + "\"");
}

LastHitAvatarRequirement::LastHitAvatarRequirement(const RawNodePtr& node)
    : Requirement(node), _avatar(GetString(node, "avatar", "")) {}

bool LastHitAvatarRequirement::Check(const IEntity* entity, const IArguments*) const {
    if (!entity) return false;
    // Only the class matters here, so the cast result is dropped and the character is read through
    // the entity itself.
    if (!dynamic_cast<const IRuleProfile*>(entity))
        throw engine::NullReferenceError("\"last_hit_avatar\" needs the player profile");
    const auto character = entity->Get<CharacterModel>("character");
    if (!character) throw engine::NullReferenceError("\"last_hit_avatar\" needs the profile's battle character");
    return character->LastAvatarId() == _avatar;
}

}  // namespace game
