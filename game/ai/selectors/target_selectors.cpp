/*
 * Decides which character a behaviour acts on, and builds the selectors that do so from content
 * nodes. A raw node becomes a description, and that description's type string then finds the
 * selector class in the factory. The enemy selectors scan the location's characters followed by
 * the player's own, while the others take the owner or the player's character directly. The pick
 * stays in the selector as a raw pointer between updates, so a kept pick is compared with the
 * characters now present before it is read.
 */
#include "game/ai/selectors/target_selectors.h"

#include <algorithm>
#include <functional>

#include "engine/base/math.h"
#include "game/ai/bot_world.h"
#include "game/core/factory_builder.h"
#include "game/core/factory_manager.h"

namespace game {
namespace {

// The location's characters in collection order, then the player's.
void ForEachCandidate(Player& player, LocationModel& location, const std::function<void(CharacterModel&)>& visit) {
    auto& world = IBotWorld::Instance();
    world.ForEachCharacter(location, [&](const std::string&, CharacterModel& character) { visit(character); });
    if (auto* playerCharacter = world.PlayerCharacter(player)) visit(*playerCharacter);
}

// A remembered character may have left the battle since; only one still in it is kept.
bool StillInBattle(Player& player, LocationModel& location, const CharacterModel* character) {
    bool found = false;
    // Compares addresses only, so a pointer to a character that no longer exists is not read here.
    ForEachCandidate(player, location, [&](CharacterModel& c) { found = found || &c == character; });
    return found;
}

// Ties go to the candidate met first.
CharacterModel* NearestEnemy(Player& player, LocationModel& location, const CharacterModel& owner,
                             const std::vector<std::string>& avatarIds, bool allAvatars) {
    auto& world = IBotWorld::Instance();
    const auto origin = world.Position(owner);
    CharacterModel* best = nullptr;
    float bestDistance = 0;
    ForEachCandidate(player, location, [&](CharacterModel& candidate) {
        if (&candidate == &owner) return;
        // With an empty id list and allAvatars false nobody passes this test, and the search
        // returns null.
        if (!allAvatars &&
            std::find(avatarIds.begin(), avatarIds.end(), world.AvatarId(candidate)) == avatarIds.end())
            return;
        if (!IsAlive(candidate)) return;
        const auto offset = world.Position(candidate) - origin;
        // The squared distance is enough for comparing: offsets (3, 0, 4) and (0, 0, 6) give 25
        // and 36, so the first is nearer without a square root.
        const float distance = glm::dot(offset, offset);
        // The null test comes first because bestDistance starts at 0, which no squared distance
        // could undercut.
        if (!best || distance < bestDistance) {
            best = &candidate;
            bestDistance = distance;
        }
    });
    return best;
}

}  // namespace

std::shared_ptr<ITargetSelectorDescription> BuildTargetSelectorDescription(const RawNodePtr& node) {
    return BuildTyped<ITargetSelectorDescription>(node);
}

std::shared_ptr<ITargetSelector> BuildTargetSelector(
    const std::shared_ptr<const ITargetSelectorDescription>& description) {
    return FactoryManager::Factory().Build<ITargetSelector>(description->Type(), description);
}

void CheckTargetSelector(const std::shared_ptr<const ITargetSelectorDescription>& description) {
    FactoryManager::Factory().Check<ITargetSelector>(description->Type(), description);
}

EnemyTargetSelectorDescription::EnemyTargetSelectorDescription(const RawNodePtr& node)
    : TargetSelectorDescription(node), _avatarIds(GetStringList(node, "avatars_detect")) {}

ClosestEnemyTargetSelectorDescription::ClosestEnemyTargetSelectorDescription(const RawNodePtr& node)
    : EnemyTargetSelectorDescription(node), _allAvatars(GetBool(node, "all_avatars", false)) {}

void CharacterTargetSelector::Update(Player&, LocationModel&, CharacterModel& character) { _target = &character; }

void PlayerCharacterTargetSelector::Update(Player& player, LocationModel&, CharacterModel&) {
    _target = IBotWorld::Instance().PlayerCharacter(player);
}

void PlayerTargetSelector::Update(Player& player, LocationModel&, CharacterModel&) {
    // The tests below stop at the first that holds, so IsAlive reads the kept pointer only when it
    // equals the current player character.
    auto* playerCharacter = IBotWorld::Instance().PlayerCharacter(player);
    // A battle's player character is new in every battle: an older one is not kept.
    if (!_target || _target != playerCharacter || !IsAlive(*_target)) _target = playerCharacter;
}

void EnemyTargetSelector::Update(Player& player, LocationModel& location, CharacterModel& character) {
    // The order matters: membership is settled by address before IsAlive reads through the
    // pointer. A valid target is kept even when another enemy has come nearer.
    if (_target && StillInBattle(player, location, _target) && IsAlive(*_target)) return;
    _target = NearestEnemy(player, location, character, Description().AvatarIds(), false);
}

void ClosestEnemyTargetSelector::Update(Player& player, LocationModel& location, CharacterModel& character) {
    // The previous pick is not consulted, so the target may change between updates and becomes
    // null once no candidate qualifies.
    _target = NearestEnemy(player, location, character, Description().AvatarIds(), Description().AllAvatars());
}

// A name added here needs its partner in RegisterTargetSelectors, because BuildTargetSelector
// looks the selector up by the description's type.
void RegisterTargetSelectorDescriptions(FactoryBuilder& factory) {
    factory.AddVariant<ITargetSelectorDescription, PlayerTargetSelectorDescription>("player");
    factory.AddVariant<ITargetSelectorDescription, EnemyTargetSelectorDescription>("enemy");
    factory.AddVariant<ITargetSelectorDescription, PlayerCharacterTargetSelectorDescription>("player_character");
    factory.AddVariant<ITargetSelectorDescription, CharacterTargetSelectorDescription>("character");
    factory.AddVariant<ITargetSelectorDescription, ClosestEnemyTargetSelectorDescription>("closest_enemy");
}

void RegisterTargetSelectors(FactoryBuilder& factory) {
    factory.AddVariant<ITargetSelector, PlayerTargetSelector>("player");
    factory.AddVariant<ITargetSelector, EnemyTargetSelector>("enemy");
    factory.AddVariant<ITargetSelector, PlayerCharacterTargetSelector>("player_character");
    factory.AddVariant<ITargetSelector, CharacterTargetSelector>("character");
    factory.AddVariant<ITargetSelector, ClosestEnemyTargetSelector>("closest_enemy");
}

}  // namespace game
