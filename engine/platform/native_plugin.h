#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The desktop stand-in of the native plugin that a phone build talks to for runtime permissions,
// the app's settings page, toasts and native alerts. Its answers come back the way the phone's do:
// as messages (a method name and a text) delivered to the receiver on a frame after the call, never
// inside it. The push registration id is never sent: there is no push service on the desktop.
class NativePlugin {
public:
    // The plugin's status answer: 0 granted, 1 provide a rationale, 2 can be requested.
    static constexpr int StatusGranted = 0;
    static constexpr int StatusCanRequest = 2;
    // The raw status inside a permission answer.
    static constexpr int RawGranted = 0;
    static constexpr int RawDenied = -1;

    using Receiver = std::function<void(const std::string& method, const std::string& argument)>;
    // Shows an alert described by its JSON and calls answer with the pressed button ("positive" or
    // "negative"), now or later. Without a presenter the scripted answers are used.
    using AlertPresenter =
        std::function<void(const std::string& configJson, std::function<void(const std::string& button)> answer)>;

    NativePlugin() = default;
    NativePlugin(const NativePlugin&) = delete;
    NativePlugin& operator=(const NativePlugin&) = delete;

    static NativePlugin& Main();

    // --- the plugin's calls
    int GetPermissionStatus(std::string_view permission) const;
    bool ShouldShowRequestPermissionRationale(std::string_view permission) const;
    // Answered with "AndroidPermissionCallback": {"Permission":p,"RawStatus":s} pieces joined by "|".
    void RequestPermission(const std::vector<std::string>& permissions);
    void GotoAppSettings();
    void ShowToast(std::string_view message, int duration);
    // Answered with "AlertCallback" and the button.
    void ShowAlert(const std::string& configJson);

    // --- delivery
    void SetReceiver(Receiver receiver) { _receiver = std::move(receiver); }
    // The frame now, so that a message queued in a frame before that frame's Update still waits for
    // the next frame. Without one, the frame of the last Update is taken.
    void SetFrameSource(std::function<std::uint64_t()> source) { _frameSource = std::move(source); }
    // Delivers, in order, every message queued in an earlier frame than this one.
    void Update(std::uint64_t frame);
    std::size_t PendingCount() const { return _pending.size(); }

    // --- the desktop's answers, for settings and tests
    // Every permission is granted unless told otherwise.
    void SetPermissionStatus(std::string permission, int status) { _status[std::move(permission)] = status; }
    void SetDefaultPermissionStatus(int status) { _defaultStatus = status; }
    void SetRationale(std::string permission, bool show) { _rationale[std::move(permission)] = show; }
    // The raw status a request answers with for the permission: granted unless told otherwise. A
    // granted answer also makes the status granted, as the system does.
    void SetRequestAnswer(std::string permission, int rawStatus) { _requestAnswer[std::move(permission)] = rawStatus; }
    void SetAlertPresenter(AlertPresenter presenter) { _alertPresenter = std::move(presenter); }
    // Answers for alerts shown without a presenter, oldest first; "positive" once they run out.
    void ScriptAlertAnswer(std::string button) { _alertAnswers.push_back(std::move(button)); }

    int SettingsOpened() const { return _settingsOpened; }

private:
    struct Message {
        std::string method;
        std::string argument;
        std::uint64_t queuedInFrame;
    };
    void Queue(std::string method, std::string argument);

    Receiver _receiver;
    std::function<std::uint64_t()> _frameSource;
    AlertPresenter _alertPresenter;
    std::deque<Message> _pending;
    std::deque<std::string> _alertAnswers;
    std::map<std::string, int, std::less<>> _status;
    std::map<std::string, bool, std::less<>> _rationale;
    std::map<std::string, int, std::less<>> _requestAnswer;
    int _defaultStatus = StatusGranted;
    int _settingsOpened = 0;
    std::uint64_t _frame = 0;
};

}  // namespace engine
