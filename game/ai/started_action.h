#pragma once

#include <memory>
#include <utility>

#include "game/ai/behaviour_tree_node.h"
#include "game/characters/entity_actions.h"

namespace game {

// The rule every tree node that acts through the owner's queue follows: one action per Init, never
// started over a busy queue, then RUNNING until the node's completion test holds.
class StartedAction {
public:
    // A queue is busy while its head is anything but its default action.
    static bool IsBusy(const EntityActions& queue) { return queue.Peek() != queue.DefaultAction(); }

    // The node's Init: the next Run may start an action again.
    void Forget() { _action.reset(); }
    const std::shared_ptr<IEntityAction>& Action() const { return _action; }

    // Not started yet: FAIL over a busy queue; otherwise the action `make` builds is initialised,
    // queued and remembered, and the result is RUNNING. Started: SUCCESS once `completed` holds.
    template <class Make, class Completed>
    EBehaviourTreeNodeResult Run(EntityActions& queue, Make&& make, Completed&& completed) {
        if (!_action) {
            if (IsBusy(queue)) return EBehaviourTreeNodeResult::FAIL;
            auto action = std::forward<Make>(make)();
            action->Init();
            queue.Add(action);
            _action = std::move(action);
            return EBehaviourTreeNodeResult::RUNNING;
        }
        return std::forward<Completed>(completed)() ? EBehaviourTreeNodeResult::SUCCESS
                                                    : EBehaviourTreeNodeResult::RUNNING;
    }

    // A queue node: done when the queue is free again, its action and all queued after it ended.
    template <class Make>
    EBehaviourTreeNodeResult RunUntilQueueFree(EntityActions& queue, Make&& make) {
        return Run(queue, std::forward<Make>(make), [&queue] { return !IsBusy(queue); });
    }

private:
    std::shared_ptr<IEntityAction> _action;
};

}  // namespace game
