#pragma once

#include <cstdint>

#include "engine/base/event.h"
#include "game/ui/kit/controller_base.h"

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace game {

class IRankLevelDescription;
class IUiGameManager;
class RankLevelDescriptionView;

struct RankViewContainer {
    // Non-owning, provided by the scene.
    engine::Label* RankName = nullptr;
    engine::Image* RankImage = nullptr;
    engine::Image* RankPoint = nullptr;  // filled: the progress within the level
};

// Draws one level of the player's rank ladder: its translated name, its picture and the battle
// points reached within it. Follows language changes from Init until Dispose.
class RankViewController : public ControllerBase {
public:
    RankViewContainer Container;

    void Init(IUiGameManager& manager);
    // The view entry of the level must exist in "ranks_view" under the player's ladder.
    void Draw(const IRankLevelDescription& level, std::int32_t battlePoints);
    void Dispose() override;

    // The fraction of the level that the points fill. A level without a span is full once reached.
    static float Fill(const IRankLevelDescription& level, float battlePoints);

private:
    const RankLevelDescriptionView& ViewOf(const IRankLevelDescription& level) const;
    void RefreshName();

    IUiGameManager* _manager = nullptr;  // non-owning: the game manager outlives its views
    engine::Connection _languageConnection;
};

}  // namespace game
