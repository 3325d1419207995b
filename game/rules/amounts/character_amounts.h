#pragma once

#include <string>

#include "game/rules/amount.h"

namespace game {

// "character_stat": the amount of the character's stat "stat".
class CharacterStatAmount final : public Amount {
public:
    explicit CharacterStatAmount(const RawNodePtr& node);
    double Generate(const IEntity* entity, const IArguments* arguments) const override;

private:
    std::string _stat;
};

}  // namespace game
