/*
 * Carries out what a location event does when it fires. Constructors turn a content node into a
 * tree of actions, building nested actions, rewards, requirements and position generators up
 * front, so a missing required part fails at construction and not at firing. Make then passes the
 * player and location down that tree, and its leaves create avatars or award rewards. Make changes
 * nothing in the tree, so one tree serves repeated firings. A failure inside either random choice
 * leaves as ClosedLocationEventError, which closes the event; elsewhere errors pass up unchanged.
 */
#include "game/location/events/location_event_actions.h"

#include <exception>
#include <numeric>
#include <utility>

#include "engine/base/random.h"
#include "game/location/location_characters.h"

namespace game {
namespace {

// Callers get a non-null pointer or an exception, so they use the result without testing it.
std::shared_ptr<ILocationCharacters> CharactersOf(IEntity* location) {
    if (!location) throw engine::ArgumentNullError("a location event action needs the location");
    auto characters = location->Get<ILocationCharacters>("characters");
    if (!characters) throw engine::NullReferenceError("the location \"" + location->Id() + "\" has no characters");
    return characters;
}

// Casts across from the entity to its party interface. The location must already be known to be
// non-null, because the error text reads its id; the spawn action calls CharactersOf first.
ILocationParties& PartiesOf(IEntity* location) {
    auto* parties = dynamic_cast<ILocationParties*>(location);
    if (!parties) throw engine::InvalidCastError("the location \"" + location->Id() + "\" keeps no parties");
    return *parties;
}

// The draw shared by "random_composite" and "weight": one roll against the running share of the
// weights; the last candidate takes what rounding leaves over, and everything when no weight counts.
template <class Weight>
std::size_t ChooseByWeight(std::size_t count, Weight weightAt) {
    // The count must be at least 1, since count - 1 would wrap around for 0; both callers throw on
    // an empty list first. With weights 1 and 3 the sum is 4 and the running shares are 0.25 and
    // 1, so a roll of 0.2 picks index 0 and a roll of 0.6 picks index 1.
    float sum = 0.0f;
    for (std::size_t i = 0; i < count; ++i) sum += weightAt(i);
    const float roll = engine::Random::Value();
    // Keeps the division below away from a zero sum.
    if (sum == 0.0f) return count - 1;
    float total = 0.0f;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        total += weightAt(i);
        if (roll <= total / sum) return i;
    }
    return count - 1;
}

// A random choice that content can leave with nothing to choose fails the same way on every tick;
// the error closes its event instead, which logs it once.
template <class F>
void MakeContained(std::string_view kind, F make) {
    try {
        make();
    } catch (const ClosedLocationEventError&) {
        // This handler has to stand before the general one: a nested random choice has already put
        // its kind in the message, and rethrowing keeps the outer kind from being added on top.
        throw;
    } catch (const std::exception& error) {
        throw ClosedLocationEventError("\"" + std::string(kind) + "\": " + error.what());
    }
}

}  // namespace

RewardLocationEventActionDescription::RewardLocationEventActionDescription(const RawNodePtr& node)
    : LocationEventActionDescription(node), _reward(BuildRequired<IReward>(node, "reward")) {}

WrappedLocationEventActionDescription::WrappedLocationEventActionDescription(const RawNodePtr& node)
    : LocationEventActionDescription(node), _action(BuildRequired<ILocationEventActionDescription>(node, "action")) {}

SpawnAvatarLocationEventActionDescription::SpawnAvatarLocationEventActionDescription(const RawNodePtr& node)
    : LocationEventActionDescription(node),
      _avatarId(GetString(node, "avatar", "")),
      _position(BuildRequired<ILocationSpawnPosition>(node, "position")),
      _rotation(GetFloat(node, "rotation", 0.0f)),
      _behaviour(GetString(node, "behaviour", "")),
      _parties(GetStringList(node, "parties")),
      _amount(GetInt(node, "amount", 1)) {
    // The reward is optional, and an empty node counts as none; _reward then stays null, which
    // Make tests.
    const auto reward = TryGetNode(node, "reward");
    if (reward && reward->Size() > 0) _reward = BuildTyped<IReward>(reward);
}

// Makes the amount of copies one after another, with a new position generated for each; an amount
// of 0 or less creates nothing. If a copy throws, those created before it remain. InitPosition
// comes last, when the character has its parties, reward and behaviour.
void SpawnAvatarLocationEventActionDescription::Make(IEntity* player, IEntity* location) const {
    for (std::int32_t i = 0; i < _amount; ++i) {
        const auto characters = CharactersOf(location);
        const auto position = _position->Generate(player, location);
        const auto character = characters->CreateAvatar(_avatarId, position, player, _rotation, "", 0);
        // PartiesOf is reached only for a non-empty list, so a location that keeps no parties can
        // still spawn avatars that join none.
        for (const auto& party : _parties) PartiesOf(location).AddToParty(party, character);
        // The reward goes to the spawned character, not to the player.
        if (_reward) _reward->Award(character.get(), nullptr);
        if (!_behaviour.empty()) character->SetBehaviour(_behaviour);
        character->InitPosition();
    }
}

CompositeLocationEventActionDescription::CompositeLocationEventActionDescription(const RawNodePtr& node)
    : LocationEventActionDescription(node) {
    for (const auto& action : GetNodeList(node, "actions"))
        _actions.push_back(BuildTyped<ILocationEventActionDescription>(action));
}

// Runs the actions in content order. An exception skips the rest without undoing the earlier ones;
// an empty list does nothing.
void CompositeLocationEventActionDescription::Make(IEntity* player, IEntity* location) const {
    for (const auto& action : _actions) action->Make(player, location);
}

PlayerRequirementLocationEventActionDescription::PlayerRequirementLocationEventActionDescription(
    const RawNodePtr& node)
    : WrappedLocationEventActionDescription(node), _requirement(BuildRequired<IRequirement>(node, "requirement")) {}

// A failed requirement returns normally, so the calling event treats the action as made: a period
// event, for instance, still counts the firing towards its maximum.
void PlayerRequirementLocationEventActionDescription::Make(IEntity* player, IEntity* location) const {
    if (_requirement->Check(player, nullptr)) Action()->Make(player, location);
}

RandomCompositeLocationEventActionDescription::RandomCompositeLocationEventActionDescription(const RawNodePtr& node)
    : LocationEventActionDescription(node) {
    // Each list entry wraps its action under "action" beside the weight, unlike "composite", whose
    // entries are the actions themselves. An entry without a weight gets 0 and adds no share to
    // the draw.
    for (const auto& entry : GetNodeList(node, "actions"))
        _actions.push_back(
            {GetFloat(entry, "weight", 0.0f), BuildRequired<ILocationEventActionDescription>(entry, "action")});
}

void RandomCompositeLocationEventActionDescription::Make(IEntity* player, IEntity* location) const {
    MakeContained("random_composite", [&] {
        if (_actions.empty()) throw engine::InvalidOperationError("\"random_composite\" has no actions");
        const auto chosen = ChooseByWeight(_actions.size(), [&](std::size_t i) { return _actions[i].weight; });
        // The chosen action runs inside the containment too, so its own failure also closes the
        // event.
        _actions[chosen].action->Make(player, location);
    });
}

// Without a "requirement" key the pointer stays null, which the draw reads as open to everyone.
WeightLocationEventActionDescription::WeightLocationEventActionDescription(const RawNodePtr& node)
    : Description("", node),
      _requirement(node && node->Contains("requirement") ? BuildRequired<IRequirement>(node, "requirement") : nullptr),
      _locationEventActionDescription(BuildRequired<ILocationEventActionDescription>(node, "action")),
      _weight(GetFloat(node, "weight", 0.0f)) {}

RandomWeightLocationEventActionDescription::RandomWeightLocationEventActionDescription(const RawNodePtr& node)
    : LocationEventActionDescription(node) {
    for (const auto& entry : GetNodeList(node, "actions"))
        _actions.push_back(std::make_shared<const WeightLocationEventActionDescription>(entry));
}

// Filters by requirement first and draws among what is left, so closed entries give up their
// share. With weights 1, 1 and 2 and the last one closed, the first two have a half each instead
// of a quarter.
void RandomWeightLocationEventActionDescription::Make(IEntity* player, IEntity* location) const {
    MakeContained("weight", [&] {
        // Borrowed pointers: _actions owns the entries and outlives this call.
        std::vector<const IWeightLocationEventActionDescription*> open;
        for (const auto& entry : _actions)
            if (!entry->Requirement() || entry->Requirement()->Check(player, nullptr)) open.push_back(entry.get());
        // Closes the event until it is restarted, even if the player would meet a requirement
        // later.
        if (open.empty()) throw engine::InvalidOperationError("\"weight\" has no action open to the player");
        const auto chosen = ChooseByWeight(open.size(), [&](std::size_t i) { return open[i]->Weight(); });
        open[chosen]->LocationEventActionDescription()->Make(player, location);
    });
}

void PlayerRewardLocationEventActionDescription::Make(IEntity* player, IEntity*) const {
    Reward()->Award(player, nullptr);
}

// Awards to the character held by the player entity, not to the player itself. Both errors are
// ordinary ones, so they pass through the event's Update unless a random choice encloses this
// action.
void PlayerCharacterRewardLocationEventActionDescription::Make(IEntity* player, IEntity*) const {
    if (!player) throw engine::ArgumentNullError("\"player_character_reward\" needs the player");
    const auto character = player->Get<IEntity>("character");
    if (!character) throw engine::NullReferenceError("\"player_character_reward\": the player has no character");
    Reward()->Award(character.get(), nullptr);
}

void LocationRewardLocationEventActionDescription::Make(IEntity*, IEntity* location) const {
    Reward()->Award(location, nullptr);
}

ProbabilityLocationEventActionDescription::ProbabilityLocationEventActionDescription(const RawNodePtr& node)
    : WrappedLocationEventActionDescription(node), _probability(GetFloat(node, "probability", 0.0f)) {}

// A roll of 0.2 passes a probability of 0.25 and a roll of 0.6 does not. A missing probability is
// read as 0, whereas for an event it defaults to 1.
void ProbabilityLocationEventActionDescription::Make(IEntity* player, IEntity* location) const {
    if (engine::Random::Value() <= _probability) Action()->Make(player, location);
}

ShuffleAvatarsLocationEventActionDescription::ShuffleAvatarsLocationEventActionDescription(const RawNodePtr& node)
    : LocationEventActionDescription(node), _avatars(GetStringList(node, "avatars")) {
    for (const auto& position : GetNodeList(node, "positions"))
        _positions.push_back(BuildTyped<ILocationSpawnPosition>(position));
}

void ShuffleAvatarsLocationEventActionDescription::Make(IEntity* player, IEntity* location) const {
    const auto n = _positions.size();
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Shuffles the indices from the back, swapping slot i - 1 with one of the first i slots. This
    // needs Range to leave out its upper bound, as index n lies outside the vector. With fewer
    // than two positions nothing is swapped.
    for (std::size_t i = n; i >= 2; --i)
        std::swap(order[i - 1], order[static_cast<std::size_t>(engine::Random::Range(0, static_cast<std::int32_t>(i)))]);
    // Guards the k % n below against division by zero. Without avatars the loop does not run, so
    // an empty position list is then accepted.
    if (!_avatars.empty() && n == 0)
        throw engine::InvalidOperationError("\"shuffle_spawn_avatars\" has avatars but no positions");
    // Avatars keep their list order; only the generators are shuffled. With order 2, 0, 1 and five
    // avatars, the generators used are 2, 0, 1, 2, 0.
    for (std::size_t k = 0; k < _avatars.size(); ++k) {
        const auto characters = CharactersOf(location);
        const auto position = _positions[order[k % n]]->Generate(player, location);
        // The action has no rotation of its own; shuffled characters face the world's forward.
        characters->CreateAvatar(_avatars[k], position, player, 0.0f, "", 0)->InitPosition();
    }
}

// The names are the "type" values that content uses, so changing one breaks nodes written with it.
void RegisterLocationEventActionDescriptions(FactoryBuilder& factory) {
    factory.AddVariant<ILocationEventActionDescription, SpawnAvatarLocationEventActionDescription>("spawn_avatar");
    factory.AddVariant<ILocationEventActionDescription, CompositeLocationEventActionDescription>("composite");
    factory.AddVariant<ILocationEventActionDescription, PlayerRequirementLocationEventActionDescription>(
        "player_requirement");
    factory.AddVariant<ILocationEventActionDescription, RandomCompositeLocationEventActionDescription>(
        "random_composite");
    factory.AddVariant<ILocationEventActionDescription, RandomWeightLocationEventActionDescription>("weight");
    factory.AddVariant<ILocationEventActionDescription, PlayerRewardLocationEventActionDescription>("player_reward");
    factory.AddVariant<ILocationEventActionDescription, PlayerCharacterRewardLocationEventActionDescription>(
        "player_character_reward");
    factory.AddVariant<ILocationEventActionDescription, LocationRewardLocationEventActionDescription>(
        "location_reward");
    factory.AddVariant<ILocationEventActionDescription, ProbabilityLocationEventActionDescription>("probability");
    factory.AddVariant<ILocationEventActionDescription, ShuffleAvatarsLocationEventActionDescription>(
        "shuffle_spawn_avatars");
}

}  // namespace game
