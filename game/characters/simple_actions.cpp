/*
 * Runs character actions step by step from the time passed to Update. The timed actions add up
 * deltaTime themselves and call CallCompleted when their condition holds; the idle action has no
 * such end. Standing still is not a lasting state here: the actions that need it set the speed to
 * 0 again on every step.
 */
#include "game/characters/simple_actions.h"

#include <utility>

#include "engine/base/errors.h"
#include "game/characters/character_model.h"
#include "game/core/unlock.h"
#include "game/rules/resources/resource_collection.h"

namespace game {

void IdleAction::Update(double) { Character().ChangeSpeed(0); }

DelayAction::DelayAction(CharacterModel& character, float delay, bool stopMove, bool blockUi)
    : EntityAction("delay", character), _delay(delay), _stopMove(stopMove) {
    _unbroken = true;
    _blockUi = blockUi;
    _modelAction = true;
}

void DelayAction::Update(double deltaTime) {
    if (_stopMove) Character().ChangeSpeed(0);
    _timer += deltaTime;
    // Ends on the first step that reaches the delay: a delay of 1 with steps of 0.4 ends on the
    // third, at 1.2. A delay of 0 ends on the first Update.
    if (_timer >= _delay) CallCompleted();
}

void ContinuousAction::Update(double deltaTime) {
    // A first step of 0 leaves the time at 0, so the next step starts again.
    if (_elapsedTime == 0) Start(Character());
    _elapsedTime += deltaTime;
    Tick(Character(), deltaTime);
    // Strictly greater, unlike DelayAction: a duration of 0.5 with steps of 0.25 is still running
    // after two steps and stops on the third. Tick has run by then, with the whole deltaTime.
    if (_elapsedTime > _duration) {
        Stop(Character());
        CallCompleted();
    }
}

float MoveAction::GetSpeed(const CharacterModel& character) const {
    auto& stats = GetResourceCollection(&character, "stats");
    return NormalizedSpeed * static_cast<float>(stats["move_speed"].Amount() * stats["move_speed_modifier"].Amount());
}

UnlockLootObjectAction::UnlockLootObjectAction(CharacterModel& character, std::shared_ptr<IEntity> lootEntity,
                                               std::shared_ptr<UnlockModel> unlockModel)
    : UnlockLootObjectAction("unlock_loot", character, std::move(lootEntity), std::move(unlockModel)) {}

UnlockLootObjectAction::UnlockLootObjectAction(std::string type, CharacterModel& character,
                                               std::shared_ptr<IEntity> lootEntity,
                                               std::shared_ptr<UnlockModel> unlockModel)
    : EntityAction(std::move(type), character), _lootEntity(std::move(lootEntity)), _unlockModel(std::move(unlockModel)) {
    // Step dereferences the model on every call, so null is refused here once, for the player's
    // and the bot's action alike.
    if (!_unlockModel) throw engine::NullReferenceError("an unlock action needs the container's unlock model");
}

void UnlockLootObjectAction::Init() { Character().StartUnlockProcess(); }

void UnlockLootObjectAction::Update(double deltaTime) { Step(deltaTime, false); }

void UnlockLootObjectAction::Step(double deltaTime, bool alreadyOpenIsEnough) {
    _elapsedTime += deltaTime;
    Character().ChangeSpeed(0);
    if (_elapsedTime >= _unlockModel->Description()->UnlockDuration() || (alreadyOpenIsEnough && _unlockModel->State())) {
        // Also reached when a bot finds the container open, so Unlock can be called on a model
        // that is already unlocked.
        _unlockModel->Unlock(_lootEntity.get());
        CallCompleted();
    }
}

// Cancelling and clearing both close the process that Init started. The bot action overrides all
// three with empty bodies, which keeps start and completion paired; change them together.
void UnlockLootObjectAction::OnCancel() { Character().CompleteUnlockProcess(); }
void UnlockLootObjectAction::OnClear() { Character().CompleteUnlockProcess(); }

}  // namespace game
