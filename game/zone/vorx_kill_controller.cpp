/*
 * Flags characters far from the player as out of vision and kills the surplus of them, both by the
 * same squared distance. Each controller does nothing while the battle or its player character is
 * missing.
 */
#include "game/zone/vorx_kill_controller.h"

#include <memory>
#include <vector>

#include "game/battle/battle_controller.h"
#include "game/battle/character_controller.h"
#include "game/characters/character_model.h"
#include "game/core/state.h"
#include "game/core/states.h"
#include "game/rules/rule_services.h"
#include "game/zone/zone_damage_controller.h"

namespace game {
namespace {

// Stays squared to spare a root: an offset of (9, 0, 0) gives 81, which is over the limit of 80,
// while (8, 0, 4) gives exactly 80 and is not far.
float DistanceSqr(const CharacterModel& a, const CharacterModel& b) {
    const auto d = a.Position() - b.Position();
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace

void VorxOutVisionHideController::Update() {
    if (!BattleController || !BattleController->Character()) return;
    const auto& player = *BattleController->Character();
    for (const auto& [model, view] : BattleController->Characters())
        view->SetOutVision(DistanceSqr(player, *model) > FarDistanceSqr);
}

void VorxKillController::Cull() {
    if (!_battleController || !_battleController->Character()) return;
    const auto& player = *_battleController->Character();
    std::vector<std::shared_ptr<CharacterModel>> far;
    for (const auto& character : ViewedCharacters(*_battleController))
        if (!character->IsDead() && DistanceSqr(player, *character) > FarDistanceSqr) far.push_back(character);
    // This return also keeps the unsigned subtraction below from wrapping. With five far
    // characters, 5 - 3 = 2, so the first two in the list are hit.
    if (far.size() <= static_cast<std::size_t>(MaxFar)) return;
    const std::size_t culled = far.size() - MaxFar;
    for (std::size_t i = 0; i < culled; ++i) {
        const auto& character = far[i];
        character->Hit(CullDamage, character->Position(), nullptr, 0, "", "");
        character->MakeDrop();
        const auto* state = character->States()->Values().Find("in_bush_not_visible");
        // A character without this state needs nothing more, and the loop goes on to the next one.
        if (!state) continue;
        if (auto* bush = dynamic_cast<InBushNotVisibleState*>(state->get()); bush && bush->Activated())
            bush->BreakInvise(RuleServices::Clock().Now());
    }
}

}  // namespace game
