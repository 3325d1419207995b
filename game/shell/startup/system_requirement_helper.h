#pragma once

#include <functional>

#include "game/ui/ui_game_manager.h"

namespace game {

class GameManager;

// The device check of this build: an Android device needs at least 900 MB of memory.
class SystemRequirementHelper : public ISystemRequirements {
public:
    static constexpr int MinMemoryMB = 900;

    // Without a source the device's own memory is read.
    explicit SystemRequirementHelper(std::function<int()> systemMemoryMB = {});

    void Init(GameManager* manager) { _manager = manager; }

    bool IsAndroid() const { return true; }
    bool IsIos() const { return false; }
    bool AndroidMemoryValidate() const;
    bool IosVersionValidate() const { return false; }
    bool IosDeviceValidate() const { return false; }
    bool ForceTouchAvailable() const { return false; }
    bool BunkerValidate() const { return AndroidMemoryValidate(); }

    DevicePlatform Platform() const override { return DevicePlatform::Android; }
    bool Validate() const override { return AndroidMemoryValidate(); }
    bool ValidateDevice() const override { return IosDeviceValidate(); }
    bool ValidateVersion() const override { return IosVersionValidate(); }
    bool ValidateMemory() const override { return AndroidMemoryValidate(); }

private:
    std::function<int()> _systemMemoryMB;
    GameManager* _manager = nullptr;  // non-owning
};

}  // namespace game
