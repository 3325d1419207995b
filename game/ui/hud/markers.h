#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/base/event.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "game/battle/target_checker.h"
#include "game/ui/hud/use_button.h"
#include "game/ui/kit/controller_base.h"

namespace engine {
class NavMeshObstacle;
}  // namespace engine

namespace game {

class AvatarViewDescription;
class CharacterController;
class CharacterModel;

// What the markers read of a character's view.
class IMarkedCharacter {
public:
    virtual ~IMarkedCharacter() = default;
    virtual CharacterModel& Model() const = 0;
    virtual bool IsDead() const = 0;
    virtual bool CheckUse() const = 0;
    virtual bool CheckEnemyAttack() const = 0;
    virtual engine::Transform& GetUseTransform() const = 0;
    // The radius of the capsule that walks the body.
    virtual float MoverRadius() const = 0;
};

// The battle's character view as the markers read it.
class CharacterViewMarks final : public IMarkedCharacter {
public:
    explicit CharacterViewMarks(CharacterController& view) : _view(view) {}
    CharacterModel& Model() const override;
    bool IsDead() const override;
    bool CheckUse() const override;
    bool CheckEnemyAttack() const override;
    engine::Transform& GetUseTransform() const override;
    float MoverRadius() const override;

private:
    CharacterController& _view;
};

// On every character view: the player's bush volume finds the character through it. Apart from
// the buildings' DoorTriggerController, which the doors and bushes read.
class CharacterDoorTrigger : public engine::Component {
public:
    void Init(std::shared_ptr<IMarkedCharacter> character);
    IMarkedCharacter* Character() const { return _character.get(); }
    const std::string& ControllerTag() const { return _controllerTag; }
    const AvatarViewDescription* AvatarView() const { return _avatarView.get(); }

private:
    std::shared_ptr<IMarkedCharacter> _character;
    std::shared_ptr<const AvatarViewDescription> _avatarView;
    std::string _controllerTag;
};

// A trigger volume of a character view that reports the colliders passing through it once
// initialised.
class MarckController : public ControllerBase, public engine::ITriggerHandler {
public:
    bool Inited = false;
    // Non-owning: the character the volume surrounds, whose own colliders it never hands on.
    engine::GameObject* Owner = nullptr;
    engine::Event<engine::Collider&> TriggerEnter;
    engine::Event<engine::Collider&> TriggerExit;

    void Init() { Inited = true; }
    void Dispose() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Hands the targets of kind T on the passing colliders' objects to a character view's volume.
    template <class T>
    void Feed(MarckVolume<T>& volume) {
        _fed += TriggerEnter.Subscribe([this, &volume](engine::Collider& other) {
            if (&other.GetGameObject() == Owner) return;
            if (auto* target = other.GetGameObject().GetComponent<T>()) volume.TriggerEnter.Raise(*target);
        });
        _fed += TriggerExit.Subscribe([this, &volume](engine::Collider& other) {
            if (&other.GetGameObject() == Owner) return;
            if (auto* target = other.GetGameObject().GetComponent<T>()) volume.TriggerExit.Raise(*target);
        });
    }

private:
    engine::Connections _fed;
};

// What the target markers of one character share: the view, its model and its avatar view.
class CharacterMarck : public MarckController {
public:
    void Init(std::shared_ptr<IMarkedCharacter> character);
    // Tells the checker holding the mark to forget it.
    void Dispose() override;

protected:
    // The mark as the checkers hold it.
    virtual ITargetController& Target() = 0;

    std::shared_ptr<IMarkedCharacter> _character;
    std::shared_ptr<const AvatarViewDescription> _avatarView;
    ITargetController::DestroyHandler _onDestroyObject;
};

// The mark through which the player's attack button finds this character.
class EnemyMarckController final : public CharacterMarck, public IEnemyTargetController {
public:
    const DestroyHandler& OnDestroyObject() const override { return _onDestroyObject; }
    void SetOnDestroyObject(DestroyHandler handler) override { _onDestroyObject = std::move(handler); }
    // Attackable, and not hidden in a bush.
    bool CheckUse() override;
    float Radius() const override { return _character->MoverRadius(); }
    const std::string& ControllerTag() const override;
    engine::Transform& Transform() const override { return _character->GetUseTransform(); }
    CharacterModel& Model() const override { return _character->Model(); }

protected:
    ITargetController& Target() override { return *this; }
};

// The mark through which the player's use button finds this character's body.
class UseMarckController final : public CharacterMarck, public IUseBodyTarget {
public:
    // Non-owning, set by the template: the capsule of the use volume and the body's obstacle.
    engine::CapsuleCollider* UseCollider = nullptr;
    engine::NavMeshObstacle* ObstacleRef = nullptr;

    const DestroyHandler& OnDestroyObject() const override { return _onDestroyObject; }
    void SetOnDestroyObject(DestroyHandler handler) override { _onDestroyObject = std::move(handler); }
    bool CheckUse() override { return _character->CheckUse(); }
    float Radius() const override;
    const std::string& ControllerTag() const override;
    engine::Transform& Transform() const override { return _character->GetUseTransform(); }
    engine::Collider& Collider() const override;
    engine::NavMeshObstacle& Obstacle() const override;
    engine::Vector3 BoundsSize() const override;
    CharacterModel& Model() override { return _character->Model(); }
    std::shared_ptr<IInventories> Inventories() override;
    const std::string& LootSound() override;

protected:
    ITargetController& Target() override { return *this; }
};

// Around the player's character: the other living characters inside it are shown, also in bushes.
class InBushVisibleMarckController : public ControllerBase, public engine::ITriggerHandler {
public:
    void Init(CharacterModel& player);
    void Dispose() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    std::size_t VisibleCount() const { return _visibles.size(); }

private:
    CharacterModel* Other(engine::Collider& other) const;

    CharacterModel* _player = nullptr;  // non-owning: the battle's
    std::set<CharacterModel*> _visibles;
    bool _inited = false;
};

}  // namespace game
