#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/base/event.h"
#include "engine/json/raw_node.h"
#include "game/ui/kit/selection.h"

namespace engine {
class Input;
struct Sprite;
class Localization;
class PreferenceStore;
}  // namespace engine

namespace game {

class DialogModelView;
class ITsNow;
class Rank;
class ObjectsCacheManager;
enum class GraphicsQuality;

// Plays interface sounds by id; an unknown id is the player's to log.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    virtual void PlaySound(const std::string& id) = 0;
};

// The two mute flags the settings dialog switches: sound effects and music.
class ISoundMutes {
public:
    virtual ~ISoundMutes() = default;
    virtual bool IsMute() const = 0;
    virtual void SetMute(bool mute) = 0;
    virtual bool IsMusicMute() const = 0;
    virtual void SetMusicMute(bool mute) = 0;
};

// What the settings dialog shows of the platform's game-services account.
struct PlatformAccountInfo {
    std::string SocialId;
    bool IsConnected = false;
};

enum class DevicePlatform { Android, IOS, Other };

// The device check of start-up, as the system-requirements dialog words it.
class ISystemRequirements {
public:
    virtual ~ISystemRequirements() = default;
    virtual DevicePlatform Platform() const = 0;
    // The whole check.
    virtual bool Validate() const = 0;
    virtual bool ValidateDevice() const = 0;   // iOS: a supported device
    virtual bool ValidateVersion() const = 0;  // iOS: a supported system version
    virtual bool ValidateMemory() const = 0;   // Android: at least 900 MB
};

// What the views and dialogs use of the game manager. The shell's game manager implements it:
// - Sound: its sound manager, or null when there is none (the dialogs then stay silent);
// - CacheManager: its object pools; DialogsModel: its model view's shown-dialog list and overlay host;
// - Localization and Input: the running services; HasConnectionChange: the request pump's event
//   (true when the network is back);
// - HasCurrentScene: a scene is current in its scene manager; OnGetAuthData: its login-finished step;
// - TipsRawData: the packaged "Other/tips" document; OpenUrl and Quit: the platform's;
// - AppVersion: the version text; StoreHost: the setting naming the store's web host (with scheme);
// - SystemRequirements: its device check;
// - SoundMutes: its sound manager's mute flags, or null when there is none;
// - QualitySelection: the graphics quality the rendering follows (none while unset), stored as
//   "quality" on every change;
//   Preferences: the device preferences; PlayerUid: the profile's server id (empty before the
//   profile exists); PlatformAccount: the game-services account, none while there is no such service;
// - Clock: the game clock, null before the server time is known;
// - PlayerRank: the profile's rank, null before the profile exists; GetSprite: a loaded sprite by its
//   key, null (and logged) when no atlas has it.
class IUiGameManager {
public:
    virtual ~IUiGameManager() = default;

    virtual ISoundPlayer* Sound() = 0;
    virtual ObjectsCacheManager& CacheManager() = 0;
    virtual DialogModelView& DialogsModel() = 0;
    virtual engine::Localization& Localization() = 0;
    virtual engine::Input& Input() = 0;
    virtual engine::Event<bool>& HasConnectionChange() = 0;
    virtual bool HasCurrentScene() const = 0;
    virtual void OnGetAuthData(const std::optional<std::string>& uid, const std::string& auth) = 0;
    virtual engine::RawNodePtr TipsRawData() const = 0;
    virtual void OpenUrl(const std::string& url) = 0;
    virtual void Quit() = 0;
    virtual std::string AppVersion() const = 0;
    virtual std::string StoreHost() const = 0;
    virtual const ISystemRequirements& SystemRequirements() const = 0;
    virtual ISoundMutes* SoundMutes() = 0;
    virtual Selection<std::optional<GraphicsQuality>>& QualitySelection() = 0;
    virtual engine::PreferenceStore& Preferences() const = 0;
    virtual std::string PlayerUid() const = 0;
    virtual std::optional<PlatformAccountInfo> PlatformAccount() const = 0;
    virtual const ITsNow* Clock() const = 0;
    virtual Rank* PlayerRank() = 0;
    virtual std::shared_ptr<const engine::Sprite> GetSprite(const std::string& key) const = 0;
};

}  // namespace game
