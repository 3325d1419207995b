/*
 * Implements the concrete loading screens on top of ScreenLoaderBase. Show and Hide mostly swap
 * routines: they stop whatever is running, then start a fade or a slider animation that advances
 * once per frame. The progress bar itself moves in the base's frame step, which calls OnUpdate
 * here to let the plain screen creep. The tutorial screen differs in that Hide leaves it visible
 * and the player's click starts the fade.
 */
#include "game/shell/loading/loading_screens.h"

#include <chrono>

#include "engine/localization/term_binding.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/core/raw_node_extension.h"

namespace game {

void LoadingScreenController::Show() {
    // A fade-out left from an earlier Hide must be stopped first; otherwise it would fight the
    // fade-in and switch the root off at its end.
    StopAllRoutines();
    IsShow = true;
    SetVersion();
    SetRootActive(true);
    StartRoutine(FadeIn());
}

void LoadingScreenController::Hide() {
    StopAllRoutines();
    ScreenLoaderBase::Hide();
    StartRoutine(FadeOut());
}

void LoadingScreenController::SetProgress(float progress) {
    if (progress > Progress) Progress = progress;
}

void LoadingScreenController::OnUpdate() {
    // The creep adds 1/75 per second, so from zero it reaches 0.97 after about 73 seconds. Only
    // reported progress takes the target further.
    if (Progress < CreepLimit) Progress += static_cast<float>(Time().deltaTime / CreepSeconds);
}

void LocationScreenController::Init(ILoadingHost* manager) {
    LoadingScreenController::Init(manager);
    const auto tips = manager ? manager->TipsRawData() : nullptr;
    _tips = tips ? GetNodeList(tips, "tips") : std::vector<RawNodePtr>{};
    const auto seed = std::chrono::steady_clock::now().time_since_epoch().count();
    // The tips have a generator of their own, so picking one draws nothing from the shared
    // engine::Random.
    _random = std::make_unique<engine::DoubleRandom>(static_cast<std::int32_t>(seed));
}

void LocationScreenController::Show() {
    LoadingScreenController::Show();
    // With no tips there is nothing to pick; the screen shows without one.
    if (_tips.empty() || !_random) return;
    _lastTip = _random->Next(static_cast<std::int32_t>(_tips.size()));
    const auto& tip = _tips[static_cast<std::size_t>(_lastTip)];
    if (TipCaptionLocalize) TipCaptionLocalize->SetTerm(GetString(tip, "caption", ""));
    if (TipTextLocalize) TipTextLocalize->SetTerm(GetString(tip, "text", ""));
}

void TutorialScreenController::Init(ILoadingHost* manager) {
    ScreenLoaderBase::Init(manager);
    if (ContinueButton) {
        // Dropping the old subscription first keeps a second Init from handling one click twice.
        _continueConnection.Disconnect();
        _continueConnection = ContinueButton->OnClick.Subscribe([this] { OnContinueClick(); });
    }
}

void TutorialScreenController::Dispose() {
    ScreenLoaderBase::Dispose();
    _continueConnection.Disconnect();
}

void TutorialScreenController::Show() {
    StopAllRoutines();
    _isClick = false;
    IsShow = true;
    Progress = 0;
    CurrentProgress = 0;
    SetRootActive(true);
    StartRoutine(FadeIn());
}

void TutorialScreenController::Hide() {
    StopAllRoutines();
    // The base fills the bar and ends its frame step, but the root stays active until
    // OnContinueClick fades it out.
    ScreenLoaderBase::Hide();
    if (ContinueButtonGo) ContinueButtonGo->SetActive(true);
}

void TutorialScreenController::OnContinueClick() {
    // Further clicks during the fade are ignored; Show clears the flag for the next run.
    if (_isClick) return;
    _isClick = true;
    StartRoutine(FadeOut());
}

void UploadingScreenController::Show() {
    IsShow = true;
    SetVersion();
    SetRootActive(true);
    StopAllRoutines();
    StartRoutine(ShowRoutine());
    SetSlider(0);
}

void UploadingScreenController::Hide() {
    ScreenLoaderBase::Hide();
    StopAllRoutines();
    StartRoutine(HideRoutine());
}

void UploadingScreenController::SetSlider(float value) {
    SliderValue = value < 0 ? 0 : (value > 1 ? 1 : value);
    if (Slider) Slider->SetFillAmount(SliderValue);
}

engine::Routine UploadingScreenController::ShowRoutine() {
    co_await FadeIn();
    // At 0.3 per second from zero, a target of 0.6 is reached in 2 seconds and 0.9 in 3. The loop
    // then holds there and has no exit of its own: StopAllRoutines in Hide ends it.
    const auto target = static_cast<float>(engine::Random::Presentation().Range(0.6f, 0.9f));
    while (true) {
        SetSlider(MoveTowards(SliderValue, target, 0.3f * static_cast<float>(Time().deltaTime)));
        co_await engine::NextFrame();
    }
}

engine::Routine UploadingScreenController::HideRoutine() {
    while (SliderValue < 1.0f) {
        // At 20 per second the rest takes a few frames: at 60 frames per second 0.6 goes to about
        // 0.93, then to 1.
        SetSlider(MoveTowards(SliderValue, 1.0f, 20.0f * static_cast<float>(Time().deltaTime)));
        co_await engine::NextFrame();
    }
    co_await engine::NextFrame();
    co_await FadeOut();
}

}  // namespace game
