/*
 * Builds a stack's tooltip by running the formatters its view lists, in list order, with game data
 * reached through the screen's host.
 */
#include "game/ui/inventory/loot_screen_host.h"

#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/ui/ui_game_manager.h"

namespace game {

const engine::Localization& LootTooltipManager::GetLocalization() const { return _host.UiManager().Localization(); }

std::string LootTooltipManager::FormatTooltip(const InventoryStackPtr& stack) const {
    const auto& view = GetReferences().InventoryStackViews().At(stack->Id());
    std::string text;
    for (const auto& kind : view->TooltipTypes()) {
        const auto line = FactoryManager::Factory()
                              .Build<TextFormatterInventoryStackViewBase>(kind, this, stack, view)
                              ->FormatText();
        if (line.empty()) continue;
        // The break goes before a line, not after it, so skipped lines leave no gap: "A", "" and
        // "B" give two lines, A and B.
        if (!text.empty()) text += "\n";
        text += line;
    }
    return text;
}

}  // namespace game
