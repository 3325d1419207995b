/*
 * Shows one character model in the battle scene and keeps the picture in step with it. Init
 * subscribes to the model; its events then move the body, set the target rotation, swap the action
 * view, change the weapon and report health. Update steps the current action view and the target
 * checkers, and LateUpdate eases rotation and speed towards their targets. Health at zero leads to
 * Kill, which acts once, and Dispose drops the subscriptions and stops the per-frame work. Init
 * has to finish first, since Update and LateUpdate return until _initialised is set.
 */
#include "game/battle/character_controller.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "engine/physics/character_controller.h"
#include "engine/render/scene/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/battle/action_views.h"
#include "game/battle/battle_controller.h"
#include "game/battle/character_trigger.h"
#include "game/battle/presentation/character_animator_controller.h"
#include "game/battle/presentation/character_name_label.h"
#include "game/battle/presentation/skinned_character.h"
#include "game/characters/actions/weapon_attack_action.h"
#include "game/characters/avatars/avatar_description.h"
#include "game/characters/avatars/avatar_view_description.h"
#include "game/characters/character_model.h"
#include "game/characters/character_model_view.h"
#include "game/characters/entity_actions.h"
#include "game/characters/inventory/inventories.h"
#include "game/characters/inventory/inventory_cells.h"
#include "game/characters/inventory/inventory_interfaces.h"
#include "game/characters/actions/weapon_attack_action.h"
#include "game/characters/simple_actions.h"
#include "game/characters/weapons/weapon_description.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/core/state.h"
#include "game/core/states.h"
#include "game/rules/action_description.h"
#include "game/location/location_container.h"
#include "game/location/location_model.h"
#include "game/rules/resources/resource.h"
#include "game/shell/sound/sound_manager.h"
#include "game/ui/hud/markers.h"
#include "game/ui/hud/progress_bars.h"
#include "game/ui/kit/object_pool.h"
#include "game/ui/kit/objects_cache_manager.h"
#include "game/ui/ui_game_manager.h"

namespace game {

// Defaulted here, after the includes, because destroying a unique_ptr member such as _modelView
// needs its full type.
CharacterController::CharacterController() = default;
CharacterController::~CharacterController() = default;

// The order matters. Battle and model are stored first, since the helpers and callbacks read them,
// and _initialised is set last, so a throw on the way leaves a view that Update and LateUpdate
// ignore.
void CharacterController::Init(BattleController& battle, std::shared_ptr<CharacterModel> model) {
    if (!model) throw engine::ArgumentNullError("a character view needs its character");
    _battle = &battle;
    _model = std::move(model);
    _container = GetGameObject().GetComponent<CharacterContainer>();
    if (auto* animator = Animator()) animator->Init();
    if (auto* presentation = GetGameObject().GetComponent<CharacterPresentation>())
        presentation->Sounds = [this](const std::string& id) { PlaySound(id); };
    const auto* avatar = battle.Services().References->Avatars().Find(_model->AvatarId());
    // An avatar that the table lacks is tolerated here and simply gets no height clamp.
    _clampY = avatar && (*avatar)->IsClampY();
    // Compares the pointers, not the avatar ids: another character with the same avatar is not the
    // player.
    _isPlayer = _model == battle.Character();
    const auto& defaultAction = _model->Actions()->DefaultAction();
    // The idle view is built once from this action and used again whenever the queue falls back to
    // it, so a default of another kind is refused at the start.
    if (!std::dynamic_pointer_cast<IdleAction>(defaultAction))
        throw engine::InvalidCastError("the character \"" + _model->AvatarId() + "\" does not idle by default");
    _idleView = std::make_shared<IdleActionView>(&battle, this, defaultAction);
    _currentView = _idleView;

    _connections += _model->OnChangePosition().Subscribe(
        [this](engine::Vector3 old, engine::Vector3 now, bool sync) { OnChangePosition(old, now, sync); });
    // The model's rotation is in degrees, the quaternion takes radians. Only the target is set
    // here; LateUpdate turns the body towards it over the following frames.
    _connections += _model->OnChangeRotation().Subscribe(
        [this](engine::Vector3 rotation) { _targetRotation = engine::Quaternion(glm::radians(rotation)); });
    _connections += _model->Actions()->Changed().Subscribe([this](EntityActions&, IEntityAction& head) { ActionsOnChanged(head); });
    // A hit with no attacker name causes no reaction. The vector passed on points from the source
    // of the hit to the character.
    _connections += _model->OnHit().Subscribe([this](CharacterModel& character, std::int32_t, engine::Vector3 source,
                                                     const WeaponDescription*, std::int32_t, const std::string& attacker) {
        if (auto* animator = Animator(); animator && !attacker.empty()) animator->StartHitReaction(character.Position() - source);
    });
    _modelView = std::make_unique<CharacterModelView>(_model);
    // Fails here on a kind the view table lacks, before anything is shown.
    battle.Services().References->AvatarsView().At(_model->AvatarId());

    // Old and new are the same point, so the capsule gets no push and the root is just put where
    // the model stands. _initialised is still false, so the leave watch, which is not set up yet,
    // is not asked.
    OnChangePosition(_model->Position(), _model->Position(), true);
    const auto& weaponCell = _model->WeaponCell();
    if (weaponCell) {
        _connections += weaponCell->StackAdded().Subscribe([this](IInventoryCell&, const InventoryStackPtr& stack) {
            UpdateCurrentWeapon(false);
            WatchWeaponDurability(stack);
        });
        _connections += weaponCell->StackRemoved().Subscribe([this](IInventoryCell&, const InventoryStackPtr&) {
            UpdateCurrentWeapon(false);
            _weaponDurability.Disconnect();
        });
        // The weapon present at the start raises no StackAdded, so it is watched by hand. An empty
        // cell is fine: the cast of a null stack gives null and the watch ends there.
        WatchWeaponDurability(weaponCell->Stack());
    }
    UpdateCurrentWeapon(false);
    // Both rotations start equal, so the character appears facing the right way and does not swing
    // round from a default one in its first frames.
    _targetRotation = _rotation = engine::Quaternion(glm::radians(_model->Rotation()));
    if (auto* root = _container ? _container->Transfrom.Get() : nullptr) root->GetTransform().SetLocalRotation(_rotation);

    auto& stats = *_model->Stats();
    // These pointers lead into the model's stats and are read later without a check. They count on
    // the model, which _model keeps alive, leaving the entries in place.
    _moveSpeed = &stats["move_speed"];
    _moveSpeedModifier = &stats["move_speed_modifier"];
    _health = &stats["health"];
    _numbers = std::make_unique<FloatingNumbers>(_isPlayer);
    _connections += _health->AmountChanged().Subscribe([this](IResource&, double old, double now) { HealthChanged(old, now); });
    InitBush();

    UseTargetChecker = std::make_unique<TargetCheckerController<IUseTargetController>>(battle.UseTargetController,
                                                                                     _isPlayer, &UseMarck);
    EnemyTargetChecker = std::make_unique<TargetCheckerController<IEnemyTargetController>>(battle.EnemyTargetController,
                                                                                         _isPlayer, &EnemyMarck);
    UseMarck.Centre = EnemyMarck.Centre = &GetTransform();
    // The HUD follows the enemy in sight and the target of the attack by their models.
    _connections += EnemyTargetChecker->OnVisionChange.Subscribe([this](IEnemyTargetController* enemy) {
        // Losing sight of the enemy is passed on as null, so listeners hear of the loss as well as
        // of a new enemy.
        _visionChange.Raise(enemy ? _battle->SharedModel(enemy->Model()) : nullptr);
    });
    _connections += Target.Selected.Subscribe([this](Selection<CharacterController*>&, CharacterController* const&,
                                                     CharacterController* const& now) {
        _targetChange.Raise(now ? now->Model() : nullptr);
    });

    InitMarks();
    const auto& look = *battle.Services().References->AvatarsView().At(_model->AvatarId());
    if (_container && _container->NeckTransform && battle.Looks() && battle.HudCanvas && !look.HideName())
        _nameLabel = std::make_unique<CharacterNameLabel>(*battle.HudCanvas, _model->Name());

    // A character can enter the scene already dead. The last argument keeps the death sound quiet,
    // and with no weapon the animator gets no chosen death animation. This has to follow the
    // making of the name label, which Kill hides.
    if (_health->Amount() <= 0) Kill({0.0f, 0.0f, -1.0f}, nullptr, 0, true);
    OnInit();
    if (!_isDead) InitPresentation();
    const auto& description = *battle.Location()->Description();
    // The watch starts from the model's present x and z; height plays no part in it.
    _leave = LeaveWatch(description, !_isPlayer, {_model->Position().x, _model->Position().z});
    _initialised = true;
}

engine::Transform& CharacterController::CachedTransform() {
    if (auto* root = _container ? _container->Transfrom.Get() : nullptr) return root->GetTransform();
    return GetTransform();
}

// A dead body is used at its death transform, if it has one, which may lie apart from the root. A
// living character answers with its root, and one without a container with its own object.
engine::Transform& CharacterController::GetUseTransform() const {
    if (_container) {
        if (auto* death = _container->DeathTransfrom.Get(); death && _isDead) return death->GetTransform();
        if (auto* root = _container->Transfrom.Get()) return root->GetTransform();
    }
    return const_cast<CharacterController*>(this)->GetTransform();
}

bool CharacterController::InventoryIsEmpty() const { return _model->Inventories()->IsEmpty(); }

// Only a dead character that still carries something can be used; once its inventories are empty
// it no longer counts.
bool CharacterController::CheckUse() const { return _isDead && !InventoryIsEmpty(); }

void CharacterController::OnChangePosition(engine::Vector3 oldPosition, engine::Vector3 newPosition, bool sync) {
    if (sync && _container) {
        auto* root = _container->Transfrom.Get();
        float y = newPosition.y;
        if (auto* capsule = _container->CharacterMove.Get()) {
            // A move with no frame time to spread it over would divide by 0.
            const double dt = _battle ? _battle->FrameTime() : 0.0;
            if (dt > 0 && root) {
                // Usually the root is already there, from the move before: its colliders need no sync then.
                auto& transform = root->GetTransform();
                // Takes the root's own height, so going back to the old spot changes only x and z.
                const engine::Vector3 from(oldPosition.x, transform.LocalPosition().y, oldPosition.z);
                if (transform.LocalPosition() != from) transform.SetLocalPosition(from);
                // Turns the step into a speed: from x 1 to x 1.5 in a frame of 0.05 seconds is 0.5
                // / 0.05 = 10 units a second.
                capsule->SimpleMove((newPosition - oldPosition) / static_cast<float>(dt));
            }
            if (_clampY && root) y = std::clamp(root->GetTransform().LocalPosition().y, 0.0f, 0.2f);
        }
        if (root) root->GetTransform().SetLocalPosition({newPosition.x, y, newPosition.z});
    }
    if (!_initialised) return;
    const bool alive = _health && _health->Amount() > 0;
    // Moved stands first in the condition so that it follows the player's steps too; only the
    // others then leave by this path.
    if (_leave.Moved({oldPosition.x, oldPosition.z}, {newPosition.x, newPosition.z}, alive) && !_isPlayer) LeaveLocation();
}

// The local shared pointer keeps the model alive through the battle's call, even if the battle
// lets go of it there. The view is used again afterwards, so it must still exist when that call
// returns.
void CharacterController::LeaveLocation() {
    auto* battle = _battle;
    const auto model = _model;
    battle->CharacterLeaveLocation(model);
    OnCharacterLeaveLocation();
}

// The outgoing view is disposed before its successor is chosen. The head is compared by address
// with the default action, and a match brings back the one idle view instead of building another.
void CharacterController::ActionsOnChanged(IEntityAction& head) {
    if (_currentView) _currentView->Dispose();
    if (&head == _model->Actions()->DefaultAction().get()) {
        _currentView = _idleView;
        return;
    }
    if (head.ModelAction()) return;
    const auto& factory = FactoryManager::Factory();
    // The registry has no view for some weapon attacks (a radius strike); they show as a plain
    // strike rather than failing every frame the attack heads the queue.
    if (!factory.Contains<IActionView>(head.Type()) && dynamic_cast<IWeaponAttackAction*>(&head)) {
        _currentView = std::make_shared<AttackActionView>(_battle, this, head.shared_from_this());
        return;
    }
    // shared_from_this requires that the action is already owned by a shared pointer; the view can
    // then hold the action after it has left the queue.
    _currentView = factory.Build<IActionView>(head.Type(), _battle, this, head.shared_from_this());
}

void CharacterController::HealthChanged(double oldAmount, double newAmount) {
    _numbers->Changed(oldAmount, newAmount);
    // The direction runs from the place of the last hit to the character, which PlayDeath uses to
    // tell front from back. Returning here keeps the damage sound from playing along with the
    // death.
    if (newAmount <= 0) {
        Kill(_model->Position() - _model->LastHitPosition(), _model->LastWeapon(), _model->LastHitState(), false);
        return;
    }
    // Sounds only for a real loss. From 80 to 75 plays one; from 80 to 79.9995 loses 0.0005, below
    // the limit, and stays silent, as does healing from 75 to 80.
    if (oldAmount - newAmount > 0 && std::abs(oldAmount - newAmount) >= 0.001)
        PlayRandomSound(_battle->Services().References->AvatarsView().At(_model->AvatarId())->GetDamage());
}

// A presentation draw: the match is the same with or without the sounds.
void CharacterController::PlayRandomSound(const std::vector<std::string>& sounds) {
    // An empty list has nothing to draw from. For three sounds the draw is from 0 to 3 with the
    // upper end left out, which gives an index of 0, 1 or 2.
    if (sounds.empty()) return;
    const auto index = engine::Random::Presentation().Range(0, static_cast<std::int32_t>(sounds.size()));
    PlaySound(sounds[static_cast<std::size_t>(index)]);
}

// The drawn character's idle life: its movement mode drawn from the avatar view's list, its
// aggression sounds at random waits and when it starts to follow someone, and its fake attacks.
void CharacterController::InitPresentation() {
    const auto& view = *_battle->Services().References->AvatarsView().At(_model->AvatarId());
    const auto& aggression = view.AgressionSound();
    const auto& times = view.AgressionSoundTime();
    // Two times are needed, the shortest and the longest wait; with fewer the routine is not
    // started.
    if (!aggression.empty() && times.size() >= 2)
        _idleSounds = StartRoutine(IdleSounds(this, aggression, times[0], times[1]));
    // The list is copied into the handler, which therefore does not lean on the view table later.
    // Subscribing before the animator check lets a body without an animator make these sounds too.
    _connections += _model->OnStartFollow().Subscribe([this, aggression] {
        // Draws of 0 to 64 pass, 65 of the 100 possible values, so about two starts in three are
        // heard.
        if (!aggression.empty() && engine::Random::Presentation().Range(0, 100) <= 64) PlayRandomSound(aggression);
    });
    auto* animator = Animator();
    if (!animator) return;
    if (const auto& modes = view.MovementMode(); !modes.empty()) {
        const auto index = engine::Random::Presentation().Range(0, static_cast<std::int32_t>(modes.size()));
        animator->SetMoveModes(modes[static_cast<std::size_t>(index)], 4);
    }
    _connections += _model->FakeAttack().Subscribe([this](std::int32_t, std::int32_t) {
        if (auto* a = Animator()) a->Attack(0);
    });
}

// The sounds come by value because the coroutine keeps its parameters across waits, where a
// reference could be left dangling. The view is a plain pointer, so the routine has to be stopped
// before the view goes; Dispose does so.
engine::Routine CharacterController::IdleSounds(CharacterController* view, std::vector<std::string> sounds, float from,
                                                float to) {
    while (!view->_isDead) {
        co_await engine::WaitForSeconds(engine::Random::Presentation().Range(from, to));
        // The character may have died during the wait, so the loop condition alone would let one
        // more sound through.
        if (view->_isDead) break;
        view->PlayRandomSound(sounds);
    }
}

void CharacterController::Kill(engine::Vector3 direction, const WeaponDescription* lastWeapon, std::int32_t lastHitState,
                               bool isFirst) {
    if (_isDead) return;
    if (_nameLabel) _nameLabel->SetShown(false);
    // Set before OnDead is raised: listeners then see a dead character, and a Kill that comes from
    // one of them returns at the top.
    _isDead = true;
    CallOnDead();
    const auto& view = *_battle->Services().References->AvatarsView().At(_model->AvatarId());
    if (!isFirst) PlaySound(view.DeathSound());
    PlayDeath(direction, lastWeapon, lastHitState);
    // The routine may be in the middle of a wait that would otherwise run on after death.
    if (_idleSounds) StopRoutine(_idleSounds);
    _idleSounds = {};
}

// The death animation of the killing weapon: one of its entries, "_b" for a blow from behind and
// the hit state otherwise. A body without an animator lies down.
void CharacterController::PlayDeath(engine::Vector3 direction, const WeaponDescription* lastWeapon,
                                    std::int32_t lastHitState) {
    const auto& references = *_battle->Services().References;
    const auto& associations =
        references.AvatarDeathAnimationViews().At(references.AvatarsView().At(_model->AvatarId())->DeathAnimations());
    auto* animator = Animator();
    if (!animator) {
        // Only the target rotation is tipped by 90 degrees about x; LateUpdate lowers the body to
        // it gradually.
        if (_container && _container->Transfrom)
            _targetRotation = _targetRotation * engine::Quaternion(glm::radians(engine::Vector3(-90.0f, 0.0f, 0.0f)));
        return;
    }
    const DeathAnimationView* death = nullptr;
    const auto* entries = lastWeapon ? associations->Items().Find(lastWeapon->Id()) : nullptr;
    if (entries && !entries->empty()) {
        const auto index = engine::Random::Presentation().Range(0, static_cast<std::int32_t>(entries->size()));
        // The angle is measured against the character's back. Facing +z and hit from z = +2, the
        // direction is (0, 0, -2), the angle 0 and the hit state is used; hit from behind the
        // angle is 180 and "b" is used. The clamp keeps rounding from handing acos a value outside
        // -1 to 1, and the length test avoids normalising a zero vector.
        const engine::Vector3 back = -CachedTransform().Forward();
        const float angle = glm::length(direction) > 0
                                ? glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(direction), back), -1.0f, 1.0f)))
                                : 0.0f;
        // An entry "fall" with hit state 2 gives "fall_2". If no view has that name, death stays
        // null, just as when there is no weapon.
        const auto name = (*entries)[static_cast<std::size_t>(index)] + "_" +
                          (angle > 90.0f ? std::string("b") : std::to_string(lastHitState));
        death = references.DeathAnimationViews().Find(name);
    }
    animator->PlayDeath(death);
}

// Listeners run while the capsule is still enabled; it is switched off after them so that the body
// no longer takes part in movement.
void CharacterController::CallOnDead() {
    OnDead.Raise(*this);
    if (auto* capsule = _container ? _container->CharacterMove.Get() : nullptr) capsule->SetEnabled(false);
}

void CharacterController::UpdateSpeed() {
    // Gives the speed as a share of the character's full speed: move_speed 5 and modifier 1.2 make
    // 6, so a current speed of 3 gives 0.5. A zero product would divide by zero and counts as
    // standing still.
    const double divisor = _moveSpeedModifier->Amount() * _moveSpeed->Amount();
    _targetSpeed = divisor != 0 ? static_cast<float>(_model->CurrentSpeed() / divisor) : 0.0f;
    const auto boots = static_cast<float>(_moveSpeedModifier->Amount());
    // An exact comparison is enough, because the stored value came from the same conversion. The
    // animator hears of the modifier only when it changes.
    if (boots == _bootsSpeed) return;
    _bootsSpeed = boots;
    if (auto* animator = Animator()) animator->SetBootsSpeed(boots);
}

// _weapon is refreshed before the animator is looked for, so it is right for bodies without one as
// well. The break effect comes before SetWeapon, while the animator still has the old weapon.
void CharacterController::UpdateCurrentWeapon(bool broken) {
    _weapon = _model->Weapon();
    auto* animator = Animator();
    if (!animator) return;
    if (broken && _battle->LocationContainer) animator->BreakWeapon(_battle->LocationTransform(), nullptr);
    // The weapon views name the weapons drawn in hand; fists are none of them.
    const bool drawn = _weapon && _battle->Services().References->WeaponViews().Find(_weapon->Id());
    animator->SetWeapon(drawn ? _weapon->Id() : std::string(), false);
}

// Null is a normal answer: for characters other than the player, and where the manager, the canvas
// or the pool is absent. Callers must test it. The bar comes from a shared cache, so the pointer
// does not own it.
LootChestProgressBarController* CharacterController::ShowProgressBar(double seconds) {
    auto* manager = _battle->Services().UiManager;
    if (!_isPlayer || !manager || !_battle->HudCanvas) return nullptr;
    // A scene whose pools are another's (the lobby's) has no bar to give: no bar rather than a throw.
    const auto* pools = manager->CacheManager().Find(CacheType::Object);
    if (!pools || !pools->FindPool(LootChestProgressBarController::PoolKey)) return nullptr;
    auto& bar = manager->CacheManager().Take<LootChestProgressBarController>(CacheType::Object,
                                                                              LootChestProgressBarController::PoolKey);
    bar.Init(*manager, *_battle->HudCanvas, _battle->MainCamera());
    bar.Show(CachedTransform(), seconds, 1.0f, {0.0f, 160.0f, 0.0f});
    return &bar;
}

void CharacterController::ShakeCamera(float shakePower) {
    auto* camera = _battle ? _battle->CameraSystem() : nullptr;
    if (!camera || !camera->Transform) return;
    const float distance = glm::distance(CachedTransform().Position(), camera->Transform->Position());
    // The shake fades evenly with distance and ends at 25 units. At 10 units with power 2 it is
    // (25 - 10) / 25 * 2 = 1.2.
    camera->Shake(std::clamp((25.0f - distance) / 25.0f, 0.0f, 1.0f) * shakePower, 0.15f, 10.0f);
}

const engine::Transform& CharacterController::Root() const {
    if (auto* root = _container ? _container->Transfrom.Get() : nullptr) return root->GetTransform();
    return GetTransform();
}

engine::Vector3 CharacterController::FollowPosition() const { return Root().Position(); }

engine::Vector3 CharacterController::FollowForward() const { return Root().Forward(); }

CharacterAnimatorController* CharacterController::Animator() const {
    return _container ? _container->AnimatorController.Get() : nullptr;
}

void CharacterController::WatchWeaponDurability(const std::shared_ptr<IInventoryStack>& stack) {
    // The old stack is let go first, whatever the new one is; otherwise a weapon no longer held
    // could still report itself broken.
    _weaponDurability.Disconnect();
    // Only the player is told of its weapon's wear; a weapon that does not wear has nothing to tell.
    auto* wearing = dynamic_cast<IDurabilityInventoryStack*>(stack.get());
    if (!_isPlayer || !wearing) return;
    _weaponDurability = wearing->DurabilityChanged().Subscribe([this](IInventoryStack&, std::int32_t, std::int32_t now) {
        // Wear above zero is ignored. At zero the view updates its weapon first, so listeners to
        // PlayerWeaponBroken find it already changed.
        if (now > 0) return;
        UpdateCurrentWeapon(true);
        _battle->PlayerWeaponBroken.Raise();
    });
}

// Both switches must be in the content for every character; only one with the hiding state uses them.
void CharacterController::InitBush() {
    const auto& actions = _battle->Services().References->Actions();
    _bushOn = actions.At(BushSwitchOn);
    _bushOff = actions.At(BushSwitchOff);
    const auto* state = _model->States()->Values().Find("in_bush_not_visible");
    if (!state) return;
    _inBush = std::dynamic_pointer_cast<InBushNotVisibleState>(*state);
    if (!_inBush)
        throw engine::InvalidCastError("the state \"in_bush_not_visible\" of \"" + _model->AvatarId() +
                                       "\" is of another kind");
    _connections += _model->BushChanged().Subscribe([this](CharacterModel&) { BushChanged(); });
    _connections += _inBush->Changed().Subscribe([this](IState& state) {
        // The model is told first, because UpdateVisibleState reads this flag back from it.
        _model->SetInBushVisibleState(state.Activated());
        UpdateVisibleState();
    });
}

// Being in one bush or several makes no difference; only an empty list picks the switch off. The
// action's own check decides whether it is carried out.
void CharacterController::BushChanged() {
    if (!_inBush) return;
    const auto& action = _model->Bushes().empty() ? _bushOff : _bushOn;
    if (action->Check(_model.get())) action->Make(_model.get());
}

bool CharacterController::CheckInBushNotVisible() const { return _inBush && _inBush->Activated(); }

void CharacterController::SetOutVision(bool state) {
    // The visible state is worked out at once, so the change does not wait for the next Update.
    _outVision = state;
    UpdateVisibleState();
}

// A strike by a character out of vision shows neither effect nor notice. The target may have no
// animator, or there may be no target, and the effect is then played with null. The miss notice
// does not depend on an animator.
void CharacterController::TargetHit(StrikeVerdict verdict) {
    if (_outVision) return;
    if (auto* animator = Animator()) {
        auto* target = Target.Item() ? Target.Item()->Animator() : nullptr;
        animator->PlayWeaponSfx(target ? target->CharacterContainer : nullptr, verdict != StrikeVerdict::True);
    }
    if (verdict == StrikeVerdict::Miss) _battle->FloatingNotice.Raise(*this, MissNotice);
}

void CharacterController::PlaySound(const std::string& id) {
    auto* sound = _battle ? _battle->Services().Sound : nullptr;
    if (!sound || id.empty()) return;
    engine::Transform* at = nullptr;
    // Without a root the sound is still played, with no transform to place it at.
    if (auto* root = _container ? _container->Transfrom.Get() : nullptr) at = &root->GetTransform();
    sound->PlaySound(id, at, true, false);
}

void CharacterController::ShowNumber(double amount, HpHudType type) { _battle->FloatingNumber.Raise(*this, amount, type); }

void CharacterController::Update() {
    if (!_initialised || _disposed) return;
    if (!_isDead) {
        _numbers->Draw([this](double amount, HpHudType type) { ShowNumber(amount, type); });
        StepActionView();
        // Stepping the view can lead to Dispose, and the checkers must not be updated once they
        // are disposed.
        if (_disposed) return;
        UseTargetChecker->Update();
        EnemyTargetChecker->Update();
    }
    // Also runs for the dead, since a body can pass in and out of vision like a living character.
    UpdateVisibleState();
}

void CharacterController::StepActionView() {
    if (!_currentView) return;
    // A finished view is dropped and the slot stays empty until the queue reports a new head.
    if (_currentView->IsCompleted()) {
        _currentView.reset();
        return;
    }
    // Held: an update may change the queue's head and so replace the current view.
    const auto view = _currentView;
    if (!view->IsPlaying()) view->Start();
    view->Update();
}

void CharacterController::UpdateVisibleState() {
    // The player's character is never hidden by this method.
    if (_isPlayer || !_container) return;
    bool visible = !_outVision;
    // Hidden in a bush until a strike of its own shows it for the break time.
    if (visible && _inBush && !_isDead && !_model->Visible() && _model->InBushVisibleState())
        visible = !_inBush->CheckInvise(_battle->Services().Clock->Now());
    auto* body = _container->MeshRenderer.Get();
    // Body, label and animator are touched only on a change, which makes it cheap to call each
    // frame. The calls are needed that often because the bush check depends on the clock.
    if (!body || body->Enabled() == visible) return;
    body->SetEnabled(visible);
    if (_nameLabel) _nameLabel->SetShown(visible && !_isDead);
    if (auto* animator = Animator()) {
        animator->SetVisible(visible);
        animator->ActivateWeapon(visible);
    }
}

void CharacterController::LateUpdate() {
    if (!_initialised || _disposed || IsCinematic) return;
    auto* container = _container.Get();
    auto* root = container ? container->Transfrom.Get() : nullptr;
    if (!root) return;
    // The cap at 1 keeps a long frame from turning past the target. With a RotationSpeed of 10 and
    // a frame of 0.02 seconds t is 0.2, so a speed going from 0 to 1 reads 0.2, then 0.36.
    const float t = std::min(1.0f, static_cast<float>(_battle->FrameTime()) * RotationSpeed);
    _rotation = glm::slerp(_rotation, _targetRotation, t);
    // Most characters stand or walk straight: a rotation the root holds already, to the bit, is not
    // set again, which would only have the physics look at the body's colliders again.
    auto& transform = root->GetTransform();
    const engine::Quaternion rotation = glm::normalize(_rotation);
    if (std::memcmp(&rotation, &transform.LocalRotation(), sizeof rotation) != 0) transform.SetLocalRotation(_rotation);
    _speed += (_targetSpeed - _speed) * t;
    if (auto* animator = container->AnimatorController.Get()) animator->SetMoveSpeed(_speed);
    if (!_nameLabel || _isDead) return;
    const auto* cameras = _battle->CameraSystem();
    auto* camera = cameras ? cameras->LocationCamera : nullptr;
    auto* neck = container->NeckTransform.Get();
    // Placed last, after the root has turned, so that the label uses the neck's position of this
    // frame.
    if (camera && neck) _nameLabel->Place(*camera, neck->GetTransform().Position());
}

// Can be called again without effect. The views are disposed while battle and model are still
// held, and the subscriptions go before the marks and checkers, so no model event reaches a
// half-closed view.
void CharacterController::Dispose() {
    if (_disposed) return;
    StopAllRoutines();
    if (_idleView) _idleView->Dispose();
    // The idle view may also be the current one; the comparison keeps it from being disposed
    // twice.
    if (_currentView && _currentView != _idleView) _currentView->Dispose();
    if (_numbers) _numbers->Clear();
    if (_modelView) _modelView->Dispose();
    _currentView.reset();
    _connections.DisconnectAll();
    _inBush.reset();
    _weaponDurability.Disconnect();
    DisposeMarks();
    if (UseTargetChecker) UseTargetChecker->Dispose();
    if (EnemyTargetChecker) EnemyTargetChecker->Dispose();
    if (auto* animator = Animator()) animator->SetWeapon({}, false);
    _nameLabel.reset();
    _idleSounds = {};
    _disposed = true;
}

void CharacterController::InitMarks() {
    if (!_container) return;
    // One marks object is shared by the door trigger and both marks, and lives as long as any of
    // them holds it.
    auto marks = std::make_shared<CharacterViewMarks>(*this);
    if (auto* door = _container->DoorTrigger.Get()) door->Init(marks);
    AttachDoorTrigger(*this, _model, *_battle->Services().References);
    if (auto* mark = _container->UseMark.Get()) mark->Init(marks);
    if (auto* mark = _container->EnemyMark.Get()) mark->Init(marks);
    if (auto* volume = _container->UseVolume.Get()) {
        // Owner and marks are handed over before Init, so the volume knows whose it is when it
        // starts.
        volume->Owner = &GetGameObject();
        volume->Feed(UseMarck);
        volume->Init();
    }
    if (auto* volume = _container->EnemyVolume.Get()) {
        volume->Owner = &GetGameObject();
        volume->Feed(EnemyMarck);
        volume->Init();
    }
    // Only the player's character starts this part; for others it stays without a model.
    if (auto* bush = _container->InBushVisible.Get(); bush && _isPlayer) bush->Init(*_model);
}

void CharacterController::DisposeMarks() {
    if (!_container) return;
    // The marks first: the checkers of other views let go of them before their volumes close.
    if (auto* mark = _container->UseMark.Get()) mark->Dispose();
    if (auto* mark = _container->EnemyMark.Get()) mark->Dispose();
    if (auto* volume = _container->UseVolume.Get()) volume->Dispose();
    if (auto* volume = _container->EnemyVolume.Get()) volume->Dispose();
    if (auto* bush = _container->InBushVisible.Get()) bush->Dispose();
}

// The guard in Dispose makes this harmless when the view was disposed before its object is
// destroyed.
void CharacterController::OnDestroy() { Dispose(); }

}  // namespace game
