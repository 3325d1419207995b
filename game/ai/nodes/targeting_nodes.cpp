/*
 * Chooses, copies and clears a bot's target and records its chases. A target is written through
 * the IBotWorld singleton in one of two forms, the player or a character key, and the
 * party-sharing and stop-chasing nodes read it back, so they act on whatever an earlier node left
 * there. The start and stop nodes share the chasing flag. Only the two detecting nodes can return
 * FAIL, and when they do the owner's previous target stays untouched. Settings come from the
 * descriptions, which are parsed once in their constructors.
 */
#include "game/ai/nodes/targeting_nodes.h"

#include <vector>

#include "game/ai/bot_world.h"
#include "game/characters/character_model.h"

namespace game {
namespace {

// Skips the square root, so results compare only with other squared values: an offset of (3, 0, 4)
// gives 25, not 5.
float SquaredDistance(engine::Vector3 a, engine::Vector3 b) {
    const auto d = a - b;
    return glm::dot(d, d);
}

}  // namespace

DetectTargetTreeNodeDescription::DetectTargetTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node),
      _argumentGenerator(BuildTyped<IArgumentGenerator>(GetNodeRef(node, "detect_requirement_argument_generator"))),
      _detectRequirement(BuildTyped<IRequirement>(GetNodeRef(node, "detect_requirement"))),
      _inclusive(GetBool(node, "inclusive", false)),
      _allAlive(GetBool(node, "all_alive", false)) {
    // The set drops repeated ids and gives Run a direct membership test.
    for (auto& avatar : GetStringList(node, "avatars")) _avatars.insert(std::move(avatar));
}

DetectPlayerRadiusTreeNodeDescription::DetectPlayerRadiusTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node),
      _sqrRadius(GetFloat(node, "sqr_radius", 0.0f)),
      _detectRequirement(BuildTyped<IRequirement>(GetNodeRef(node, "detect_requirement"))) {}

AddToPartyTreeNodeDescription::AddToPartyTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node), _party(GetString(node, "party", "")) {}

FirstContactTreeNodeDescription::FirstContactTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node), _enable(GetBool(node, "enable", false)) {}

// Works in two passes: gather everyone within reach, then keep the nearest one that passes the
// filters. The arguments are generated once from the owner, so every candidate is judged against
// the same values.
EBehaviourTreeNodeResult DetectTargetTreeNode::Run(Player& player, LocationModel& location, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    const auto& d = Description();
    const auto arguments = d.ArgumentGenerator().Generate(&owner);
    // An optional early cut by position. When it is null nobody is dropped here, and the full
    // requirement is still checked for each remaining candidate.
    const auto reach = d.DetectRequirement().Reach(arguments.get());
    // (key, character); the player's own character has no key. Those out of reach are left out.
    static const std::string NoKey;
    // Holds pointers to the keys, not copies, which is why the player's empty key is a static that
    // outlives the gathering.
    std::vector<std::pair<const std::string*, CharacterModel*>> candidates;
    const auto gather = [&](const std::string& index, CharacterModel& character) {
        if (reach && reach->Excludes(character.Position())) return;
        candidates.emplace_back(&index, &character);
    };
    world.ForEachCharacter(location, gather);
    auto* hero = world.PlayerCharacter(player);
    if (hero) gather(NoKey, *hero);

    const auto from = world.Position(owner);
    const std::pair<const std::string*, CharacterModel*>* best = nullptr;
    float bestDistance = 0;
    for (const auto& entry : candidates) {
        auto* candidate = entry.second;
        if (candidate == &owner) continue;
        const bool listed = d.Avatars().contains(world.AvatarId(*candidate));
        // With "inclusive" true only listed avatars pass; with it false the list names those to
        // skip, so an empty list lets everyone through. "all_alive" switches the avatar filter off
        // altogether; it tests nothing about health.
        if (listed != d.Inclusive() && !d.AllAlive()) continue;
        if (!d.DetectRequirement().Check(candidate, arguments.get())) continue;
        const float distance = SquaredDistance(world.Position(*candidate), from);
        // Squared distances 9, 4, 4 in that order select the second entry, because the strict
        // comparison ignores the third. The null test lets the first candidate in at any distance.
        if (!best || distance < bestDistance) {
            best = &entry;
            bestDistance = distance;
        }
    }
    if (!best) return EBehaviourTreeNodeResult::FAIL;
    // The player is recognised by pointer, since its key is empty. With no player character hero
    // is null and cannot match, as entries are addresses of real characters.
    if (best->second == hero)
        world.SetPlayerTarget(owner);
    else
        world.SetTarget(owner, *best->first);
    return EBehaviourTreeNodeResult::SUCCESS;
}

DetectPlayerRadiusTreeNode::DetectPlayerRadiusTreeNode(std::shared_ptr<const IBehaviourTreeNodeDescription> description)
    : StatelessTreeNode(std::move(description)), _arguments(std::make_shared<Arguments>()) {}

EBehaviourTreeNodeResult DetectPlayerRadiusTreeNode::Run(Player& player, LocationModel&, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    auto* hero = world.PlayerCharacter(player);
    if (!hero || !IsAlive(*hero)) return EBehaviourTreeNodeResult::FAIL;
    const auto position = world.Position(owner);
    // The boundary counts as inside: with "sqr_radius" 25 a player at offset (3, 0, 4) passes. At
    // the default of 0 only a player at the owner's exact position does.
    if (SquaredDistance(world.Position(*hero), position) > Description().SqrRadius())
        return EBehaviourTreeNodeResult::FAIL;
    // All four values are overwritten before the check, because the argument object is kept
    // between runs and would otherwise describe the owner's earlier place.
    _arguments->Set("x", RawValue(double(position.x)));
    _arguments->Set("y", RawValue(double(position.y)));
    _arguments->Set("z", RawValue(double(position.z)));
    _arguments->Set("rotation", RawValue(double(world.Rotation(owner).y)));
    if (!Description().DetectRequirement().Check(hero, _arguments.get())) return EBehaviourTreeNodeResult::FAIL;
    world.SetPlayerTarget(owner);
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult SetTargetPlayerTreeNode::Run(Player&, LocationModel&, CharacterModel& owner) {
    IBotWorld::Instance().SetPlayerTarget(owner);
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult SetLastTargetTreeNode::Run(Player&, LocationModel&, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    const auto attacker = world.LastAttacker(owner);
    if (attacker.player)
        world.SetPlayerTarget(owner);
    else
        world.SetTarget(owner, attacker.index);
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult ClearTargetBehaviourTreeNode::Run(Player&, LocationModel&, CharacterModel& owner) {
    IBotWorld::Instance().ClearTarget(owner);
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult SharePartyTargetTreeNode::Run(Player&, LocationModel& location, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    const bool targetPlayer = world.TargetPlayer(owner);
    // Taken as a copy, so the key stays the same while the loop sets targets on other characters.
    const std::string index = world.TargetIndex(owner);
    for (const auto& party : owner.Parties())
        for (auto* member : world.PartyMembers(location, party)) {
            if (member == &owner) continue;
            if (targetPlayer)
                world.SetPlayerTarget(*member);
            else
                world.SetTarget(*member, index);
        }
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult AddToPartyTreeNode::Run(Player&, LocationModel& location, CharacterModel& owner) {
    IBotWorld::Instance().AddToParty(location, Description().Party(), owner);
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult StartChasingTreeNode::Run(Player&, LocationModel&, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    // Only the first run of a chase stores the time: runs at 100 and 105 leave the start at 100
    // until the flag is lowered by the stop node.
    if (!world.ChasingProceess(owner)) {
        world.SetStartChasing(owner, world.Now());
        world.SetChasingProceess(owner, true);
    }
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult StopChasingTreeNode::Run(Player&, LocationModel&, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    world.SetChasingProceess(owner, false);
    // The target is read here but not cleared, so it remains set after the chase ends. An empty
    // key without the player flag gets no stamp; a key stamped before is overwritten with the new
    // time.
    const auto& index = world.TargetIndex(owner);
    if (world.TargetPlayer(owner))
        owner.PlayerImpassiveTs = world.Now();
    else if (!index.empty())
        owner.ImpassiveTargets[index] = world.Now();
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult FirstContactTreeNode::Run(Player&, LocationModel&, CharacterModel& owner) {
    owner.FirstContact = Description().Enable();
    return EBehaviourTreeNodeResult::SUCCESS;
}

}  // namespace game
