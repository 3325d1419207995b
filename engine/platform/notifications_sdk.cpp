#include "engine/platform/notifications_sdk.h"

#include <algorithm>

#include "engine/base/log.h"

namespace engine {

NotificationsSdk& NotificationsSdk::Main() {
    static NotificationsSdk instance;
    return instance;
}

void NotificationsSdk::SendCustom(const Notification& notification) {
    std::erase_if(_scheduled, [&](const Notification& n) { return n.id == notification.id; });
    _scheduled.push_back(notification);
    Log::Info("notifications: scheduled " + std::to_string(notification.id) + " in " +
              std::to_string(static_cast<long long>(notification.delaySeconds)) + " s: " + notification.title);
}

void NotificationsSdk::Cancel(std::int32_t id) {
    std::erase_if(_scheduled, [&](const Notification& n) { return n.id == id; });
    Log::Info("notifications: cancelled " + std::to_string(id));
}

void NotificationsSdk::CancelAll() {
    _scheduled.clear();
    Log::Info("notifications: cancelled all");
}

}  // namespace engine
