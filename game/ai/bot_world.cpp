/*
 * Keeps the single pointer through which bot code reaches the running battle's world, and builds
 * the alive, current-target and facing helpers on it, so a world must be installed before any of
 * them is called.
 */
#include "game/ai/bot_world.h"

#include "engine/base/errors.h"
#include "game/ui/kit/ui_extensions.h"

namespace game {
namespace {

// Returns the pointer by reference so that SetInstance can assign through it.
IBotWorld*& Installed() {
    static IBotWorld* world = nullptr;
    return world;
}

}  // namespace

IBotWorld& IBotWorld::Instance() {
    auto* world = Installed();
    if (!world) throw engine::NullReferenceError("no bot world is installed");
    return *world;
}

// Takes no ownership; passing null uninstalls the world, after which Instance throws.
void IBotWorld::SetInstance(IBotWorld* world) { Installed() = world; }

bool IsAlive(const CharacterModel& character) { return IBotWorld::Instance().StatAmount(character, "health") > 0; }

CharacterModel* CurrentTarget(Player& player, LocationModel& location, const CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    // The player flag wins, so a leftover index is not consulted.
    if (world.TargetPlayer(owner)) return world.PlayerCharacter(player);
    const auto& index = world.TargetIndex(owner);
    if (index.empty()) return nullptr;
    return world.FindCharacter(location, index);
}

void FaceTarget(CharacterModel& owner, const CharacterModel& target) {
    auto& world = IBotWorld::Instance();
    const auto direction = world.Position(target) - world.Position(owner);
    if (glm::dot(direction, direction) > 0.0f) world.SetRotation(owner, Vector2Extension::RotationVector(direction));
}

}  // namespace game
