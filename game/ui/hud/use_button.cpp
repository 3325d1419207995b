/*
 * Runs the use button from the press to the opened loot. UseController remembers the target in
 * sight when the finger goes down, and Step hands it to the behaviour registered under the
 * target's tag. The behaviour walks the character to a point just before the target's box, then
 * opens a body directly or a container after its unlock. Behaviours report their walk or unlock
 * back through OnSetCurrentAction, and the button stays blocked until the character's action queue
 * shows another head. Init must run before presses count, and Dispose cuts the subscriptions
 * before it clears the behaviours.
 */
#include "game/ui/hud/use_button.h"

#include <algorithm>
#include <limits>

#include "engine/base/errors.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/clip_player.h"
#include "game/characters/actions/action_services.h"
#include "game/characters/actions/follow_actions.h"
#include "game/characters/character_model.h"
#include "game/characters/entity_actions.h"
#include "game/characters/simple_actions.h"
#include "game/core/entity.h"
#include "game/core/unlock.h"
#include "game/ui/dialogs/dialog_model_view.h"
#include "game/ui/dialogs/overlay_dialogs_controller.h"
#include "game/ui/hud/battle_hud_host.h"
#include "game/ui/hud/progress_bars.h"
#include "game/ui/inventory/loot_dialog.h"
#include "game/ui/kit/objects_cache_manager.h"
#include "game/ui/kit/ui_extensions.h"
#include "game/ui/ui_game_manager.h"

namespace game {

namespace {

// The distance along the ray to the box, 0 from inside it; the ray is known to point at its centre.
float DistanceToBox(engine::Vector3 origin, engine::Vector3 direction, engine::Vector3 centre, engine::Vector3 size) {
    // Starting at 0 keeps the result from going negative when the origin is inside the box. The
    // ray is in the box only once it has entered the range of all three axes, so the largest entry
    // counts: from the origin along x to a box 2 wide centred at x 5, the crossings are 4 and 6
    // and the result is 4.
    float entry = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float low = centre[axis] - size[axis] * 0.5f;
        const float high = centre[axis] + size[axis] * 0.5f;
        // A ray parallel to this axis would divide by nearly zero. A zero direction skips all
        // three axes and yields 0.
        if (std::abs(direction[axis]) < 1e-6f) continue;
        const float a = (low - origin[axis]) / direction[axis];
        const float b = (high - origin[axis]) / direction[axis];
        entry = std::max(entry, std::min(a, b));
    }
    return entry;
}

// The loot shows only behind an open lock; a lock without a requirement never holds.
bool LockOpen(const UnlockModel& unlock) {
    return unlock.State() || !unlock.Description()->UnlockRequirement();
}

// The target's use site: the target itself, or the site standing beside it on its object (a view
// that knows nothing of the use button).
template <class Site>
Site* SiteOf(IUseTargetController* target) {
    // A null target comes out of both casts as null, so the caller gets no site rather than a
    // crash.
    if (auto* site = dynamic_cast<Site*>(target)) return site;
    auto* component = dynamic_cast<engine::Component*>(target);
    return component ? component->GetGameObject().GetComponent<Site>() : nullptr;
}

}  // namespace

void OverlayUseFeedback::OpenLoot(std::shared_ptr<IInventories> inventories) {
    auto* overlay = _manager.DialogsModel().OverlayDialogs();
    // A missing overlay and a dialog of another type end in the same error below.
    auto* dialog = overlay ? dynamic_cast<LootDialog*>(overlay->LootDialog) : nullptr;
    if (!dialog) throw engine::NullReferenceError("the overlay dialogs have no loot dialog");
    dialog->SetInventory(std::move(inventories));
    dialog->Show();
}

void OverlayUseFeedback::PlaySound(const std::string& id) {
    if (auto* sound = _manager.Sound()) sound->PlaySound(id);
}

// Acts at once when the character already stands close enough, otherwise queues a walk and acts
// when it completes. Without a usable path it returns silently, and the press is spent all the
// same.
void UseBehaviorBase::CreateAction(IUseTargetController* target) {
    CurrentTarget = target;
    auto* site = SiteOf<IUseSite>(target);
    if (!site) {
        if (target) throw engine::InvalidCastError("the use target \"" + target->ControllerTag() + "\" has no bounds");
        Action();
        return;
    }
    CharacterModel& character = *_context.Character;
    const engine::Vector3 s = GetSourcePosition(*site);
    const engine::Vector3 p = character.Position();
    const engine::Vector3 offset = s - p;
    // The squared distance is compared, so 0.1 means about 0.32 units.
    if (glm::dot(offset, offset) <= 0.1f) {
        Action();
        return;
    }
    INavigationPaths* paths = ActionServices::Paths();
    std::vector<engine::Vector3> corners;
    if (!paths || !paths->CalculatePath(p, s, corners) || corners.empty()) return;
    const engine::Vector3 last = corners.back();
    // The path may end short of the standing point. An end more than 0.5 units off drops the use
    // instead of opening the target from afar; the height of the path's last corner is ignored.
    if (glm::distance(engine::Vector3(last.x, 0.0f, last.z), s) > 0.5f) return;
    const float speed = _context.View && _context.View->GetMaxSpeed() < 1.0f ? 0.5f : 1.0f;
    auto walk = std::make_shared<MovePathAction>(character, std::move(corners), speed);
    walk->Init();
    // The previous walk must be let go first: its completion would otherwise run Action on the new
    // CurrentTarget.
    _walkCanceled.Disconnect();
    _walkCompleted.Disconnect();
    // A walk that was cancelled (the queue taken by something else) opens nothing.
    auto canceled = std::make_shared<bool>(false);
    _walkCanceled = walk->OnCanceled().Subscribe([canceled](IEntityAction&) { *canceled = true; });
    _walkCompleted = walk->SubscribeCompleted([this, canceled](IEntityAction&) {
        _walkCompleted.Disconnect();
        _walkCanceled.Disconnect();
        if (!*canceled) Action();
    });
    // Raised before the walk is queued, so the button already holds this action if adding it
    // changes the head of the queue.
    OnSetCurrentAction.Raise(walk);
    character.Actions()->Add(walk);
}

// Goes nine tenths of the way from the character to the box, with the box centred at ground
// height. From the origin to a box 2 wide at x 5 the box is 4 away and the point lies at x 3.6.
// Inside the box, or exactly at its centre, the result is the character's own position, so
// CreateAction acts without a walk.
engine::Vector3 UseBehaviorBase::GetSourcePosition(IUseSite& target) const {
    const engine::Vector3 t = target.Transform().Position();
    const engine::Vector3 p = _context.Character->Position();
    const engine::Vector3 centre(t.x, 0.0f, t.z);
    const engine::Vector3 d = engine::NormalizedOrZero(centre - p);
    const float r = DistanceToBox(p, d, centre, target.BoundsSize());
    return p + d * r * 0.9f;
}

void UseBehaviorBase::Face(engine::Vector3 position) {
    CharacterModel& character = *_context.Character;
    character.SetRotation(Vector2Extension::RotationVector(position - character.Position()));
}

void UseBehaviorBase::Dispose() {
    _walkCompleted.Disconnect();
    _walkCanceled.Disconnect();
    OnSetCurrentAction.Clear();
    CurrentTarget = nullptr;
}

void UseCharacterBehavior::Action() {
    // The target itself must be the body; unlike for containers, other components of its object
    // are not searched.
    auto* body = dynamic_cast<IUseBodyTarget*>(CurrentTarget);
    if (!body) throw engine::InvalidCastError("the use target is not a character's body");
    Face(body->Transform().Position());
    _feedback.OpenLoot(body->Inventories());
    _feedback.PlaySound(body->LootSound());
}

void UseProcessBehaviour::Action() {
    _container = SiteOf<IUseContainerTarget>(CurrentTarget);
    if (!_container) throw engine::InvalidCastError("the use target is not a container");
    Face(_container->Transform().Position());
    const auto entity = _container->Entity();
    // A container without an entity and an entity without the model both lead to the error below.
    _unlock = entity ? entity->Get<UnlockModel>("unlock") : nullptr;
    if (!_unlock) throw engine::NullReferenceError("the container \"" + _container->ControllerTag() + "\" has no unlock");
    const auto look = _container->Look();
    const double duration = _unlock->Description()->UnlockDuration();
    // An open lock or a zero duration needs no timed action. A closed one is unlocked here first,
    // and OnUnlockComplete still checks that the lock really opened.
    if (_unlock->State() || duration <= 0.0) {
        if (!_unlock->State()) _unlock->Unlock(_container->LootEntity().get());
        OnUnlockComplete();
        return;
    }
    CharacterModel& character = *_context.Character;
    _unlockingAction = std::make_shared<UnlockLootObjectAction>(character, _container->LootEntity(), _unlock);
    _unlockingAction->Init();
    character.Actions()->Add(_unlockingAction);
    OnSetCurrentAction.Raise(_unlockingAction);
    _feedback.PlaySound(look.UnlockSound);
    // Subscriptions to an earlier unlock go first, so its end cannot release the bar of this one.
    _unlockConnections.DisconnectAll();
    // Completion, clearing and popping all end the unlock, but only completion may open the loot.
    // OnUnlockEnded disconnects all three, so the first to arrive decides.
    _unlockConnections += _unlockingAction->SubscribeCompleted([this](IEntityAction&) { OnUnlockEnded(true); });
    _unlockConnections += _unlockingAction->Cleared().Subscribe([this](IEntityAction&) { OnUnlockEnded(false); });
    _unlockConnections += _unlockingAction->Poped().Subscribe([this](IEntityAction&) { OnUnlockEnded(false); });
    // The bar is optional: without a manager, canvas or camera the unlock runs on unseen.
    if (!_bars.Manager || !_bars.Canvas || !_bars.Camera) return;
    auto& bar = _bars.Manager->CacheManager().Take<LootChestProgressBarController>(
        CacheType::Object, LootChestProgressBarController::PoolKey);
    bar.Init(*_bars.Manager, *_bars.Canvas, *_bars.Camera);
    bar.Show(_container->Transform(), duration, look.ProgressBarScale, look.ProgressBarOffset);
    _progressBar = &bar;
}

void UseProcessBehaviour::OnUnlockEnded(bool completed) {
    _unlockConnections.DisconnectAll();
    _unlockingAction = nullptr;
    ReleaseBar();
    if (completed) OnUnlockComplete();
}

void UseProcessBehaviour::ReleaseBar() {
    // A bar that has already stopped playing is just forgotten, not disposed a second time.
    if (_progressBar && _progressBar->IsPlaing()) _progressBar->Dispose();
    _progressBar = nullptr;
}

void UseProcessBehaviour::OnUnlockComplete() {
    // The timed action may finish with the lock still closed; then neither the container nor the
    // loot screen opens.
    if (!LockOpen(*_unlock)) return;
    _container->SetOpen();
    _feedback.OpenLoot(_container->Inventories());
    _feedback.PlaySound(_container->Look().LootSound);
}

void UseProcessBehaviour::Dispose() {
    _unlockConnections.DisconnectAll();
    ReleaseBar();
    _unlockingAction = nullptr;
    _container = nullptr;
    _unlock = nullptr;
    UseBehaviorBase::Dispose();
}

// May be called again: old subscriptions are dropped before new ones are made. Each tag gets its
// own behaviour object, so "loot" and "chest" share no unlock state.
void UseController::Init(const ActionButtonsContext& context, IUseFeedback& feedback, UseBarPlace bars) {
    _connections.DisconnectAll();
    _context = context;
    _feedback = &feedback;
    _connections += context.Character->Actions()->Changed().Subscribe([this](EntityActions&, IEntityAction& head) {
        // Any other action at the head means the awaited one is over or displaced, which frees the
        // button for the next press.
        if (&head != _currentAction.get()) _currentAction = nullptr;
    });
    _connections += context.UseChecker->OnVisionChange.Subscribe(
        [this](IUseTargetController* target) { OnVisionChange(target); });
    _useBehaviors.clear();
    _useBehaviors["loot"] = std::make_shared<UseProcessBehaviour>(context, feedback, bars);
    _useBehaviors["chest"] = std::make_shared<UseProcessBehaviour>(context, feedback, bars);
    for (const char* tag : {"character", "vorx_runaway_bot", "player"})
        _useBehaviors[tag] = std::make_shared<UseCharacterBehavior>(context, feedback);
    for (auto& [tag, behavior] : _useBehaviors)
        _connections += behavior->OnSetCurrentAction.Subscribe(
            [this](const std::shared_ptr<IEntityAction>& action) { _currentAction = action; });
    _initialised = true;
    // Draws the icon and starts inactive; the button becomes active with the checker's next change
    // to a target.
    OnVisionChange(nullptr);
}

UseBehaviorBase& UseController::Behavior(const std::string& tag) const {
    const auto it = _useBehaviors.find(tag);
    if (it == _useBehaviors.end()) throw engine::KeyNotFoundError("no use behaviour for the target tag \"" + tag + "\"");
    return *it->second;
}

// The trigger fires only when a target appears or disappears. Going from one target straight to
// another leaves the button shown without replaying "Show".
void UseController::OnVisionChange(IUseTargetController* target) {
    ShowIcon(Container.IconSprite, Container.DefaultSprite);
    const bool active = target != nullptr;
    if (active == _isActive) return;
    _isActive = active;
    if (Container.Animator) Container.Animator->SetTrigger(active ? "Show" : "Hide");
}

void UseController::OnEnable() {
    _pressed = _lastPressed = false;
    // Vision changes still arrive while the button is disabled, so the trigger is sent again for
    // the current state.
    if (_initialised && Container.Animator) Container.Animator->SetTrigger(_isActive ? "Show" : "Hide");
}

void UseController::OnDisable() { _pressed = _lastPressed = false; }

void UseController::OnPointerDown() {
    if (!_initialised) return;
    // A press a use already spent while the finger stayed down clicks.
    if (_pressed != _lastPressed) _feedback->PlaySound("sounds_interface_main_click");
    // With no target in sight both flags become false and the press does nothing. Once Step spends
    // a press, _pressed alone is cleared, and the difference marks it as used.
    _pressed = _lastPressed = _isActive;
    PressScale(Container.RootTransform, true);
    // The target is fixed at the press; looking at something else while holding does not change
    // it.
    _currentTarget = _context.UseChecker->CurrentTarget();
}

void UseController::OnPointerUp() {
    PressScale(Container.RootTransform, false);
    _pressed = _lastPressed = false;
}

// A press that meets a busy character or a target not yet usable stays pending and is tried again
// next frame, for as long as the finger is down.
void UseController::Step() {
    if (!_initialised || _currentAction || !_pressed) return;
    const auto& head = _context.Character->Actions()->Peek();
    if (head->Unbroken() || head->BlockUi()) return;
    if (!_currentTarget || !_currentTarget->CheckUse()) return;
    UseBehaviorBase& behavior = Behavior(_currentTarget->ControllerTag());
    if (behavior.Check()) behavior.CreateAction(_currentTarget);
    // Spent even if the behaviour declined or found no path, so one press makes one attempt.
    _pressed = false;
}

void UseController::Dispose() {
    _initialised = false;
    _connections.DisconnectAll();
    for (auto& [tag, behavior] : _useBehaviors) behavior->Dispose();
    _useBehaviors.clear();
    _currentAction = nullptr;
    _currentTarget = nullptr;
}

}  // namespace game
