/*
 * Holds the fixed table of rendering switches per quality level, and passes on the manager's own
 * selection by reference, so callers see later changes.
 */
#include "game/render/quality_levels.h"

#include "game/shell/game_manager.h"

namespace game {

// The initialisers follow the field order of QualityLevelSettings, so reordering its fields
// changes their meaning.
std::optional<QualityLevelSettings> SettingsOf(GraphicsQuality quality) {
    switch (quality) {
        case GraphicsQuality::Low: return QualityLevelSettings{256, false, std::nullopt, false, false, false, false};
        case GraphicsQuality::High: return QualityLevelSettings{512, false, std::nullopt, true, true, false, false};
        case GraphicsQuality::Ultra: return QualityLevelSettings{1024, true, 1.2f, true, true, true, true};
        default: return std::nullopt;
    }
}

Selection<std::optional<GraphicsQuality>>& QualitySelection(GameManager& manager) { return manager.QualityChanged; }

}  // namespace game
