/*
 * Keeps a list of possible notifications and turns it into scheduled ones when the game is paused.
 * OnPause asks each entry whether it is due, translates its texts and calls the virtual Schedule,
 * which the Android class sends to the SDK and the mock class writes to the log. Both classes
 * derive the numeric code from the id through GetCode, so scheduling and cancelling agree on it.
 */
#include "game/shell/services/notifications_manager.h"

#include <cctype>
#include <ctime>

#include "engine/base/log.h"

namespace game {
namespace {

std::string LocalTimeAfter(TimeSpan delay) {
    // The cast drops fractions of a second: a delay of 90.7 seconds counts as 90.
    const auto when = std::chrono::system_clock::now() + std::chrono::duration_cast<std::chrono::seconds>(delay);
    const std::time_t time = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&time, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

// Empties the list as well as the schedule, so notifications have to be added after this call, not
// before it.
void NotificationsManager::Init() {
    _notifications.clear();
    ClearAll();
}

void NotificationsManager::AddNotification(std::shared_ptr<Notification> notification) {
    // Null pointers are dropped here, which lets OnPause dereference every entry unchecked.
    if (notification) _notifications.push_back(std::move(notification));
}

void NotificationsManager::OnPause(bool paused) {
    if (!paused) {
        ClearAll();
        return;
    }
    // Check and GetDelay are evaluated at the moment of pausing, so the delay counts from then.
    for (const auto& notification : _notifications) {
        if (!notification->Check()) continue;
        Schedule(notification->Id, notification->GetDelay(), _localization->Translate(notification->Title),
                 _localization->Translate(notification->Text));
    }
}

std::int32_t NotificationsManager::GetCode(const std::string& id) {
    // FNV-1a: the same in every run and build, unlike std::hash; masked to 31 bits rather than
    // negated, as negating the lowest 32-bit value overflows.
    std::uint32_t hash = 2166136261u;
    // Unsigned char keeps bytes above 127 from reaching tolower as negative values, which is
    // undefined behaviour. The unsigned product wraps by definition.
    for (const unsigned char c : id) {
        hash ^= static_cast<std::uint32_t>(std::tolower(c));
        hash *= 16777619u;
    }
    // An empty id skips the loop, and 2166136261 masked to 31 bits gives 18652613.
    return static_cast<std::int32_t>(hash & 0x7fffffffu);
}

void AndroidNotificationsManager::Schedule(const std::string& id, TimeSpan delay, const std::string& title,
                                           const std::string& text) {
    engine::NotificationsSdk::Notification notification;
    notification.id = GetCode(id);
    // TimeSpan counts seconds as a double, so 1.5 minutes arrives here as 90.0.
    notification.delaySeconds = delay.count();
    notification.title = title;
    notification.message = text;
    notification.sound = true;
    notification.vibrate = true;
    notification.lights = true;
    notification.largeIcon = "app_icon";
    notification.smallIcon = engine::NotificationsSdk::MessageIcon;
    _sdk->SendCustom(notification);
}

void AndroidNotificationsManager::Unschedule(const std::string& id) { _sdk->Cancel(GetCode(id)); }

void AndroidNotificationsManager::ClearAll() { _sdk->CancelAll(); }

void MockNotificationsManager::Schedule(const std::string& id, TimeSpan delay, const std::string& title,
                                        const std::string& text) {
    engine::Log::Info("Schedule notification " + id + " (" + std::to_string(GetCode(id)) + ") on " +
                      LocalTimeAfter(delay) + " title: " + title + " message: " + text);
}

void MockNotificationsManager::Unschedule(const std::string& id) {
    engine::Log::Info("Unschedule notification " + id + " (" + std::to_string(GetCode(id)) + ")");
}

void MockNotificationsManager::ClearAll() { engine::Log::Info("Clear all scheduled notifications"); }

}  // namespace game
