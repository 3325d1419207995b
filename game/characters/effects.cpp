/*
 * Runs timed effects that pay rewards on an entity, and keeps the list of those in progress.
 * Adding an effect starts it and pays its attach reward; Update then pays the ticks that have come
 * due, and removal stops it and pays the detach reward. Update does not take a finished effect out
 * of the list: IsOver reports the end, and the caller has to remove it. Restored effects skip the
 * start, so the attach reward is not paid again.
 */
#include "game/characters/effects.h"

#include <algorithm>

#include "game/core/factory_builder.h"
#include "game/core/factory_manager.h"
#include "game/rules/arguments.h"

namespace game {
namespace {

template <FactoryFamily T>
std::shared_ptr<T> BuildRequired(const RawNodePtr& node, std::string_view key) {
    return BuildTyped<T>(GetNode(node, key));
}

}  // namespace

// With "ticks" absent the count is 0, so a new effect is over at once and Update pays nothing.
TickEffectDescription::TickEffectDescription(std::string id, const RawNodePtr& node)
    : EffectDescription(std::move(id), node),
      _reward(BuildRequired<IReward>(node, "reward")),
      _ticks(GetInt(node, "ticks", 0)),
      _time(GetFloat(node, "time", 0.0f)),
      _attachReward(BuildRequired<IReward>(node, "attach_reward")),
      _detachReward(BuildRequired<IReward>(node, "detach_reward")),
      _calculateAmountReward(BuildRequired<IReward>(node, "calculate_amount_reward")),
      _forceCompleteRequirement(BuildRequired<IRequirement>(node, "force_complete_requirement")) {}

TickEffect::TickEffect(IEntity* entity, const std::shared_ptr<const IEffectDescription>& description,
                       const RawNodePtr& init)
    : Effect(entity, description, init) {
    // A null node is read as an empty one, which starts the effect with no time elapsed and no
    // ticks paid.
    const auto node = init ? init : RawNode::Make();
    _elapsedTime = GetDouble(node, "elapsed_time", 0.0);
    Ticks = GetInt(node, "ticks", 0);
}

bool TickEffect::IsOver() const {
    // Checked first, so the requirement is not evaluated once the ticks are used up.
    if (Ticks == TypedDescription()->Ticks()) return true;
    return TypedDescription()->ForceCompleteRequirement()->Check(Entity(), nullptr);
}

void TickEffect::Start() { TypedDescription()->AttachReward()->Award(Entity(), nullptr); }

void TickEffect::Update(double deltaTime) {
    _elapsedTime += deltaTime;
    const auto& description = *TypedDescription();
    // With time 2, 5 ticks and 1.5 elapsed, a step of 5 makes 6.5: three ticks are paid and 0.5
    // carries over. The count check is what ends the loop when the time is 0.
    while (_elapsedTime >= description.Time() && Ticks < description.Ticks()) {
        Tick();
        _elapsedTime -= description.Time();
        // Raised after the reward, so code run by Tick still sees the number of ticks paid before
        // it.
        ++Ticks;
    }
}

void TickEffect::Stop() {
    Arguments arguments;
    // Stopping after 3 of 5 ticks passes 2; a full run passes 0.
    arguments.AddDouble("tick_left", static_cast<double>(TypedDescription()->Ticks() - Ticks));
    TypedDescription()->DetachReward()->Award(Entity(), &arguments);
}

// Writes the same two keys that the constructor reads, so a restored effect resumes partway
// through its interval.
RawNodePtr TickEffect::Serialize() const {
    auto node = RawNode::Make();
    node->Set("elapsed_time", _elapsedTime);
    node->Set("ticks", Ticks);
    return node;
}

void TickEffect::Tick() { TypedDescription()->Reward()->Award(Entity(), nullptr); }

Effects::Effects(IEntity* owner, const Descriptions<IEffectDescription>& table, const RawNodePtr& init) {
    if (!init) return;
    for (const auto& entry : GetNodeList(init, "effects")) {
        const auto id = GetString(entry, "id", "");
        const auto& description = table.At(id);
        if (!description) throw engine::NullReferenceError("the effect \"" + id + "\" has no description");
        _effects.push_back(FactoryManager::Factory().Build<IEffect>(description->Type(), owner, description,
                                                                    GetNode(entry, "effect")));
    }
}

void Effects::Add(const std::shared_ptr<IEffect>& effect) {
    if (!effect) throw engine::ArgumentNullError("effect");
    _effects.push_back(effect);
    // The effect is already in the list when its attach reward is paid, and Changed follows once
    // both are done.
    effect->Start();
    _changed.Raise(*this);
}

void Effects::Remove(const std::shared_ptr<IEffect>& effect) {
    if (std::find(_effects.begin(), _effects.end(), effect) == _effects.end()) return;
    // Stopped while still listed, so the detach reward runs before the effect leaves the list.
    effect->Stop();
    // Found again: the detach reward may have changed the list.
    const auto found = std::find(_effects.begin(), _effects.end(), effect);
    if (found != _effects.end()) _effects.erase(found);
    _changed.Raise(*this);
}

// Takes the front again on each turn instead of iterating, since Remove shortens the list and
// rewards may change it. An effect added meanwhile is removed too.
void Effects::Clear() {
    while (!_effects.empty()) Remove(_effects.front());
}

// Both families use the same key because Effects builds a saved effect under the type of its
// description.
void RegisterEffects(FactoryBuilder& factory) {
    factory.AddVariant<IEffectDescription, TickEffectDescription>("tick");
    factory.AddVariant<IEffect, TickEffect>("tick");
}

}  // namespace game
