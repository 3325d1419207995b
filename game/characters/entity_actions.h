#pragma once

#include <cstddef>
#include <deque>
#include <memory>

#include "engine/base/event.h"
#include "game/characters/entity_action.h"

namespace game {

// A character's action queue: the head is what the character does now; an empty queue falls back
// to the default action, which the queue never holds itself.
class EntityActions {
public:
    explicit EntityActions(std::shared_ptr<IEntityAction> defaultAction);
    ~EntityActions();
    EntityActions(const EntityActions&) = delete;
    EntityActions& operator=(const EntityActions&) = delete;

    // (queue, current action).
    engine::Event<EntityActions&, IEntityAction&>& Changed() { return _changed; }

    // Raises Changed only when the action becomes the head.
    void Add(std::shared_ptr<IEntityAction> action);
    // The head, or the default action when the queue is empty; never null.
    const std::shared_ptr<IEntityAction>& Peek() const;
    // Drops every queued action, head first, without completing any; raises Changed once.
    void Clear();

    bool IsEmpty() const { return _actions.empty(); }
    std::size_t Count() const { return _actions.size(); }
    const std::shared_ptr<IEntityAction>& At(std::size_t index) const { return _actions.at(index).action; }
    const std::shared_ptr<IEntityAction>& DefaultAction() const { return _default; }

private:
    struct Entry {
        std::shared_ptr<IEntityAction> action;
        engine::Connection canceled;
    };

    void Attach();
    void Detach();
    void Pop();
    void OnCanceled(IEntityAction& action);

    engine::Event<EntityActions&, IEntityAction&> _changed;
    std::deque<Entry> _actions;
    std::shared_ptr<IEntityAction> _default;
    engine::Connection _headCompleted;
};

}  // namespace game
