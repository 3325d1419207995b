#pragma once

#include <memory>
#include <vector>

namespace game {

class CharacterModel;
class Characters;

// The location as an area swing sees it: the characters it may catch, in collection order.
class IAttackLocation {
public:
    virtual ~IAttackLocation() = default;
    virtual std::vector<std::shared_ptr<CharacterModel>> LocationCharacters() const = 0;
};

// The location's character collection as the attacks reach it; the collection outlives the battle's
// actions.
class CharactersAttackLocation final : public IAttackLocation {
public:
    explicit CharactersAttackLocation(const Characters& characters) : _characters(characters) {}
    std::vector<std::shared_ptr<CharacterModel>> LocationCharacters() const override;

private:
    const Characters& _characters;
};

}  // namespace game
