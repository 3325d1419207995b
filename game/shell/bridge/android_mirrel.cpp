/*
 * Passes calls from the game to the native Android plugin and turns the plugin's named messages
 * back into events. Awake registers Receive with the plugin; Receive picks a callback by method
 * name, and that callback reads the argument and raises a static event. Alerts travel out as the
 * JSON of a DialogConfig, and a presenter, when set, gets them parsed back into one. Instance
 * finds or creates the component, and OnDestroy detaches it from the plugin.
 */
#include "game/shell/bridge/android_mirrel.h"

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/json/json.h"
#include "engine/scene/world.h"
#include "game/core/raw_node_extension.h"

namespace game {
namespace {

// Non-owning: cleared when the component is destroyed.
AndroidMirrel* cachedInstance = nullptr;

}  // namespace

// Static, so subscriptions outlast any one bridge: OnDestroy does not drop them, and a subscriber
// has to disconnect itself.
engine::Event<const std::vector<AndroidPermissionRequestResult>&> AndroidMirrel::OnAndroidPermissionCallback;
engine::Event<bool> AndroidMirrel::OnAlertCallback;
engine::Event<const std::string&> AndroidMirrel::OnRegisteredWithGcm;

AndroidMirrelPermissions::StatusResponse AndroidMirrelPermissions::GetAndroidPermissionStatus(
    const std::string& permission) const {
    return static_cast<StatusResponse>(_plugin->GetPermissionStatus(permission));
}

bool AndroidMirrelPermissions::GetAndroidShouldShowPermissionRationale(const std::string& permission) const {
    return _plugin->ShouldShowRequestPermissionRationale(permission);
}

void AndroidMirrelPermissions::RequestAndroidPermissions(const std::vector<std::string>& permissions) const {
    _plugin->RequestPermission(permissions);
}

AndroidMirrel::AndroidMirrel(engine::NativePlugin& plugin) : _plugin(&plugin), _androidMirrelPerms(plugin) {}

AndroidMirrel::~AndroidMirrel() {
    if (cachedInstance == this) cachedInstance = nullptr;
}

AndroidMirrel& AndroidMirrel::Instance(engine::World& world, engine::NativePlugin& plugin) {
    // A cached bridge that is already marked for destruction counts as absent, and the search goes
    // on.
    if (cachedInstance && !cachedInstance->IsDestroyPending() && !cachedInstance->IsDestroyed()) return *cachedInstance;
    if (auto* found = world.FindObjectOfType<AndroidMirrel>()) {
        cachedInstance = found;
        return *found;
    }
    engine::GameObject& object = world.CreateGameObject(ObjectName);
    auto& bridge = object.AddComponent<AndroidMirrel>(plugin);
    // Without this a scene change would destroy the object and with it the plugin's receiver.
    world.DontDestroyOnLoad(object);
    cachedInstance = &bridge;
    return bridge;
}

void AndroidMirrel::Awake() {
    if (!cachedInstance) cachedInstance = this;
    // Both lambdas capture this, which is why OnDestroy has to take them back from the plugin.
    _plugin->SetReceiver([this](const std::string& method, const std::string& argument) { Receive(method, argument); });
    _plugin->SetFrameSource([this] { return Time().frameCount; });
}

void AndroidMirrel::Update() { _plugin->Update(Time().frameCount); }

void AndroidMirrel::OnDestroy() {
    if (cachedInstance == this) cachedInstance = nullptr;
    _plugin->SetReceiver(nullptr);
    _plugin->SetFrameSource(nullptr);
    _plugin->SetAlertPresenter(nullptr);
}

void AndroidMirrel::GotoAppSettings() { _plugin->GotoAppSettings(); }

void AndroidMirrel::ShowToast(const std::string& message, std::int32_t duration) {
    _plugin->ShowToast(message, duration);
}

void AndroidMirrel::ShowNativeAlert(const DialogConfig& config) { _plugin->ShowAlert(config.ToJson()); }

// The lambda holds its own shared pointer, so the presenter stays alive as long as the plugin
// keeps the lambda. A null presenter removes the one set before.
void AndroidMirrel::SetAlertPresenter(std::shared_ptr<INativeAlertPresenter> presenter) {
    _alertPresenter = std::move(presenter);
    if (!_alertPresenter) {
        _plugin->SetAlertPresenter(nullptr);
        return;
    }
    // The plugin hands over the alert as its wire text, as a phone's would.
    _plugin->SetAlertPresenter([presenter = _alertPresenter](const std::string& json,
                                                             std::function<void(const std::string&)> answer) {
        presenter->ShowAlert(DialogConfig::FromJson(json), std::move(answer));
    });
}

void AndroidMirrel::Receive(const std::string& method, const std::string& argument) {
    if (method == "AndroidPermissionCallback")
        AndroidPermissionCallback(argument);
    else if (method == "AlertCallback")
        AlertCallback(argument);
    else if (method == "GCMRegistrationCallback")
        GCMRegistrationCallback(argument);
    else
        engine::Log::Warning("AndroidMirrel: no handler for " + method);
}

// Splits the message at each '|' and reads each piece as one JSON answer. With two answers parted
// by a bar at index 40, the first piece is characters 0 to 39, start becomes 41, and the second
// piece runs to the end, where find returns npos and the loop stops. Without a subscriber nothing
// is parsed.
void AndroidMirrel::AndroidPermissionCallback(const std::string& message) {
    engine::Log::Info("AndroidMirrelPermissions - Response received from requesting native permissions: " + message);
    if (!OnAndroidPermissionCallback.HasHandlers()) return;
    std::vector<AndroidPermissionRequestResult> results;
    std::size_t start = 0;
    for (;;) {
        const auto end = message.find('|', start);
        const std::string piece = message.substr(start, end == std::string::npos ? std::string::npos : end - start);
        try {
            const RawNodePtr node = engine::Json::ParseNode(piece);
            AndroidPermissionRequestResult result;
            result.Permission = GetString(node, "Permission", "");
            result.RawStatus = GetInt(node, "RawStatus", 0);
            // A denial for which Android would show no rationale is read as a refusal to be asked
            // again. The plugin is asked inside the try, so an engine error from that call also
            // drops only this piece.
            if (result.Status() == NativeAndroidPermissionStatus::PERMISSION_DENIED &&
                !GetAndroidShouldShowPermissionRationale(result.Permission))
                result.NeverAskAgain = true;
            results.push_back(std::move(result));
        } catch (const engine::Error& e) {
            // One unreadable piece must not lose the answers beside it.
            engine::Log::Error("AndroidMirrelPermissions - unreadable permission answer dropped: " +
                               std::string(e.what()));
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    OnAndroidPermissionCallback.Raise(results);
}

// Only "positive" and "negative" raise the event; "neutral" or any other text raises nothing.
void AndroidMirrel::AlertCallback(const std::string& selectedButton) {
    if (!OnAlertCallback.HasHandlers()) {
        engine::Log::Info("No callback set for Alert responses");
        return;
    }
    if (selectedButton == "positive")
        OnAlertCallback.Raise(true);
    else if (selectedButton == "negative")
        OnAlertCallback.Raise(false);
}

void AndroidMirrel::GCMRegistrationCallback(const std::string& id) {
    // Stored before the event, so a handler can read it from GcmRegistrationId, and kept even when
    // nobody is subscribed yet.
    _gcmRegistrationId = id;
    if (OnRegisteredWithGcm.HasHandlers()) OnRegisteredWithGcm.Raise(id);
}

}  // namespace game
