#include "engine/platform/native_plugin.h"

#include "engine/base/log.h"
#include "engine/json/json.h"

namespace engine {

NativePlugin& NativePlugin::Main() {
    static NativePlugin instance;
    return instance;
}

int NativePlugin::GetPermissionStatus(std::string_view permission) const {
    const auto it = _status.find(permission);
    return it == _status.end() ? _defaultStatus : it->second;
}

bool NativePlugin::ShouldShowRequestPermissionRationale(std::string_view permission) const {
    const auto it = _rationale.find(permission);
    return it != _rationale.end() && it->second;
}

void NativePlugin::RequestPermission(const std::vector<std::string>& permissions) {
    std::string message;
    for (const auto& permission : permissions) {
        const auto it = _requestAnswer.find(permission);
        const int raw = it == _requestAnswer.end() ? RawGranted : it->second;
        if (raw == RawGranted) _status[permission] = StatusGranted;
        if (!message.empty()) message += '|';
        message += Json::Write(RawNode::Make({{"Permission", permission}, {"RawStatus", raw}}));
    }
    Queue("AndroidPermissionCallback", std::move(message));
}

void NativePlugin::GotoAppSettings() {
    ++_settingsOpened;
    Log::Info("native: the application settings page was asked for");
}

void NativePlugin::ShowToast(std::string_view message, int duration) {
    Log::Info("toast (" + std::to_string(duration) + "): " + std::string(message));
}

void NativePlugin::ShowAlert(const std::string& configJson) {
    auto answer = [this](const std::string& button) { Queue("AlertCallback", button); };
    if (_alertPresenter) {
        _alertPresenter(configJson, std::move(answer));
        return;
    }
    std::string button = "positive";
    if (!_alertAnswers.empty()) {
        button = std::move(_alertAnswers.front());
        _alertAnswers.pop_front();
    }
    answer(button);
}

void NativePlugin::Queue(std::string method, std::string argument) {
    _pending.push_back({std::move(method), std::move(argument), _frameSource ? _frameSource() : _frame});
}

void NativePlugin::Update(std::uint64_t frame) {
    _frame = frame;
    // A receiver may call the plugin again; what it queues now waits for a later frame.
    while (!_pending.empty() && _pending.front().queuedInFrame < frame) {
        Message message = std::move(_pending.front());
        _pending.pop_front();
        if (_receiver) _receiver(message.method, message.argument);
    }
}

}  // namespace engine
