#pragma once

#include <memory>

namespace engine {
class TemplateRegistry;
}

namespace game {

struct CharacterLooks;
class References;

// A template for every avatar view path ("prefab", "prefabs_location"), replacing the last battle's:
// the character's capsule, its marks and its view (bots and the others the bot view), and its body:
// with the looks, our skinned character, dressed and animated; without them (headless), a coloured
// upright body, the player's blue and the others in their health-bar colour.
void RegisterCharacterTemplates(engine::TemplateRegistry& templates, const References& references,
                                std::shared_ptr<const CharacterLooks> looks);

}  // namespace game
