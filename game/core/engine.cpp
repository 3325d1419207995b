/*
 * Keeps systems in two collections, a map for lookup by id and a list for the order of stepping,
 * which must change together. Removal is only queued, so the list never shrinks under the running
 * loop.
 */
#include "game/core/engine.h"

#include <algorithm>

#include "engine/base/errors.h"

namespace game {

void Engine::Add(std::shared_ptr<ISystem> system) {
    if (!system) throw engine::ArgumentNullError("a null system cannot be added to the engine");
    const auto& id = system->Id();
    if (_systems.contains(id)) throw engine::DuplicateKeyError("the engine already has a system \"" + id + "\"");
    _systems.emplace(id, system);
    _systemsUpdate.push_back(std::move(system));
}

void Engine::Remove(const std::shared_ptr<ISystem>& system) {
    if (system) _removedSystems.push_back(system);
}

void Engine::Update(double deltaTime) {
    // Checked once per pass: a pause set by a system takes effect from the next one.
    if (_inPause) return;
    try {
        // The size is read again on each turn, which lets the loop reach systems added meanwhile.
        for (std::size_t i = 0; i < _systemsUpdate.size(); ++i) {
            // A copy: the step may add systems and so move the list.
            const auto system = _systemsUpdate[i];
            system->Update(deltaTime);
        }
    } catch (...) {
        ApplyRemovals();
        throw;
    }
    ApplyRemovals();
}

std::shared_ptr<ISystem> Engine::Find(const std::string& id) const {
    const auto it = _systems.find(id);
    return it == _systems.end() ? nullptr : it->second;
}

void Engine::ApplyRemovals() {
    for (const auto& system : _removedSystems) {
        const auto position = std::find(_systemsUpdate.begin(), _systemsUpdate.end(), system);
        // Skips a system queued twice or never added.
        if (position == _systemsUpdate.end()) continue;
        _systemsUpdate.erase(position);
        _systems.erase(system->Id());
    }
    _removedSystems.clear();
}

}  // namespace game
