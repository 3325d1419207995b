#pragma once

#include <memory>
#include <vector>

#include "engine/base/random.h"
#include "game/shell/loading/screen_loader_base.h"

namespace engine {
class LocalizedText;
}  // namespace engine

namespace game {

// The plain loading screen: its bar creeps on by itself while nothing is reported, and the
// reported progress only ever grows.
class LoadingScreenController : public ScreenLoaderBase {
public:
    static constexpr float CreepLimit = 0.97f;
    static constexpr double CreepSeconds = 75.0;

    void Show() override;
    void Hide() override;
    void SetProgress(float progress) override;
    void OnUpdate() override;
};

// The loading screen before and after a battle, with one gameplay tip picked at random.
class LocationScreenController : public LoadingScreenController {
public:
    // Provided by the scene, non-owning; either may be absent.
    engine::LocalizedText* TipCaptionLocalize = nullptr;
    engine::LocalizedText* TipTextLocalize = nullptr;

    void Init(ILoadingHost* manager) override;
    void Show() override;

    // The index of the last tip shown; -1 before any.
    int LastTip() const { return _lastTip; }

private:
    std::vector<engine::RawNodePtr> _tips;
    std::unique_ptr<engine::DoubleRandom> _random;
    int _lastTip = -1;
};

// The tutorial's screen: it starts from an empty bar and stays until the player taps continue.
class TutorialScreenController : public ScreenLoaderBase {
public:
    engine::Button* ContinueButton = nullptr;        // non-owning, provided by the scene
    engine::GameObject* ContinueButtonGo = nullptr;  // non-owning, provided by the scene

    void Dispose() override;
    void Init(ILoadingHost* manager) override;
    void Show() override;
    void Hide() override;
    void OnContinueClick();

private:
    bool _isClick = false;
    engine::Connection _continueConnection;
};

// The screen of a cloud load: a slider that runs to a random point and jumps to the end on hide.
class UploadingScreenController : public ScreenLoaderBase {
public:
    // Shown through a filled image when the scene provides one; non-owning.
    engine::Image* Slider = nullptr;
    float SliderValue = 0;

    void Show() override;
    void Hide() override;

private:
    void SetSlider(float value);
    engine::Routine ShowRoutine();
    engine::Routine HideRoutine();
};

}  // namespace game
