#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/platform/native_plugin.h"
#include "engine/scene/component.h"
#include "game/shell/bridge/dialog_config.h"
#include "game/shell/bridge/native_alert_presenter.h"

namespace engine {
class World;
}

namespace game {

// The status inside one permission answer.
enum class NativeAndroidPermissionStatus : std::int32_t { PERMISSION_GRANTED = 0, PERMISSION_DENIED = -1 };

// One permission's answer as the plugin sends it; NeverAskAgain is the bridge's own finding.
struct AndroidPermissionRequestResult {
    std::string Permission;
    std::int32_t RawStatus = 0;
    bool NeverAskAgain = false;

    NativeAndroidPermissionStatus Status() const { return static_cast<NativeAndroidPermissionStatus>(RawStatus); }
};

// The three permission calls of the plugin. Errors of the plugin reach the caller.
class AndroidMirrelPermissions {
public:
    enum class StatusResponse : std::int32_t {
        PLATFORM_NOT_SUPPORTED = -1,
        PERMISSION_RESPONSE_GRANTED = 0,
        PERMISSION_RESPONSE_PROVIDE_RATIONALE = 1,
        PERMISSION_RESPONSE_CAN_REQUEST = 2,
    };

    struct Permissions {
        static constexpr const char* WRITE_EXTERNAL_STORAGE = "android.permission.WRITE_EXTERNAL_STORAGE";
        static constexpr const char* READ_EXTERNAL_STORAGE = "android.permission.READ_EXTERNAL_STORAGE";
        static constexpr const char* CAMERA = "android.permission.CAMERA";
        static constexpr const char* RECORD_AUDIO = "android.permission.RECORD_AUDIO";
        static constexpr const char* ACCESS_FINE_LOCATION = "android.permission.ACCESS_FINE_LOCATION";
    };

    explicit AndroidMirrelPermissions(engine::NativePlugin& plugin) : _plugin(&plugin) {}

    StatusResponse GetAndroidPermissionStatus(const std::string& permission) const;
    bool GetAndroidShouldShowPermissionRationale(const std::string& permission) const;
    void RequestAndroidPermissions(const std::vector<std::string>& permissions) const;

private:
    engine::NativePlugin* _plugin;  // non-owning: the plugin is process-wide
};

// The one channel to the native plugin, a component that lives for the whole run. The plugin's
// answers arrive as messages on a later frame (AndroidPermissionCallback, AlertCallback,
// GCMRegistrationCallback) and are raised as the class-wide events below.
class AndroidMirrel : public engine::Component {
public:
    static constexpr const char* ROOT_ACTIVITY_NAME = "ru.tarnkit.permissions.MainActivity";
    static constexpr const char* ObjectName = "AndroidMirrel";

    static engine::Event<const std::vector<AndroidPermissionRequestResult>&> OnAndroidPermissionCallback;
    static engine::Event<bool> OnAlertCallback;
    static engine::Event<const std::string&> OnRegisteredWithGcm;

    explicit AndroidMirrel(engine::NativePlugin& plugin = engine::NativePlugin::Main());
    ~AndroidMirrel() override;

    // The cached bridge while it exists; else the first one in the loaded scenes; else a new object
    // "AndroidMirrel" carrying one, kept across scene changes.
    static AndroidMirrel& Instance(engine::World& world, engine::NativePlugin& plugin = engine::NativePlugin::Main());

    AndroidMirrelPermissions& androidMirrelPerms() { return _androidMirrelPerms; }
    const std::optional<std::string>& GcmRegistrationId() const { return _gcmRegistrationId; }

    AndroidMirrelPermissions::StatusResponse GetAndroidPermissionStatus(const std::string& permission) const {
        return _androidMirrelPerms.GetAndroidPermissionStatus(permission);
    }
    bool GetAndroidShouldShowPermissionRationale(const std::string& permission) const {
        return _androidMirrelPerms.GetAndroidShouldShowPermissionRationale(permission);
    }
    void RequestAndroidPermissions(const std::vector<std::string>& permissions) const {
        _androidMirrelPerms.RequestAndroidPermissions(permissions);
    }
    void GotoAppSettings();
    void ShowToast(const std::string& message, std::int32_t duration);
    void ShowNativeAlert(const DialogConfig& config);

    // Who shows alerts in a run with a window; without one the plugin answers from its script.
    void SetAlertPresenter(std::shared_ptr<INativeAlertPresenter> presenter);

    // The plugin's messages, by method name.
    void AndroidPermissionCallback(const std::string& message);
    void AlertCallback(const std::string& selectedButton);
    void GCMRegistrationCallback(const std::string& id);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Receive(const std::string& method, const std::string& argument);

    engine::NativePlugin* _plugin;  // non-owning: the plugin is process-wide
    AndroidMirrelPermissions _androidMirrelPerms;
    std::shared_ptr<INativeAlertPresenter> _alertPresenter;
    std::optional<std::string> _gcmRegistrationId;
};

}  // namespace game
