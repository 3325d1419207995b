#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/event.h"

namespace game {

class IEntityAction;
class CharacterModel;

// The argument of every action event: the action that raised it.
using EntityActionHandler = std::function<void(IEntityAction&)>;

// One thing a character does: the head of its action queue, stepped by the "action" system.
// Shared so that an action can keep itself alive while the queue drops it during its own events.
class IEntityAction : public std::enable_shared_from_this<IEntityAction> {
public:
    virtual ~IEntityAction() = default;

    // The action finished (a cancel counts as finishing).
    virtual engine::Connection SubscribeCompleted(EntityActionHandler handler) = 0;
    // Dropped out of its queue without finishing.
    virtual engine::Event<IEntityAction&>& Cleared() = 0;
    // Left its queue after finishing.
    virtual engine::Event<IEntityAction&>& Poped() = 0;
    virtual engine::Event<IEntityAction&>& OnCanceled() = 0;

    // The key that picks the action's view.
    virtual const std::string& Type() const = 0;
    // Controls must not replace this action.
    virtual bool Unbroken() const = 0;
    // Action buttons must not start a new action while this one runs.
    virtual bool BlockUi() const = 0;
    // The action has no view.
    virtual bool ModelAction() const = 0;

    // Called once by the action's creator, before it is queued.
    virtual void Init() = 0;
    // One simulation step of game time while the action is current.
    virtual void Update(double deltaTime) = 0;
    virtual void Pop() = 0;
    // Drops the action without finishing it.
    virtual void Clear() = 0;
    // Ends the action early, as a completion.
    virtual void Cancel() = 0;
};

// The walking actions that can be held and let go again.
class IPauseAction {
public:
    virtual ~IPauseAction() = default;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
};

// What every action kind shares: its events, its flags and its character.
class EntityAction : public virtual IEntityAction {
public:
    EntityAction(std::string type, CharacterModel& character) : _type(std::move(type)), _character(&character) {}

    engine::Connection SubscribeCompleted(EntityActionHandler handler) override {
        auto connection = _completed.Subscribe(std::move(handler));
        // Kept so that Clear can drop every subscriber at once.
        _completedDelegates.push_back(connection);
        return connection;
    }
    engine::Event<IEntityAction&>& Cleared() override { return _cleared; }
    engine::Event<IEntityAction&>& Poped() override { return _poped; }
    engine::Event<IEntityAction&>& OnCanceled() override { return _onCanceled; }

    const std::string& Type() const override { return _type; }
    bool Unbroken() const override { return _unbroken; }
    bool BlockUi() const override { return _blockUi; }
    bool ModelAction() const override { return _modelAction; }

    void Cancel() override {
        const auto self = weak_from_this().lock();
        OnCancel();
        CallCanceled();
        CallCompleted();
    }
    void Clear() override {
        OnClear();
        for (auto& c : _completedDelegates) c.Disconnect();
        _completedDelegates.clear();
        CallCleared();
    }
    void Pop() override { CallPoped(); }

    CharacterModel& Character() const { return *_character; }

protected:
    virtual void OnClear() {}
    virtual void OnCancel() {}
    virtual void CallCompleted() {
        // The queue pops the action while Completed runs; OnComplete still needs it.
        const auto self = weak_from_this().lock();
        _completed.Raise(*this);
        OnComplete();
    }
    virtual void OnComplete() {}

    void CallCleared() { _cleared.Raise(*this); }
    void CallCanceled() { _onCanceled.Raise(*this); }
    void CallPoped() { _poped.Raise(*this); }

    bool _unbroken = false;
    bool _blockUi = false;
    bool _modelAction = false;

private:
    engine::Event<IEntityAction&> _completed;
    engine::Event<IEntityAction&> _cleared;
    engine::Event<IEntityAction&> _poped;
    engine::Event<IEntityAction&> _onCanceled;
    std::string _type;
    CharacterModel* _character;
    std::vector<engine::Connection> _completedDelegates;
};

}  // namespace game
