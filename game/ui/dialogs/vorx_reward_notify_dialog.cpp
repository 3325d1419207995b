/*
 * Shows the result of a zone match and applies it to the player's rank as it opens. SetValues has
 * to come before Show, because OnShow reads the kills and place, draws the old rank, updates it
 * and starts the presentation coroutine. That coroutine counts up three rows of points and then
 * moves the rank bar from the old points to the new. The rank is already updated when the
 * animation starts, so stopping it early affects only what is displayed.
 */
#include "game/ui/dialogs/vorx_reward_notify_dialog.h"

#include <algorithm>
#include <string>

#include "engine/base/errors.h"
#include "engine/localization/localization.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/label.h"
#include "game/ui/rank/rank_view_controller.h"
#include "game/ui/ui_game_manager.h"
#include "game/zone/rank.h"

namespace game {

namespace {

// Linear interpolation with the fraction clamped to [0, 1], in single precision.
float Lerp(float from, float to, double elapsed, double duration) {
    // The last frame usually overshoots the duration; the clamp makes it land on the end value.
    // From 100 to 200 with 1.5 s of 2 s elapsed, t is 0.75 and the result 175.
    const float t = std::clamp(static_cast<float>(elapsed / duration), 0.0f, 1.0f);
    return from + (to - from) * t;
}

void SetAmount(const VorxResultStatItemContainer& row, std::int32_t value) {
    if (row.Amount) row.Amount->SetText(std::to_string(value));
}

}  // namespace

void VorxRewardNotifyDialogContoller::SetValues(std::int32_t kills, std::int32_t place) {
    _kills = kills;
    _place = place;
}

void VorxRewardNotifyDialogContoller::OnInit() {
    if (Container.RankView) Container.RankView->Init(*Manager());
}

void VorxRewardNotifyDialogContoller::OnShow() {
    // _place counts from 0, so the winner's 0 is shown as 1.
    if (Container.PlaceLabel)
        Container.PlaceLabel->SetText(Manager()->Localization().Translate(PlaceTerm, {std::to_string(_place + 1)}));
    _rank = Manager()->PlayerRank();
    if (!_rank) throw engine::InvalidOperationError("the zone result is shown without the player's rank");
    // The old level and points must be read before Update() below, which returns the new points
    // and fills actualLevel. The animation needs both ends.
    const auto lastLevel = _rank->Level();
    const std::int32_t lastBp = _rank->BattlePoints();
    if (Container.RankView) Container.RankView->Draw(*lastLevel, lastBp);
    std::shared_ptr<const IRankLevelDescription> actualLevel;
    // This runs on each OnShow, so one match should be shown once.
    const std::int32_t actualBp = _rank->Update(_kills, _place, actualLevel);
    // A presentation still running is stopped first, so that two of them do not write to the same
    // labels.
    StopRoutine(_presentation);
    _presentation = StartRoutine(Presentation(lastLevel, lastBp, actualLevel, actualBp));
}

// Plays in strict sequence, each co_await finishing before the next begins: about 5.5 s in all,
// from 2 s of pauses, three counts of 0.5 s and 2 s of bar. The levels are taken by value so that
// the coroutine keeps them alive while suspended. With ten enemies and _place 3, the place points
// are computed from 7.
engine::Routine VorxRewardNotifyDialogContoller::Presentation(std::shared_ptr<const IRankLevelDescription> lastLevel,
                                                              std::int32_t lastBp,
                                                              std::shared_ptr<const IRankLevelDescription> actualLevel,
                                                              std::int32_t actualBp) {
    // The points are those the update applied, computed with the level before the match.
    const std::int32_t placeBp = Rank::ComputePlaceBp(*lastLevel, _rank->Description().EnemyCount() - _place);
    const std::int32_t killBp = Rank::ComputeKillBp(*lastLevel, _kills);
    co_await engine::WaitForSeconds(1.0);
    co_await CountUp(Container.PlacePoints, placeBp);
    co_await engine::WaitForSeconds(0.5);
    co_await CountUp(Container.KillPoints, killBp);
    co_await engine::WaitForSeconds(0.5);
    co_await CountUp(Container.TotalPoints, placeBp + killBp);
    co_await MoveBar(std::move(lastLevel), lastBp, std::move(actualLevel), actualBp);
}

// The row is a copy for the same reason: the coroutine outlives the expression that started it.
// Values are cut to whole numbers, so a target of 45 reads 22 halfway through and 45 at the end. A
// target of 0 still takes the full time.
engine::Routine VorxRewardNotifyDialogContoller::CountUp(VorxResultStatItemContainer row, std::int32_t target) {
    if (row.Root) row.Root->SetActive(true);
    SetAmount(row, 0);
    double elapsed = 0;
    while (elapsed < CountSeconds) {
        co_await engine::NextFrame();
        elapsed += Time().deltaTime;
        SetAmount(row, static_cast<std::int32_t>(Lerp(0.0f, static_cast<float>(target), elapsed, CountSeconds)));
    }
}

engine::Routine VorxRewardNotifyDialogContoller::MoveBar(std::shared_ptr<const IRankLevelDescription> lastLevel,
                                                         std::int32_t lastBp,
                                                         std::shared_ptr<const IRankLevelDescription> actualLevel,
                                                         std::int32_t actualBp) {
    RankViewController* view = Container.RankView;
    bool redrawn = false;
    double elapsed = 0;
    while (elapsed < BarSeconds) {
        co_await engine::NextFrame();
        elapsed += Time().deltaTime;
        const float points = Lerp(static_cast<float>(lastBp), static_cast<float>(actualBp), elapsed, BarSeconds);
        const IRankLevelDescription* level = lastLevel.get();
        // The bar is measured against the old level until the moving points reach the new level's
        // lower bound. Going from 90 to 120 with the new level starting at 100, it shows 97.5 in
        // the old level after 0.5 s and 105 in the new one after 1 s.
        if (actualLevel != lastLevel && points >= static_cast<float>(actualLevel->LeftBp())) {
            level = actualLevel.get();
            // Drawn a single time, at the crossing; after that only the fill changes from frame to
            // frame.
            if (!redrawn && view) view->Draw(*actualLevel, actualBp);
            redrawn = true;
        }
        if (view && view->Container.RankPoint) view->Container.RankPoint->SetFillAmount(RankViewController::Fill(*level, points));
    }
}

void VorxRewardNotifyDialogContoller::OnConfirmButtonClick() {
    ModalDialogController::OnConfirmButtonClick();
    if (OnConfirm) OnConfirm();
}

void VorxRewardNotifyDialogContoller::Dispose() {
    OnConfirm = nullptr;
    // Stopped before the rank view is disposed, because the routine draws through that view.
    StopRoutine(_presentation);
    if (Container.RankView) Container.RankView->Dispose();
    ModalDialogController::Dispose();
}

}  // namespace game
