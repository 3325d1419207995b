/*
 * Shows a rank level's name, picture and progress, and renews the name when the language changes.
 * Init stores the manager and subscribes, Draw fills the widgets, and Dispose ends the
 * subscription. Names and pictures are found through the ids of the player's rank and of the
 * level, so Draw throws when the player has no rank yet.
 */
#include "game/ui/rank/rank_view_controller.h"

#include "engine/base/errors.h"
#include "engine/localization/localization.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "game/core/references.h"
#include "game/ui/ui_game_manager.h"
#include "game/zone/rank.h"

namespace game {

namespace {

Rank& PlayerRankOf(IUiGameManager& manager) {
    Rank* rank = manager.PlayerRank();
    if (!rank) throw engine::InvalidOperationError("the rank view needs the player's rank");
    return *rank;
}

}  // namespace

void RankViewController::Init(IUiGameManager& manager) {
    _manager = &manager;
    _languageConnection.Disconnect();
    _languageConnection = manager.Localization().LanguageChanged.Subscribe([this](const std::string&) { RefreshName(); });
}

const RankLevelDescriptionView& RankViewController::ViewOf(const IRankLevelDescription& level) const {
    const auto& rank = PlayerRankOf(*_manager);
    return *References::Instance().RanksView().At(rank.Id())->Levels().At(level.Id());
}

// For a level from 100 to 300, 150 points give (150 - 100) / 200 = 0.25.
float RankViewController::Fill(const IRankLevelDescription& level, float battlePoints) {
    const std::int32_t span = level.RightBp() - level.LeftBp();
    // Avoids a division by zero: with both bounds at 500, 499 points give 0 and 500 points give 1.
    if (span == 0) return battlePoints >= static_cast<float>(level.LeftBp()) ? 1.0f : 0.0f;
    return (battlePoints - static_cast<float>(level.LeftBp())) / static_cast<float>(span);
}

void RankViewController::Draw(const IRankLevelDescription& level, std::int32_t battlePoints) {
    if (!_manager) throw engine::InvalidOperationError("the rank view is drawn before Init");
    const RankLevelDescriptionView& view = ViewOf(level);
    if (Container.RankName) Container.RankName->SetText(_manager->Localization().Translate(view.Name()));
    if (Container.RankPoint) Container.RankPoint->SetFillAmount(Fill(level, static_cast<float>(battlePoints)));
    if (Container.RankImage) {
        // The sprite is set first because the native size is taken from it.
        Container.RankImage->SetSprite(_manager->GetSprite(view.Image()));
        Container.RankImage->SetNativeSize();
    }
}

// Only the name depends on the language, so picture and fill stay as drawn. The name is that of
// the rank's current level, not of the level last passed to Draw.
void RankViewController::RefreshName() {
    // Before the profile exists there is no rank to name.
    if (!Container.RankName || !_manager->PlayerRank()) return;
    const auto& level = PlayerRankOf(*_manager).Level();
    Container.RankName->SetText(_manager->Localization().Translate(ViewOf(*level).Name()));
}

void RankViewController::Dispose() { _languageConnection.Disconnect(); }

}  // namespace game
