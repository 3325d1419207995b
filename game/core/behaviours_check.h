#pragma once

#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/ai/behaviour_containers.h"
#include "game/characters/avatars/avatar_description.h"
#include "game/core/table_build.h"

namespace game {

// Checks that every behaviour, and every kind's, would build, so a machine or an "external"
// chain that cannot be built fails the load instead of a bot in the middle of a match. Each
// entry is checked once, without building its runtime nodes, in pieces that may run at once.
class BehavioursCheck final : public TableBuild {
public:
    BehavioursCheck(const Descriptions<IBehaviourContainer>& behaviours, const Descriptions<AvatarDescription>& avatars);

    std::size_t Pieces() const override { return BehaviourPieces() + (_avatars.size() + AvatarGrain - 1) / AvatarGrain; }
    std::size_t Entries() const override { return _behaviours.size() + _avatars.size(); }
    void BuildPiece(std::size_t piece) override;
    std::size_t Finish() override { return 0; }
    void Undo() override {}

private:
    static constexpr std::size_t BehaviourGrain = 2;
    static constexpr std::size_t AvatarGrain = 8;

    std::size_t BehaviourPieces() const { return (_behaviours.size() + BehaviourGrain - 1) / BehaviourGrain; }
    // Whether the description only names a behaviour among the first `checked` ones.
    bool NamesChecked(const IBehaviourDescription& description, std::size_t checked) const;
    void CheckBehaviourEntry(std::size_t index) const;
    void CheckAvatarEntry(std::size_t index) const;

    std::vector<const Descriptions<IBehaviourContainer>::Entry*> _behaviours;
    std::vector<const Descriptions<AvatarDescription>::Entry*> _avatars;
    std::unordered_map<std::string_view, std::size_t> _positions;
};

}  // namespace game
