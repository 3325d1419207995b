#include "game/core/behaviours_check.h"

#include <algorithm>
#include <string>

#include "game/ai/behaviours.h"
#include "game/rules/rule_services.h"

namespace game {

BehavioursCheck::BehavioursCheck(const Descriptions<IBehaviourContainer>& behaviours,
                                 const Descriptions<AvatarDescription>& avatars) {
    _behaviours.reserve(behaviours.Size());
    for (const auto& entry : behaviours) {
        _positions.emplace(entry.first, _behaviours.size());
        _behaviours.push_back(&entry);
    }
    _avatars.reserve(avatars.Size());
    for (const auto& entry : avatars) _avatars.push_back(&entry);
}

void BehavioursCheck::BuildPiece(std::size_t piece) {
    if (piece < BehaviourPieces()) {
        const auto end = std::min(_behaviours.size(), (piece + 1) * BehaviourGrain);
        for (auto i = piece * BehaviourGrain; i < end; ++i) CheckBehaviourEntry(i);
        return;
    }
    const auto first = (piece - BehaviourPieces()) * AvatarGrain;
    const auto end = std::min(_avatars.size(), first + AvatarGrain);
    for (auto i = first; i < end; ++i) CheckAvatarEntry(i);
}

// An "external" description (as every bot kind's is) that names an entry checked before it would
// check that same entry again: it passed (else the load stopped there), and it could fail now
// only through a loop back to an id above it, which its own check meets and refuses.
bool BehavioursCheck::NamesChecked(const IBehaviourDescription& description, std::size_t checked) const {
    const auto* external = dynamic_cast<const ExternalBehaviourDescription*>(&description);
    if (!external) return false;
    const auto found = _positions.find(external->BehaviourId());
    return found != _positions.end() && found->second < checked;
}

void BehavioursCheck::CheckBehaviourEntry(std::size_t index) const {
    const auto& [id, container] = *_behaviours[index];
    try {
        ExternalChainGuard guard("behaviours", id);
        if (!NamesChecked(*container->Behaviour(), index)) CheckBehaviour(container->Behaviour());
    } catch (const ContentError&) {
        throw;
    } catch (const engine::Error& e) {
        throw ContentError("behaviours", id, e.what());
    }
}

// A kind is built before the behaviours its own may name; its bots are checked the same way.
void BehavioursCheck::CheckAvatarEntry(std::size_t index) const {
    const auto& [id, avatar] = *_avatars[index];
    try {
        if (!NamesChecked(*avatar->BehaviourDescription(), _behaviours.size())) CheckBehaviour(avatar->BehaviourDescription());
    } catch (const engine::Error& e) {
        throw ContentError("avatars", id, "key \"behaviour\": " + std::string(e.what()));
    }
}

}  // namespace game
