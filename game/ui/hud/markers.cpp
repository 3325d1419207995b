/*
 * Connects the trigger volumes around characters with the HUD: contacts become targets for the
 * attack and use buttons, and characters near the player are flagged visible. A mark passes
 * contacts on between Init and Dispose, and its Init also fetches the avatar view that the tag and
 * sound getters dereference, so Init has to come before them. The bush volume finds a character
 * through the CharacterDoorTrigger on the object it touches, and remembers whom it has shown so
 * that it can hide them again.
 */
#include "game/ui/hud/markers.h"

#include "engine/base/errors.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "game/battle/character_controller.h"
#include "game/characters/avatars/avatar_view_description.h"
#include "game/characters/character_model.h"
#include "game/core/references.h"

namespace game {

namespace {

// Throws instead of returning null, so whoever stores the result at Init can use it later without
// a check.
std::shared_ptr<const AvatarViewDescription> AvatarViewOf(const CharacterModel& model) {
    auto view = References::Instance().AvatarsView().Get<AvatarViewDescription>(model.AvatarId());
    if (!view) throw engine::NullReferenceError("the avatar view \"" + model.AvatarId() + "\" is null");
    return view;
}

}  // namespace

CharacterModel& CharacterViewMarks::Model() const { return *_view.Model(); }
bool CharacterViewMarks::IsDead() const { return _view.IsDead(); }
bool CharacterViewMarks::CheckUse() const { return _view.CheckUse(); }
bool CharacterViewMarks::CheckEnemyAttack() const { return _view.CheckEnemyAttack(); }
engine::Transform& CharacterViewMarks::GetUseTransform() const { return _view.GetUseTransform(); }
// Gives 0 when the view has no container or the container has no mover.
float CharacterViewMarks::MoverRadius() const {
    const auto* container = _view.Container();
    const auto* mover = container ? container->CharacterMove.Get() : nullptr;
    return mover ? mover->Radius() : 0.0f;
}

void CharacterDoorTrigger::Init(std::shared_ptr<IMarkedCharacter> character) {
    _character = std::move(character);
    _avatarView = AvatarViewOf(_character->Model());
    _controllerTag = _avatarView->UseControllerTag();
}

// Feed's handlers capture this mark and a volume by reference, so they are disconnected here. Init
// alone does not bring them back: a mark used again needs Feed again.
void MarckController::Dispose() {
    Inited = false;
    _fed.DisconnectAll();
    TriggerEnter.Clear();
    TriggerExit.Clear();
}

void MarckController::OnTriggerEnter(engine::Collider& other) {
    if (Inited) TriggerEnter.Raise(other);
}

void MarckController::OnTriggerExit(engine::Collider& other) {
    if (Inited) TriggerExit.Raise(other);
}

void CharacterMarck::Init(std::shared_ptr<IMarkedCharacter> character) {
    _character = std::move(character);
    _avatarView = AvatarViewOf(_character->Model());
    // Opened last: if the avatar view is missing, the throw above leaves a new mark deaf to
    // triggers.
    MarckController::Init();
}

void CharacterMarck::Dispose() {
    MarckController::Dispose();
    // A copy: the checker's handler may replace the one it runs from.
    if (auto handler = _onDestroyObject) handler(Target());
}

bool EnemyMarckController::CheckUse() {
    const CharacterModel& model = _character->Model();
    // A character in a bush passes only while flagged visible, which the player's bush volume does
    // on contact; outside a bush the flag does not matter.
    return _character->CheckEnemyAttack() && (model.Visible() || !model.InBushVisibleState());
}

const std::string& EnemyMarckController::ControllerTag() const { return _avatarView->AttackControllerTag(); }

float UseMarckController::Radius() const { return UseCollider ? UseCollider->Radius() : 0.0f; }

engine::Collider& UseMarckController::Collider() const {
    if (!UseCollider) throw engine::NullReferenceError("the use mark has no collider");
    return *UseCollider;
}

engine::NavMeshObstacle& UseMarckController::Obstacle() const {
    if (!ObstacleRef) throw engine::NullReferenceError("the use mark has no obstacle");
    return *ObstacleRef;
}

const std::string& UseMarckController::ControllerTag() const { return _avatarView->UseControllerTag(); }

engine::Vector3 UseMarckController::BoundsSize() const { return UseCollider ? UseCollider->GetBounds().Size() : engine::Vector3(0.0f); }

std::shared_ptr<IInventories> UseMarckController::Inventories() { return _character->Model().Inventories(); }

const std::string& UseMarckController::LootSound() { return _avatarView->LootSound(); }

void InBushVisibleMarckController::Init(CharacterModel& player) {
    _player = &player;
    _inited = true;
}

// Null for an object without a character and for the player's own model, which is recognised by
// address.
CharacterModel* InBushVisibleMarckController::Other(engine::Collider& other) const {
    const auto* door = other.GetGameObject().GetComponent<CharacterDoorTrigger>();
    if (!door || !door->Character()) return nullptr;
    CharacterModel& model = door->Character()->Model();
    return &model == _player ? nullptr : &model;
}

void InBushVisibleMarckController::OnTriggerEnter(engine::Collider& other) {
    if (!_inited) return;
    auto* const door = other.GetGameObject().GetComponent<CharacterDoorTrigger>();
    CharacterModel* model = Other(other);
    // A model from Other implies that door and its character are set, so neither is checked again.
    if (!model || door->Character()->IsDead()) return;
    model->SetVisible(true);
    _visibles.insert(model);
}

// Has no check for death, unlike the entry: a character that died inside must still lose the flag
// and leave the set.
void InBushVisibleMarckController::OnTriggerExit(engine::Collider& other) {
    if (!_inited) return;
    CharacterModel* model = Other(other);
    if (!model) return;
    model->SetVisible(false);
    _visibles.erase(model);
}

// Characters still inside get no exit once _inited is false, so they are hidden here. The set
// holds plain pointers, so those models must still exist at this point.
void InBushVisibleMarckController::Dispose() {
    for (auto* model : _visibles) model->SetVisible(false);
    _visibles.clear();
    _inited = false;
    _player = nullptr;
}

}  // namespace game
