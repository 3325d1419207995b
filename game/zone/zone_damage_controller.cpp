/*
 * Builds the two zone objects of a match and deals the damage outside the safe circle. Registered
 * templates create the objects; Init then hands over the match's data, Enable shows the circle
 * and, on the damaging zone, starts a routine that waits and hits in turn until Dispose stops it.
 * The plain zone shares the same calls but only shows itself.
 */
#include "game/zone/zone_damage_controller.h"

#include <cmath>

#include "engine/base/errors.h"
#include "engine/scene/game_object.h"
#include "engine/scene/template_registry.h"
#include "engine/scene/transform.h"
#include "engine/scene/world.h"
#include "game/battle/battle_controller.h"
#include "game/battle/character_controller.h"
#include "game/characters/character_model.h"
#include "game/characters/characters.h"
#include "game/location/location_model.h"
#include "game/zone/i_vorx.h"
#include "game/zone/vorx_descriptions.h"

namespace game {

// Gives shared pointers in a list of its own, so a caller can hit characters while walking it. The
// player is left out of the second loop and so appears once; without a location the list holds the
// player at most.
std::vector<std::shared_ptr<CharacterModel>> ViewedCharacters(const BattleController& battle) {
    std::vector<std::shared_ptr<CharacterModel>> result;
    const auto& player = battle.Character();
    if (player && battle.ViewOf(*player)) result.push_back(player);
    if (!battle.Location()) return result;
    for (const auto& character : battle.Location()->Characters()->Values())
        if (character != player && battle.ViewOf(*character)) result.push_back(character);
    return result;
}

// Must run before Enable. The zone, battle and circle are kept as plain pointers, while the
// location is shared until Dispose.
void ZoneDamageController::Init(const VorxZoneDescription& zone, BattleController& battle,
                                std::shared_ptr<LocationModel> location, const VorxZone& safe) {
    _zone = &zone;
    _battle = &battle;
    _location = std::move(location);
    _safe = &safe;
    _initialised = true;
}

void ZoneDamageController::Enable() {
    if (!_initialised) throw engine::InvalidOperationError("the zone damage is enabled before its Init");
    // Stopping the earlier routine keeps a second Enable from running two loops and doubling the
    // damage.
    StopRoutine(_damage);
    _damage = StartRoutine(Damage());
}

engine::Routine ZoneDamageController::Damage() {
    while (true) {
        // The delay is read again on each turn, and the wait comes first, so nobody is hit at the
        // moment of enabling.
        co_await engine::WaitForSeconds(_zone->DamageDelay());
        DamagePass();
    }
}

void ZoneDamageController::DamagePass() {
    if (!_initialised) return;
    // Hits are reported as coming from the zone object's position, or from the origin when there
    // is no transform.
    const auto position = CachedTransform() ? CachedTransform()->Position() : engine::Vector3(0.0f);
    for (const auto& character : ViewedCharacters(*_battle)) {
        // A character with no health left is skipped even if it is not yet marked dead.
        if (character->IsDead() || (*character->Stats())["health"].Amount() <= 0) continue;
        const auto at = character->Position();
        // Only x and z are tested, so height does not matter.
        if (_safe->CheckInZone(at.x, at.z, 0.0f)) continue;
        // The amount is generated anew for each character, then cut toward zero: 7.9 becomes a hit
        // of 7.
        const double amount = _zone->Damage()->Generate(_location.get(), nullptr);
        character->Hit(static_cast<std::int32_t>(std::trunc(amount)), position, nullptr, 0, "", "");
    }
}

// Clearing the flag turns later passes into no-ops and makes Enable throw until the next Init.
void ZoneDamageController::Dispose() {
    StopRoutine(_damage);
    _damage = {};
    _initialised = false;
    _location.reset();
}

void VorxZoneController::Init(BattleController&, std::shared_ptr<LocationModel>, const VorxZoneDescription&,
                              const VorxZone&) {}

void VorxZoneController::Enable() {
    if (auto* root = Container ? Container->Root.Get() : nullptr) root->SetActive(true);
}

void VorxDamageZoneController::Init(BattleController& battle, std::shared_ptr<LocationModel> location,
                                    const VorxZoneDescription& zone, const VorxZone& safe) {
    if (!DamageController) throw engine::NullReferenceError("the damaging zone object has no damage controller");
    DamageController->Init(zone, battle, std::move(location), safe);
}

// Shows the circle first, then starts the damage, which throws if Init has not run.
void VorxDamageZoneController::Enable() {
    VorxZoneController::Enable();
    if (DamageController) DamageController->Enable();
}

void VorxDamageZoneController::Dispose() {
    if (DamageController) DamageController->Dispose();
}

namespace {

template <class Controller>
void BuildZone(engine::GameObject& root) {
    auto& container = root.AddComponent<VorxZoneContainer>();
    auto& shown = root.GetWorld().CreateGameObject("Root", &root.GetTransform());
    // The child starts hidden and is shown by Enable. The controllers sit on the parent, which
    // stays active.
    shown.SetActive(false);
    container.Root = shown;
    container.Transforms.push_back(&shown.GetTransform());
    auto& controller = root.AddComponent<Controller>();
    controller.Container = container;
    // The check is made at compile time because the plain controller has no DamageController
    // member.
    if constexpr (std::is_same_v<Controller, VorxDamageZoneController>)
        controller.DamageController = root.AddComponent<ZoneDamageController>();
}

}  // namespace

// A path that is already registered keeps its builder, so repeated calls are harmless.
void RegisterVorxZoneTemplates(engine::TemplateRegistry& templates) {
    if (!templates.Contains(BlueZonePath)) templates.Register(BlueZonePath, BuildZone<VorxDamageZoneController>);
    if (!templates.Contains(WhiteZonePath)) templates.Register(WhiteZonePath, BuildZone<VorxZoneController>);
}

}  // namespace game
