#pragma once

#include <deque>
#include <functional>
#include <string>

#include "game/shell/bridge/dialog_config.h"

namespace game {

// Shows a native alert and reports the pressed button. The dialog toolkit implements it for runs
// with a window: a modal with the config's title and message and one button per non-empty label
// (positive, negative, neutral), answering "positive", "negative" or "neutral", once, when pressed.
// The answer may come at once or in a later frame; the bridge delivers it on a frame after it.
class INativeAlertPresenter {
public:
    using Answer = std::function<void(const std::string& button)>;
    virtual ~INativeAlertPresenter() = default;
    virtual void ShowAlert(const DialogConfig& config, Answer answer) = 0;
};

// The headless presenter: answers every alert at once from a script, "positive" once it runs out.
class ScriptedAlertPresenter final : public INativeAlertPresenter {
public:
    void Script(std::string button) { _answers.push_back(std::move(button)); }
    void ShowAlert(const DialogConfig& config, Answer answer) override {
        _shown.push_back(config);
        std::string button = "positive";
        if (!_answers.empty()) {
            button = std::move(_answers.front());
            _answers.pop_front();
        }
        answer(button);
    }
    const std::deque<DialogConfig>& Shown() const { return _shown; }

private:
    std::deque<std::string> _answers;
    std::deque<DialogConfig> _shown;
};

}  // namespace game
