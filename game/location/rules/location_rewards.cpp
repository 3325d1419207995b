/*
 * Applies rewards to the characters collection of an entity: passing an inner reward on, removing
 * characters or adding a corpse. Each Award gets the collection through CharactersOf, which throws
 * if the entity or its collection is null, and changes state directly. The returned result is an
 * empty one that carries just the reward's type.
 */
#include "game/location/rules/location_rewards.h"

#include <vector>

#include "engine/base/errors.h"
#include "game/characters/characters.h"

namespace game {
namespace {

// Gives a reference without ownership, so the entity must keep its collection alive while the
// caller works on it.
Characters& CharactersOf(const IEntity* entity, std::string_view kind) {
    if (!entity) throw engine::NullReferenceError("\"" + std::string(kind) + "\" needs an entity");
    const auto characters = entity->Get<Characters>("characters");
    if (!characters) throw engine::NullReferenceError("\"" + std::string(kind) + "\": the entity's \"characters\" is null");
    return *characters;
}

}  // namespace

LocationAllCharactersReward::LocationAllCharactersReward(const RawNodePtr& node)
    : Reward(node), _reward(BuildTypedDescription<IReward>(node, "reward")) {}

RewardResultPtr LocationAllCharactersReward::Award(IEntity* entity, const IArguments* arguments) const {
    // The characters receive the same argument bag, and the inner results are dropped. An empty
    // collection awards nothing and still succeeds.
    for (const auto& character : CharactersOf(entity, "location_all_characters").Values())
        _reward->Award(character.get(), arguments);
    return std::make_shared<EmptyRewardResult>(Type());
}

LocationClearAvatarsReward::LocationClearAvatarsReward(const RawNodePtr& node)
    : Reward(node), _requirement(BuildTypedDescription<IRequirement>(node, "requirement")) {
    // The set merges kinds listed twice.
    for (auto& avatar : GetStringList(node, "avatars")) _avatars.insert(std::move(avatar));
}

RewardResultPtr LocationClearAvatarsReward::Award(IEntity* entity, const IArguments* arguments) const {
    auto& characters = CharactersOf(entity, "location_clear_avatars");
    // Keys are gathered first and removed afterwards, because removing during the loop would
    // change the collection being walked. It also means that the requirement sees each character
    // before any removal.
    std::vector<std::string> cleared;
    for (const auto& [key, character] : characters.Entries())
        if (_avatars.contains(character->AvatarId()) && _requirement->Check(character.get(), arguments))
            cleared.push_back(key);
    for (const auto& key : cleared) characters.RemoveItem(key);
    return std::make_shared<EmptyRewardResult>(Type());
}

LocationDeadAvatarReward::LocationDeadAvatarReward(const RawNodePtr& node)
    : Reward(node),
      _avatar(GetString(node, "avatar", "")),
      _xArgument(GetString(node, "x_argument", "")),
      _yArgument(GetString(node, "y_argument", "")),
      _zArgument(GetString(node, "z_argument", "")) {}

RewardResultPtr LocationDeadAvatarReward::Award(IEntity* entity, const IArguments* arguments) const {
    if (!arguments) throw engine::NullReferenceError("\"location_dead_avatar\" needs an argument bag");
    auto& characters = CharactersOf(entity, "location_dead_avatar");
    // The node supplies argument names, not coordinates; the numbers are looked up in the bag on
    // each award and narrowed to float. This happens before the corpse is created, so a failed
    // lookup adds nothing.
    const engine::Vector3 position(static_cast<float>(arguments->GetDouble(_xArgument)),
                                   static_cast<float>(arguments->GetDouble(_yArgument)),
                                   static_cast<float>(arguments->GetDouble(_zArgument)));
    characters.CreateDeadAvatar(_avatar, position, nullptr);
    return std::make_shared<EmptyRewardResult>(Type());
}

}  // namespace game
