/*
 * Reads one stat of a character as an amount, for entities that are a CharacterModel.
 */
#include "game/rules/amounts/character_amounts.h"

#include "engine/base/errors.h"
#include "game/characters/character_model.h"

namespace game {

CharacterStatAmount::CharacterStatAmount(const RawNodePtr& node) : Amount(node), _stat(GetString(node, "stat", "")) {}

double CharacterStatAmount::Generate(const IEntity* entity, const IArguments*) const {
    const auto* character = dynamic_cast<const CharacterModel*>(entity);
    // The cast gives null for a null entity as well as for another class, so both end here.
    if (!character) throw engine::InvalidCastError("\"character_stat\" needs a character");
    return (*character->Stats())[_stat].Amount();
}

}  // namespace game
