/*
 * Checks the numeric codes derived from notification ids and the two managers that use them. The
 * Android manager cancels everything on start and resume, and on pause schedules the registered
 * notifications that are due, with their texts translated. The mock manager only logs, so its test
 * compares log lines.
 */
#include "game/shell/services/notifications_manager.h"

#include <gtest/gtest.h>

#include <regex>

#include "engine/base/log.h"
#include "tests/support/log_capture.h"

namespace {

using namespace game;

using test_support::LogCapture;

// A notification whose due state and delay are set by the test. Title and Text hold localization
// term keys, not display text, so translation can be observed in what gets scheduled.
class FixedNotification final : public Notification {
public:
    FixedNotification(std::string id, bool due, double delaySeconds) : _due(due), _delay(delaySeconds) {
        Id = std::move(id);
        Title = "notify_title";
        Text = "notify_text";
    }
    bool Check() const override { return _due; }
    TimeSpan GetDelay() const override { return TimeSpan(_delay); }

private:
    bool _due;
    double _delay;
};

TEST(NotificationCode, IgnoresLetterCaseIsNeverNegativeAndIsTheSameInEveryRun) {
    EXPECT_EQ(NotificationsManager::GetCode("Energy_Full"), NotificationsManager::GetCode("energy_full"));
    EXPECT_NE(NotificationsManager::GetCode("energy_full"), NotificationsManager::GetCode("energy_ful"));
    // Fixed values: a later run must compute the code an earlier run scheduled with.
    EXPECT_EQ(NotificationsManager::GetCode(""), 0x011c9dc5);
    EXPECT_EQ(NotificationsManager::GetCode("a"), 0x640c292c);
    // The last id has bytes above 127, which are negative where char is signed, so case folding
    // and the code must cope with them too.
    for (const char* id : {"", "a", "energy_full", "come_back", "ZZZZZZZZ", "\xff\xfe"})
        EXPECT_GE(NotificationsManager::GetCode(id), 0) << id;
}

TEST(AndroidNotifications, StartAndResumeCancelEverythingAndAPauseSchedulesTheDueOnesTranslated) {
    engine::NotificationsSdk sdk;
    engine::Localization localization;
    localization.AddTerms("English", {{"notify_title", "Energy is full"}, {"notify_text", "Come back"}});
    AndroidNotificationsManager manager(sdk, localization);
    LogCapture log;
    manager.Init();
    // Compares the whole log, so Init must cancel exactly once and log nothing else.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"notifications: cancelled all"}));
    manager.OnPause(true);  // nothing registered: nothing scheduled
    EXPECT_TRUE(sdk.Scheduled().empty());

    manager.AddNotification(std::make_shared<FixedNotification>("energy", true, 3600));
    manager.AddNotification(std::make_shared<FixedNotification>("not_due", false, 60));
    manager.OnPause(true);
    // Both notifications are registered, but not_due returns false from Check and is left out.
    ASSERT_EQ(sdk.Scheduled().size(), 1u);
    const auto& scheduled = sdk.Scheduled()[0];
    EXPECT_EQ(scheduled.id, NotificationsManager::GetCode("energy"));
    EXPECT_EQ(scheduled.delaySeconds, 3600);
    EXPECT_EQ(scheduled.title, "Energy is full");
    EXPECT_EQ(scheduled.message, "Come back");
    EXPECT_TRUE(scheduled.sound && scheduled.vibrate && scheduled.lights);
    EXPECT_EQ(scheduled.largeIcon, "app_icon");

    // Coming back to the foreground withdraws what the pause scheduled, so the player is not
    // notified while playing.
    manager.OnPause(false);
    EXPECT_TRUE(sdk.Scheduled().empty());
}

TEST(MockNotifications, LogWhatTheyWouldScheduleAndClear) {
    engine::Localization localization;
    MockNotificationsManager manager(localization);
    LogCapture log;
    manager.Init();
    manager.Schedule("energy", TimeSpan(60), "T", "M");
    manager.Unschedule("energy");
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0], "Clear all scheduled notifications");
    // The code is never negative, so it is digits only and can go into the pattern unescaped.
    const std::string code = std::to_string(NotificationsManager::GetCode("energy"));
    // The time depends on when the test runs, so only its shape is matched; the rest of the line
    // is exact.
    EXPECT_TRUE(std::regex_match(log.lines[1], std::regex("Schedule notification energy \\(" + code +
                                                          "\\) on \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d "
                                                          "title: T message: M")))
        << log.lines[1];
    EXPECT_EQ(log.lines[2], "Unschedule notification energy (" + code + ")");
}

}  // namespace
