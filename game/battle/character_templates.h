#pragma once

namespace engine {
class TemplateRegistry;
}

namespace game {

class References;

// A template for every avatar view path ("prefab", "prefabs_location") that nobody registered:
// a coloured upright body with its capsule and the character view, the player's blue and the
// others in their health-bar colour. The skinned characters replace them by registering first.
void RegisterCharacterTemplates(engine::TemplateRegistry& templates, const References& references);

}  // namespace game
