#pragma once

#include <memory>
#include <string>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "game/characters/entity_action.h"

namespace game {

class IEntity;
class UnlockModel;

// The default action: stands still, never finishes.
class IdleAction : public EntityAction {
public:
    explicit IdleAction(CharacterModel& character) : EntityAction("idle", character) {}
    void Init() override {}
    void Update(double deltaTime) override;
};

// Waits a fixed time; controls cannot replace it.
class DelayAction : public EntityAction {
public:
    DelayAction(CharacterModel& character, float delay, bool stopMove, bool blockUi);
    void Init() override {}
    void Update(double deltaTime) override;

private:
    double _timer = 0;
    float _delay;
    bool _stopMove;
};

// Runs Start on its first step, Tick on every step and Stop once more than its duration has passed.
class ContinuousAction : public EntityAction {
public:
    ContinuousAction(std::string type, CharacterModel& character, float duration)
        : EntityAction(std::move(type), character), _duration(duration) {}
    void Update(double deltaTime) override;

    float Duration() const { return _duration; }
    double Elapsed() const { return _elapsedTime; }

protected:
    virtual void Start(CharacterModel& character) = 0;
    virtual void Tick(CharacterModel& character, double deltaTime) = 0;
    virtual void Stop(CharacterModel& character) = 0;

private:
    float _duration;
    double _elapsedTime = 0;
};

// A timed step in one direction. The model only announces the steps; the view moves the body.
class MoveAction : public ContinuousAction {
public:
    MoveAction(CharacterModel& character, engine::Vector3 direction, float angle, float normalizedSpeed, float duration)
        : ContinuousAction("move", character, duration),
          Direction(direction),
          Angle(angle),
          NormalizedSpeed(normalizedSpeed) {}
    void Init() override {}

    // The step's dt.
    engine::Event<double>& OnTick() { return _onTick; }
    // NormalizedSpeed times the character's "move_speed" and "move_speed_modifier" stats.
    float GetSpeed(const CharacterModel& character) const;

    const engine::Vector3 Direction;
    const float Angle;
    const float NormalizedSpeed;

protected:
    void Start(CharacterModel&) override {}
    void Tick(CharacterModel&, double deltaTime) override { _onTick.Raise(deltaTime); }
    void Stop(CharacterModel&) override {}

private:
    engine::Event<double> _onTick;
};

// The player opening a container: always waits the whole unlock time.
class UnlockLootObjectAction : public EntityAction {
public:
    UnlockLootObjectAction(CharacterModel& character, std::shared_ptr<IEntity> lootEntity,
                           std::shared_ptr<UnlockModel> unlockModel);
    void Init() override;
    void Update(double deltaTime) override;
    const std::shared_ptr<UnlockModel>& GetUnlockModel() const { return _unlockModel; }

protected:
    void OnCancel() override;
    void OnClear() override;
    // Unlocks when the time is up, or at once when `alreadyOpenIsEnough` and it is open already.
    void Step(double deltaTime, bool alreadyOpenIsEnough);

    UnlockLootObjectAction(std::string type, CharacterModel& character, std::shared_ptr<IEntity> lootEntity,
                           std::shared_ptr<UnlockModel> unlockModel);

private:
    double _elapsedTime = 0;
    std::shared_ptr<IEntity> _lootEntity;
    std::shared_ptr<UnlockModel> _unlockModel;
};

// A bot opening a container: done at once when it is open already, and no unlock notifications.
class BotUnlockLootObjectAction : public UnlockLootObjectAction {
public:
    BotUnlockLootObjectAction(CharacterModel& character, std::shared_ptr<IEntity> lootEntity,
                              std::shared_ptr<UnlockModel> unlockModel)
        : UnlockLootObjectAction("bot_unlock_loot", character, std::move(lootEntity), std::move(unlockModel)) {}
    void Init() override {}
    void Update(double deltaTime) override { Step(deltaTime, true); }

protected:
    void OnCancel() override {}
    void OnClear() override {}
};

}  // namespace game
