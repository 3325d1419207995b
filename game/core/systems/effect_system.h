#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <vector>

#include "game/characters/effects.h"
#include "game/core/system.h"

namespace game {

// What the effect system needs of a character: Effects(), a pointer-like to its effect list,
// whose EffectsData() is the live ordered list of running effects (shared pointers to IEffect)
// and whose Remove(effect) stops an effect and takes it out.
template <class C>
concept EffectSystemCharacter = requires(C& character, const std::shared_ptr<IEffect>& effect) {
    { character.Effects()->EffectsData()[std::size_t{0}] } -> std::convertible_to<std::shared_ptr<IEffect>>;
    { character.Effects()->EffectsData().size() } -> std::convertible_to<std::size_t>;
    character.Effects()->Remove(effect);
};

// "effect": once a second, every running effect of each registered character advances by 1 s;
// those that are over are removed after all of the character's effects have advanced.
template <EffectSystemCharacter Character>
class EffectSystem : public RateSystem<Character> {
public:
    static constexpr const char* SystemId = "effect";
    static constexpr float Rate = 1.0f;

    EffectSystem() : RateSystem<Character>(SystemId, Rate) {}

protected:
    void UpdateItem(Character& character, double deltaTime) override {
        auto&& effects = *character.Effects();
        // Kept between steps to spare an allocation; emptied at the start as well, so an
        // earlier step that threw never leaves another character's effects in it.
        _finished.clear();
        try {
            const auto& running = effects.EffectsData();
            for (std::size_t i = 0; i < running.size(); ++i) {
                // Held through its step: a reward paid by the step may change the list.
                std::shared_ptr<IEffect> effect = running[i];
                effect->Update(deltaTime);
                if (effect->IsOver()) _finished.push_back(std::move(effect));
            }
        } catch (...) {
            RemoveFinished(effects);
            throw;
        }
        RemoveFinished(effects);
    }

private:
    template <class E>
    void RemoveFinished(E& effects) {
        for (const auto& effect : _finished) effects.Remove(effect);
        _finished.clear();
    }

    std::vector<std::shared_ptr<IEffect>> _finished;
};

}  // namespace game
