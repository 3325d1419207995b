#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_object.h"
#include "game/buildings/view/builder_location.h"

namespace game {

class BuilderStructureContainer;
class ITriggerCharacter;
class SoundManager;

enum class EnterDoorDirection : std::int32_t { Right = 1, Left = 2, Down = 3, Up = 4 };

// The door of a wall: opens while living characters stand in its trigger volume and, when the
// player's character crosses its entrance's red line, hides or shows every roof.
class BuilderHatchController final : public engine::Component, public engine::ITriggerHandler {
public:
    engine::Handle<BuilderStructureContainer> Container;
    // Whose forward decides the opening side; the door's own object when unset.
    engine::Handle<engine::GameObject> Transform;
    engine::Vector3 OpenedFrontRotation{0.0f, 90.0f, 0.0f};
    engine::Vector3 OpenedBackRotation{0.0f, -90.0f, 0.0f};
    engine::Vector3 ClosedRotation{0.0f};
    // Degrees per 1/60 s.
    float Speed = 6.0f;
    bool Locked = true;

    void Init(BuilderEntrance entrance);
    bool Inited() const { return _entrance.has_value(); }
    const std::optional<BuilderEntrance>& Entrance() const { return _entrance; }
    void SetSounds(SoundManager* sounds) { _sounds = sounds; }

    void AppendCompleteHandler(std::function<void()> action) { _completeActions.push_back(std::move(action)); }
    void AppendClearRoofHandler(std::function<void()> action) { _clearRoofActions.push_back(std::move(action)); }
    void OnComplete();
    void OnClearRoof();
    void OnChangePosition(const engine::Vector3& oldPosition, const engine::Vector3& position, bool sendEvent);
    void Dispose();

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    int CharactersNearHatch() const { return _charactersNearHatch; }
    bool Opened() const { return _openedState; }
    const engine::Vector3& LeafRotation() const { return _rotation; }
    // The one flag of every door: the player's character is inside, past a red line.
    static bool Completed() { return _completed; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    struct Near {
        std::shared_ptr<ITriggerCharacter> Character;
        engine::Handle<engine::GameObject> Object;
        engine::Connection Death;
    };

    void ChangeLocked();
    void UpdateTrigger();
    void PlayAnimation();
    float Delta() const { return static_cast<float>(Time().deltaTime) * 60.0f; }
    void Leave(const std::shared_ptr<ITriggerCharacter>& character, bool player);
    void SwitchBlocking(bool on);

    static bool _completed;

    int _charactersNearHatch = 0;
    engine::Handle<engine::GameObject> _firstCharacterNear;
    engine::Handle<engine::GameObject> _lastCharacterNear;
    bool _firstFrame = true;
    bool _lockedOld = true;
    bool _openedState = false;
    bool _prevOpenedState = false;
    engine::Vector3 _rotation{0.0f};
    engine::Vector3 _openedRotation{0.0f};
    std::vector<std::function<void()>> _completeActions;
    std::vector<std::function<void()>> _clearRoofActions;
    std::optional<BuilderEntrance> _entrance;
    bool _insideCollider = false;
    // The characters inside, each counted once, with the watch on its death.
    std::vector<Near> _near;
    engine::Connection _playerPosition;
    SoundManager* _sounds = nullptr;  // non-owning: the game manager's; null plays nothing
};

}  // namespace game
