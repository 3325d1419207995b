/*
 * Builds a character's states from their descriptions, keeps them by id and forwards each state's
 * Changed as its own.
 */
#include "game/core/states.h"

#include "engine/base/errors.h"
#include "game/core/factory_manager.h"

namespace game {

States::States(IEntity* entity, const Descriptions<IStateDescription>& descriptions,
               const std::vector<std::string>& ids, const RawNodePtr& initNode)
    : _entity(entity) {
    for (const auto& id : ids) {
        const auto& description = descriptions.At(id);
        if (!description) throw engine::NullReferenceError("the state description \"" + id + "\" is null");
        // The saved flag is restored inside the constructor, before the subscription below, so
        // loading an active state raises nothing here. A null node starts the state inactive.
        auto state = FactoryManager::Factory().Build<IState>(description->Type(), _entity, description,
                                                             TryGetNode(initNode, id));
        _connections += state->Changed().Subscribe([this](IState&) { _changed.Raise(*this); });
        _states.Set(id, std::move(state));
    }
}

// The handlers capture this, and a state held elsewhere through its shared_ptr may outlive this
// object.
States::~States() { _connections.DisconnectAll(); }

void States::Activate(const std::string& id) {
    auto& state = StateOf(id);
    // State::Activate doesn't test the flag and would run OnActivate again.
    if (state.Activated()) return;
    state.Activate(_entity);
    _changed.Raise(*this);
}

void States::Deactivate(const std::string& id) {
    auto& state = StateOf(id);
    if (!state.Activated()) return;
    state.Deactivate(_entity);
    _changed.Raise(*this);
}

IState& States::StateOf(const std::string& id) const {
    const auto* state = _states.Find(id);
    if (!state) throw engine::KeyNotFoundError("the character has no state \"" + id + "\"");
    return **state;
}

}  // namespace game
