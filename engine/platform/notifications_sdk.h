#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The local-notifications plugin's stand-in: it logs what it is asked to schedule and cancel and
// keeps the scheduled list, which a desktop never shows.
class NotificationsSdk {
public:
    struct Notification {
        std::int32_t id = 0;
        double delaySeconds = 0;
        std::string title;
        std::string message;
        bool sound = true;
        bool vibrate = true;
        bool lights = true;
        std::string largeIcon;
        std::string smallIcon;
    };

    NotificationsSdk() = default;
    NotificationsSdk(const NotificationsSdk&) = delete;
    NotificationsSdk& operator=(const NotificationsSdk&) = delete;

    static NotificationsSdk& Main();

    // The plugin's own message icon.
    static constexpr const char* MessageIcon = "notify_icon_message";

    // A second notification with the same id replaces the first.
    void SendCustom(const Notification& notification);
    void Cancel(std::int32_t id);
    void CancelAll();

    const std::vector<Notification>& Scheduled() const { return _scheduled; }

private:
    std::vector<Notification> _scheduled;
};

}  // namespace engine
