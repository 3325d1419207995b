/*
 * Draws the zone match's HUD texts: players alive, the zone's stage with a clock, a fading centred
 * notice and a count of bots. The stage line and the notice subscribe to the match's status event
 * in Init and let go in Dispose, while the two counters are driven by direct calls. The notice
 * shares its label between zone warnings and the alive count, so a newer message replaces the one
 * on show. Labels may be absent, in which case the text is dropped.
 */
#include "game/ui/hud/zone_hud.h"

#include <algorithm>
#include <cstdio>

#include "engine/localization/localization.h"
#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/label.h"
#include "game/zone/vorx.h"
#include "game/zone/vorx_descriptions.h"

namespace game {
namespace {

void SetText(engine::Label* label, std::string text) {
    if (label) label->SetText(std::move(text));
}

}  // namespace

const engine::Localization& VorxPanelTerms::Terms() const {
    return Localization ? *Localization : engine::Localization::Main();
}

// --- alive counter

std::string VorxLifePlayersController::LifeText(const engine::Localization& localization, int maxCount,
                                                int dieCount) {
    // Deaths still counted after the match has ended (the cull runs until the lobby) never make
    // the count of players alive negative.
    return localization.Translate("vorx_life_players_count_key") + " " + std::to_string(std::max(0, maxCount - dieCount));
}

void VorxLifePlayersController::Init() { SetText(Text, ""); }

void VorxLifePlayersController::DrawText(int maxCount, int dieCount) {
    SetText(Text, LifeText(Terms(), maxCount, dieCount));
}

void VorxLifePlayersController::Dispose() { SetText(Text, ""); }

// --- zone status line

std::string VorxZoneInfoController::ClockText(std::int32_t seconds) {
    // A time of day: whole days wrap, and a negative count never reaches the model's reports.
    const int ofDay = ((seconds % 86400) + 86400) % 86400;
    // Five characters and the terminator fit. The remainder of a negative number is negative in
    // C++, hence the added day above: -5 becomes 86395 and prints as "59:55".
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", ofDay / 60 % 60, ofDay % 60);
    return text;
}

void VorxZoneInfoController::Init(Vorx& model) {
    // Dropping the old subscription first lets Init switch to another match without hearing both.
    _status.Disconnect();
    _vorx = &model;
    _status = model.OnChangeStatus.Subscribe(
        [this](VorxZoneStatus status, std::int32_t seconds) { DrawZoneStatus(status, seconds); });
    SetText(Text, "");
}

void VorxZoneInfoController::DrawZoneStatus(VorxZoneStatus status, std::int32_t seconds) {
    // Every status other than Scale and Wait, StartScaling included, falls to the last term. Wait
    // with 90 seconds gives the stable term, a line break and "01:30".
    const char* term = status == VorxZoneStatus::Scale  ? "vorx_zone_status_minimize_key"
                       : status == VorxZoneStatus::Wait ? "vorx_zone_status_stable_key"
                                                        : "vorx_zone_status_show_key";
    SetText(Text, Terms().Translate(term) + "\n" + ClockText(seconds));
}

// Switches off the whole object, not just the text; the status subscription stays until Dispose.
void VorxZoneInfoController::Hide() { GetGameObject().SetActive(false); }

void VorxZoneInfoController::Dispose() {
    SetText(Text, "");
    _status.Disconnect();
    _vorx = nullptr;
}

// --- centred notice

void VorxNotifyEventController::Init(Vorx& model) {
    Hide();
    _status.Disconnect();
    _vorx = &model;
    _status = model.OnChangeStatus.Subscribe(
        [this](VorxZoneStatus status, std::int32_t seconds) { OnStatus(status, seconds); });
}

void VorxNotifyEventController::Hide() {
    if (Text) Text->SetEnabled(false);
    if (CanvasGroup) CanvasGroup->SetAlpha(0.0f);
}

// StartScaling is announced whatever its seconds. Wait is announced only when the seconds equal
// one of the listed times: with 30 in the list, a report of 30 shows the notice and 29 does not.
// Other statuses leave the current notice alone.
void VorxNotifyEventController::OnStatus(VorxZoneStatus status, std::int32_t seconds) {
    if (status != VorxZoneStatus::StartScaling) {
        if (status != VorxZoneStatus::Wait || !_vorx) return;
        const auto& times = _vorx->Description().NotificationTimes();
        if (std::find(times.begin(), times.end(), seconds) == times.end()) return;
    }
    const auto& localization = Terms();
    // Zero or less reads as already begun, so no countdown of 0 seconds is shown.
    SetText(Text, seconds <= 0 ? localization.Translate("vorx_ui_zone_began_to_change")
                               : localization.Translate("vorx_ui_zone_will_change_in") + " " +
                                     std::to_string(seconds) + " " + localization.Translate("seconds"));
    ShowNotice();
}

void VorxNotifyEventController::DrawLifePlayersCountText(int maxCount, int dieCount) {
    SetText(Text, VorxLifePlayersController::LifeText(Terms(), maxCount, dieCount));
    ShowNotice();
}

void VorxNotifyEventController::ShowNotice() {
    // An older fade left running would go on dimming the new notice and hide it early.
    if (_fade.IsRunning()) StopRoutine(_fade);
    // On an inactive object no fade starts; the text is set but the notice does not appear later
    // by itself.
    if (GetGameObject().ActiveInHierarchy()) _fade = StartRoutine(Fade());
}

// Full alpha is held for HoldSeconds, then falls by 1 per second, about 3 seconds in all. Frames
// of 0.25 s give 0.75, 0.5, 0.25 and then Hide. Without a canvas group the label stays at full
// strength until Hide disables it.
engine::Routine VorxNotifyEventController::Fade() {
    if (Text) Text->SetEnabled(true);
    float alpha = 1.0f;
    if (CanvasGroup) CanvasGroup->SetAlpha(alpha);
    co_await engine::WaitForSeconds(HoldSeconds);
    while (true) {
        co_await engine::NextFrame();
        alpha -= static_cast<float>(Time().deltaTime);
        if (alpha <= 0.0f) break;
        if (CanvasGroup) CanvasGroup->SetAlpha(alpha);
    }
    Hide();
}

// Clears a half-faded notice, so it is not still there when the object is enabled again.
void VorxNotifyEventController::OnDisable() {
    if (_fade.IsRunning()) StopRoutine(_fade);
    Hide();
}

void VorxNotifyEventController::Dispose() {
    // The fade is stopped before Hide, since its next frame would raise the alpha again.
    if (_fade.IsRunning()) StopRoutine(_fade);
    Hide();
    _status.Disconnect();
    _vorx = nullptr;
}

// --- bots on the scene

void VorxSpawnPlayersController::DrawText() { SetText(Text, "На сцене: " + std::to_string(_spawnCounts)); }

void VorxSpawnPlayersController::AddSpawned() {
    ++_spawnCounts;
    DrawText();
}

void VorxSpawnPlayersController::CharactersOnDied() {
    --_spawnCounts;
    DrawText();
}

// Leaves the caption with a zero on the label, whereas the alive counter and the stage line clear
// theirs.
void VorxSpawnPlayersController::Dispose() {
    _spawnCounts = 0;
    DrawText();
}

}  // namespace game
