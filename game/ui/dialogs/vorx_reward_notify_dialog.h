#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/scene/routine.h"
#include "game/ui/dialogs/modal_dialog_controller.h"
#include "game/zone/vorx_hud.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace game {

class IRankLevelDescription;
class Rank;
class RankViewController;

// One counted row of the result: hidden until its phase.
struct VorxResultStatItemContainer {
    // Non-owning, provided by the scene.
    engine::GameObject* Root = nullptr;
    engine::Label* Label = nullptr;  // the caption, set by the scene
    engine::Label* Amount = nullptr;
};

struct VorxRewardNotifyDialogContainer {
    // Non-owning, provided by the scene.
    engine::Label* PlaceLabel = nullptr;
    RankViewController* RankView = nullptr;
    VorxResultStatItemContainer PlacePoints;
    VorxResultStatItemContainer KillPoints;
    VorxResultStatItemContainer TotalPoints;
};

// The zone match's result. Showing it applies the match to the player's rank, then counts up the
// place, kill and total points and moves the rank bar from the old points to the new ones.
class VorxRewardNotifyDialogContoller : public ModalDialogController, public IVorxResult {
public:
    static constexpr const char* PlaceTerm = "vorx_reward_notify_custom_place_text";
    static constexpr double CountSeconds = 0.5;
    static constexpr double BarSeconds = 2.0;

    VorxRewardNotifyDialogContainer Container;
    // Raised after the confirm button hid the dialog.
    std::function<void()> OnConfirm;

    // Kills by the player; place counts the opponents still alive when the match ended for the
    // player (0 for the winner). Before Show.
    void SetValues(std::int32_t kills, std::int32_t place) override;
    void Show() override { ModalDialogController::Show(); }
    void SetOnConfirm(std::function<void()> handler) override { OnConfirm = std::move(handler); }
    void Dispose() override;
    // The presentation is still counting.
    bool Presenting() const { return _presentation.IsRunning(); }

protected:
    // The Back key leaves the result open.
    void OnNativeReturn() override {}
    void OnInit() override;
    void OnShow() override;
    void OnConfirmButtonClick() override;

private:
    engine::Routine Presentation(std::shared_ptr<const IRankLevelDescription> lastLevel, std::int32_t lastBp,
                                 std::shared_ptr<const IRankLevelDescription> actualLevel, std::int32_t actualBp);
    engine::Routine CountUp(VorxResultStatItemContainer row, std::int32_t target);
    engine::Routine MoveBar(std::shared_ptr<const IRankLevelDescription> lastLevel, std::int32_t lastBp,
                            std::shared_ptr<const IRankLevelDescription> actualLevel, std::int32_t actualBp);

    std::int32_t _kills = 0;
    std::int32_t _place = 0;
    Rank* _rank = nullptr;  // non-owning: the profile's, which outlives the battle scene
    engine::RoutineHandle _presentation;
};

}  // namespace game
