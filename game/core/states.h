#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/ordered_map.h"
#include "game/core/description.h"
#include "game/core/entity.h"
#include "game/core/state.h"

namespace game {

using StateMap = engine::OrderedMap<std::shared_ptr<IState>>;

// A character's activatable states by id.
class IStates : public virtual IModel {
public:
    virtual engine::Event<IStates&>& Changed() = 0;
    virtual const StateMap& Values() const = 0;
    virtual void Activate(const std::string& id) = 0;
    virtual void Deactivate(const std::string& id) = 0;
};

// Activating or deactivating acts only when the flag would change. Changed is raised by every
// change of a state and once more after the state was asked, whether it agreed or not.
class States : public IStates {
public:
    // For each id in order, the state is built in family IState under its description's type, from
    // the saved node's entry under the id. An id that the table lacks, or an unregistered type,
    // fails. The entity owns the states and outlives them.
    States(IEntity* entity, const Descriptions<IStateDescription>& descriptions, const std::vector<std::string>& ids,
           const RawNodePtr& initNode);
    ~States() override;
    States(const States&) = delete;
    States& operator=(const States&) = delete;

    engine::Event<IStates&>& Changed() override { return _changed; }
    const StateMap& Values() const override { return _states; }

    // KeyNotFoundError for an id that the character does not have.
    void Activate(const std::string& id) override;
    void Deactivate(const std::string& id) override;

private:
    IState& StateOf(const std::string& id) const;

    IEntity* _entity;
    StateMap _states;
    engine::Event<IStates&> _changed;
    engine::Connections _connections;
};

}  // namespace game
