#pragma once

#include <optional>

#include "game/shell/graphics_quality.h"
#include "game/ui/kit/selection.h"

namespace game {

// What one graphics quality level switches on the rendering side.
struct QualityLevelSettings {
    int ShadowTextureSize = 256;
    bool SoftShadow = false;
    // Written to the shadow map only where set; other levels keep the size they found.
    std::optional<float> BlurSize;
    bool Fog = false;    // the shader keyword "FOG"
    bool High = false;   // "HIGH"
    bool Ultra = false;  // "ULTRA"
    bool Reflection = false;
};

// The settings of Low, High and Ultra; nothing for a value outside them.
std::optional<QualityLevelSettings> SettingsOf(GraphicsQuality quality);

class GameManager;

// The game manager's current level. Reached through here because the shell's headers and the
// renderer's cannot share a file (both name an Image).
Selection<std::optional<GraphicsQuality>>& QualitySelection(GameManager& manager);

}  // namespace game
