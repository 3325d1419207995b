/*
 * Runs a character's actions one at a time from a queue. Two kinds of subscription drive it: each
 * entry listens for its own action's cancel, while completion is watched for the head alone,
 * through _headCompleted. When the head completes, Pop takes it out, moves that watch to the next
 * entry and raises Changed with the new current action. Code that replaces the head therefore has
 * to detach the old one and attach the new one.
 */
#include "game/characters/entity_actions.h"

#include <algorithm>
#include <utility>

#include "engine/base/errors.h"

namespace game {

EntityActions::EntityActions(std::shared_ptr<IEntityAction> defaultAction) : _default(std::move(defaultAction)) {
    if (!_default) throw engine::NullReferenceError("an action queue needs a default action");
}

EntityActions::~EntityActions() {
    // The handlers capture this and the actions are shared, so an action that outlives the queue
    // must not keep a handler into it.
    Detach();
    for (auto& entry : _actions) entry.canceled.Disconnect();
}

void EntityActions::Add(std::shared_ptr<IEntityAction> action) {
    if (!action) throw engine::NullReferenceError("a queued action is null");
    auto* raw = action.get();
    // A cancelled action behind the head leaves the queue, so it does not run and finish again.
    auto canceled = raw->OnCanceled().Subscribe([this](IEntityAction& a) { OnCanceled(a); });
    _actions.push_back(Entry{std::move(action), std::move(canceled)});
    if (_actions.size() == 1) {
        Attach();
        _changed.Raise(*this, *Peek());
    }
}

const std::shared_ptr<IEntityAction>& EntityActions::Peek() const {
    return _actions.empty() ? _default : _actions.front().action;
}

void EntityActions::Clear() {
    Detach();
    // Taken out first: an action's Clear may reach back into the queue.
    auto dropped = std::move(_actions);
    _actions.clear();
    for (auto& entry : dropped) {
        entry.canceled.Disconnect();
        entry.action->Clear();
    }
    _changed.Raise(*this, *_default);
}

void EntityActions::Attach() {
    if (_actions.empty()) return;
    _headCompleted = _actions.front().action->SubscribeCompleted([this](IEntityAction&) { Pop(); });
}

void EntityActions::Detach() { _headCompleted.Disconnect(); }

void EntityActions::Pop() {
    if (_actions.empty()) return;
    // The entry is moved out to keep the action alive while it finishes. The next head is already
    // in front and watched when the action's own Pop and the Changed handlers run.
    auto head = std::move(_actions.front());
    Detach();
    _actions.pop_front();
    head.canceled.Disconnect();
    Attach();
    head.action->Pop();
    _changed.Raise(*this, *Peek());
}

void EntityActions::OnCanceled(IEntityAction& action) {
    // The head's cancel goes on to its completion, which pops it.
    if (_actions.empty() || _actions.front().action.get() == &action) return;
    const auto it = std::find_if(_actions.begin(), _actions.end(),
                                 [&](const Entry& e) { return e.action.get() == &action; });
    if (it == _actions.end()) return;
    it->canceled.Disconnect();
    _actions.erase(it);
}

}  // namespace game
