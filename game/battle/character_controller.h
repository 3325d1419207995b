#pragma once

#include <memory>
#include <string>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_object.h"
#include "game/battle/battle_rules.h"
#include "game/battle/floating_numbers.h"
#include "game/battle/presentation/camera_system_controller.h"
#include "game/battle/target_checker.h"
#include "game/ui/hud/battle_hud_host.h"
#include "game/ui/kit/controller_base.h"
#include "game/ui/kit/selection.h"

namespace engine {
class CharacterController;
class GameObject;
class Renderer;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine

namespace game {

class BattleController;
class CharacterAnimatorController;
class CharacterNameLabel;
class LootChestProgressBarController;
class CharacterModel;
class CharacterModelView;
class EntityActions;
class IActionView;
class IEntityAction;
class IResource;
class IInventoryStack;
class WeaponDescription;
class CharacterDoorTrigger;
class EnemyMarckController;
class InBushVisibleMarckController;
class MarckController;
class UseMarckController;
class ActionDescription;
class InBushNotVisibleState;
enum class StrikeVerdict : std::int32_t;

// The parts of an avatar's template the view drives; set by the template.
class CharacterContainer : public engine::Component {
public:
    // The root moved and turned by the view; the use point of a living character.
    engine::Handle<engine::GameObject> Transfrom;
    // The use point of a dead character.
    engine::Handle<engine::GameObject> DeathTransfrom;
    // The body; its enabled flag is the character's visibility.
    engine::Handle<engine::Renderer> MeshRenderer;
    // The capsule that walks the body through the world.
    engine::Handle<engine::CharacterController> CharacterMove;
    // How the world's triggers and the target checkers find the character; each may be absent.
    engine::Handle<CharacterDoorTrigger> DoorTrigger;
    engine::Handle<UseMarckController> UseMark;
    engine::Handle<EnemyMarckController> EnemyMark;
    // The volumes that hand the characters entering them to this view's two checkers.
    engine::Handle<MarckController> UseVolume;
    engine::Handle<MarckController> EnemyVolume;
    // Only the player's own character uses it.
    engine::Handle<InBushVisibleMarckController> InBushVisible;
    // The drawn character: its skinned body and its animator; absent on a headless body.
    engine::Handle<engine::SkinnedMeshRenderer> BodyRenderer;
    engine::Handle<game::CharacterAnimatorController> AnimatorController;
    // Where the name label hangs; absent: the character has none.
    engine::Handle<engine::GameObject> NeckTransform;
    // Body generation switches: merge the parts' meshes, paint their textures.
    bool CombineBodyMesh = true;
    bool CombineBodyTexture = true;
};

// The scene view of one character: follows its model's position and rotation, shows the head of
// its action queue, its floating numbers, its death and its visibility, and notices when it walks
// out of the location. It changes no game state of its own.
class CharacterController : public ControllerBase, public IPlayerCharacterView, public ICameraFollowTarget {
public:
    static constexpr float RotationSpeed = 10.0f;
    // The term a missed attack shows over its attacker.
    static constexpr const char* MissNotice = "ui_miss_notice";
    // What the character does on entering its first bush and on leaving its last one.
    static constexpr const char* BushSwitchOn = "in_bush_not_visible_switch_on";
    static constexpr const char* BushSwitchOff = "in_bush_not_visible_switch_off";

    CharacterController();
    ~CharacterController() override;

    // Raised once when the view shows the character dead.
    engine::Event<CharacterController&> OnDead;
    // The view of the character this one attacks.
    Selection<CharacterController*> Target;
    MarckVolume<IUseTargetController> UseMarck;
    MarckVolume<IEnemyTargetController> EnemyMarck;
    std::unique_ptr<TargetCheckerController<IUseTargetController>> UseTargetChecker;
    std::unique_ptr<TargetCheckerController<IEnemyTargetController>> EnemyTargetChecker;
    bool IsCinematic = false;

    void Init(BattleController& battle, std::shared_ptr<CharacterModel> model);
    void Dispose() override;

    const std::shared_ptr<CharacterModel>& Model() const { return _model; }
    CharacterModelView& ModelView() const { return *_modelView; }
    CharacterContainer* Container() const { return _container.Get(); }
    bool IsDead() const { return _isDead; }
    bool Initialised() const { return _initialised; }
    const IActionView* CurrentView() const { return _currentView.get(); }
    const IActionView* IdleView() const { return _idleView.get(); }
    // The name over a drawn character; null for one without (headless, or its view hides it).
    const CharacterNameLabel* NameLabel() const { return _nameLabel.get(); }
    const LeaveWatch& Leave() const { return _leave; }
    FloatingNumbers& Numbers() { return *_numbers; }

    // The use point: the death point when dead.
    engine::Transform& GetUseTransform() const;
    // A dead character with loot can be used.
    bool CheckUse() const;
    bool CheckEnemyAttack() const { return !_isDead; }
    bool InventoryIsEmpty() const;

    // The animation speed target from the model's current speed.
    void UpdateSpeed();
    float TargetSpeed() const { return _targetSpeed; }
    // The weapon in hand follows the equipment; a broken one plays its break.
    void UpdateCurrentWeapon(bool broken);
    // The weapon last applied; none for a character without one.
    const std::shared_ptr<const WeaponDescription>& CurrentWeapon() const { return _weapon; }
    // Shows the death, at most once: from the direction the blow came, by the weapon and the hit state.
    void Kill(engine::Vector3 direction, const WeaponDescription* lastWeapon, std::int32_t lastHitState, bool isFirst);
    void SetOutVision(bool state);
    // Whether the character's hiding state is on; false for one without it.
    bool CheckInBushNotVisible() const;
    // An attack of this character struck: its weapon's sounds and, on a true hit, the blood of the
    // view it attacks; a miss says so over the character. Nothing while out of vision.
    void TargetHit(StrikeVerdict verdict);
    void SetSpeedTrapState(bool state) { _speedTrap += state ? 1 : -1; }
    float GetMaxSpeed() const override { return _speedTrap <= 0 ? 1.0f : 0.5f; }
    engine::Transform& CachedTransform() override;
    engine::Event<const std::shared_ptr<CharacterModel>&>& OnVisionChange() override { return _visionChange; }
    engine::Event<const std::shared_ptr<CharacterModel>&>& OnTargetChange() override { return _targetChange; }
    void SetUseTargetCheckerEnabled(bool enabled) override { UseTargetChecker->SetEnabled(enabled); }
    void PlaySound(const std::string& id);
    // A progress bar over the player's own character for the seconds given (the HUD's pooled
    // "loot_progress_bar", 160 units up); null for other characters or a battle without the HUD.
    LootChestProgressBarController* ShowProgressBar(double seconds);
    // The battle's camera shakes the less the farther it stands (nothing from 25 on).
    void ShakeCamera(float shakePower);
    engine::Vector3 FollowPosition() const override;
    engine::Vector3 FollowForward() const override;
    // The drawn character's animator presentation; null on a headless body.
    CharacterAnimatorController* Animator() const;

protected:
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    virtual void OnInit() {}
    virtual void OnCharacterLeaveLocation() {}
    virtual void CallOnDead();
    BattleController& Battle() const { return *_battle; }

private:
    void OnChangePosition(engine::Vector3 oldPosition, engine::Vector3 newPosition, bool sync);
    void WatchWeaponDurability(const std::shared_ptr<IInventoryStack>& stack);
    void ActionsOnChanged(IEntityAction& head);
    void HealthChanged(double oldAmount, double newAmount);
    void StepActionView();
    void UpdateVisibleState();
    void InitBush();
    void BushChanged();
    void LeaveLocation();
    void ShowNumber(double amount, HpHudType type);
    void InitMarks();
    void DisposeMarks();
    void InitPresentation();
    const engine::Transform& Root() const;
    void PlayDeath(engine::Vector3 direction, const WeaponDescription* lastWeapon, std::int32_t lastHitState);
    void PlayRandomSound(const std::vector<std::string>& sounds);
    static engine::Routine IdleSounds(CharacterController* view, std::vector<std::string> sounds, float from, float to);

    BattleController* _battle = nullptr;  // non-owning: the battle owns every view
    std::shared_ptr<CharacterModel> _model;
    std::unique_ptr<CharacterModelView> _modelView;
    engine::Handle<CharacterContainer> _container;
    std::shared_ptr<IActionView> _idleView;
    std::shared_ptr<IActionView> _currentView;
    std::unique_ptr<FloatingNumbers> _numbers;
    std::shared_ptr<const WeaponDescription> _weapon;
    LeaveWatch _leave;
    engine::Connections _connections;
    engine::Connection _weaponDurability;
    engine::RoutineHandle _idleSounds;
    std::unique_ptr<CharacterNameLabel> _nameLabel;
    std::shared_ptr<const ActionDescription> _bushOn;
    std::shared_ptr<const ActionDescription> _bushOff;
    std::shared_ptr<InBushNotVisibleState> _inBush;  // the model's hiding state; none without one
    float _bootsSpeed = -1;
    engine::Event<const std::shared_ptr<CharacterModel>&> _visionChange;
    engine::Event<const std::shared_ptr<CharacterModel>&> _targetChange;
    IResource* _health = nullptr;          // non-owning: the model's stats
    IResource* _moveSpeed = nullptr;
    IResource* _moveSpeedModifier = nullptr;
    engine::Quaternion _rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Quaternion _targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float _speed = 0;
    float _targetSpeed = 0;
    int _speedTrap = 0;
    bool _isDead = false;
    bool _disposed = false;
    bool _initialised = false;
    bool _outVision = false;
    bool _isPlayer = false;
    bool _clampY = false;
};

}  // namespace game
