#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/localization/localization.h"
#include "engine/platform/notifications_sdk.h"

namespace game {

class GameManager;

using TimeSpan = std::chrono::duration<double>;

// A local notification the game may schedule when it goes to the background. Title and Text are
// localisation terms; a concrete kind says whether it is due and how long after scheduling.
class Notification {
public:
    virtual ~Notification() = default;
    std::string Id;
    std::string Title;
    std::string Text;
    GameManager* Manager = nullptr;  // non-owning

    virtual bool Check() const = 0;
    virtual TimeSpan GetDelay() const = 0;
};

class INotificationsManager {
public:
    virtual ~INotificationsManager() = default;
    virtual void Init() = 0;
    virtual void AddNotification(std::shared_ptr<Notification> notification) = 0;
    virtual void OnPause(bool paused) = 0;
    virtual void Schedule(const std::string& id, TimeSpan delay, const std::string& title, const std::string& text) = 0;
    virtual void Unschedule(const std::string& id) = 0;
    virtual void ClearAll() = 0;
};

// Cancels everything at start and on every resume, and schedules the due notifications on pause.
class NotificationsManager : public INotificationsManager {
public:
    explicit NotificationsManager(engine::Localization& localization = engine::Localization::Main())
        : _localization(&localization) {}

    void AddNotification(std::shared_ptr<Notification> notification) override;
    void OnPause(bool paused) override;
    void Init() override;

    // The notification's code on the device: stable across runs and blind to letter case, so a
    // later run can cancel what an earlier one scheduled. Never negative.
    static std::int32_t GetCode(const std::string& id);

    const std::vector<std::shared_ptr<Notification>>& Notifications() const { return _notifications; }

protected:
    std::vector<std::shared_ptr<Notification>> _notifications;

private:
    engine::Localization* _localization;  // non-owning: process-wide
};

// The device's notifications, through the notifications plugin.
class AndroidNotificationsManager final : public NotificationsManager {
public:
    explicit AndroidNotificationsManager(engine::NotificationsSdk& sdk = engine::NotificationsSdk::Main(),
                                         engine::Localization& localization = engine::Localization::Main())
        : NotificationsManager(localization), _sdk(&sdk) {}

    void Schedule(const std::string& id, TimeSpan delay, const std::string& title, const std::string& text) override;
    void Unschedule(const std::string& id) override;
    void ClearAll() override;

private:
    engine::NotificationsSdk* _sdk;  // non-owning: process-wide
};

// Only logs what it would do.
class MockNotificationsManager final : public NotificationsManager {
public:
    using NotificationsManager::NotificationsManager;

    void Schedule(const std::string& id, TimeSpan delay, const std::string& title, const std::string& text) override;
    void Unschedule(const std::string& id) override;
    void ClearAll() override;
};

}  // namespace game
