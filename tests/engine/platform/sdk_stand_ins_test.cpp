/*
 * Drives the simulated native plugin and the ads, analytics, attribution and notification SDKs
 * without a device. Time is supplied by hand: the plugin releases answers when Update receives a
 * later frame number, and the ads SDK counts down a delay passed to Update in steps. Analytics is
 * checked through the file it writes, the other SDKs through their callbacks, state and log lines.
 * Where log output matters or would be noise, a scoped object captures it for the length of the
 * test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/json/json.h"
#include "engine/platform/ads_sdk.h"
#include "engine/platform/analytics_sdk.h"
#include "engine/platform/attribution_sdk.h"
#include "engine/platform/native_plugin.h"
#include "engine/platform/notifications_sdk.h"
#include "tests/support/temp_path.h"

namespace {

using namespace engine;

// Diverts the log into a vector for its lifetime and puts the earlier sink back on destruction.
// The installed sink captures this, so the object must stay in place while it is active. Tests
// declare it first, which makes it outlive the SDK objects that may log.
class QuietLog {
public:
    QuietLog() {
        _previous = Log::SetSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    ~QuietLog() { Log::SetSink(std::move(_previous)); }
    std::vector<std::string> lines;

private:
    Log::Sink _previous;
};

TEST(NativePluginStandIn, AnswersComeOnAFrameAfterTheCallInOrder) {
    NativePlugin plugin;
    std::uint64_t frame = 3;
    // The plugin reads the current frame through this callback when an answer is queued, so the
    // test moves time by changing the variable.
    plugin.SetFrameSource([&] { return frame; });
    std::vector<std::string> received;
    plugin.SetReceiver([&](const std::string& method, const std::string& argument) {
        received.push_back(method + ":" + argument);
    });
    plugin.SetRequestAnswer("p.denied", NativePlugin::RawDenied);
    plugin.RequestPermission({"p.ok", "p.denied"});
    // A scripted answer serves one alert only: the first alert takes "negative" and the second
    // falls back to "positive".
    plugin.ScriptAlertAnswer("negative");
    plugin.ShowAlert("{}");
    plugin.ShowAlert("{}");
    // Everything was requested in frame 3, so updating with 3 must deliver nothing. This keeps
    // callers from being called back within the frame of their request.
    plugin.Update(3);
    EXPECT_TRUE(received.empty());
    frame = 4;
    plugin.Update(4);
    // One request for two permissions gives a single message, its JSON objects joined by "|". The
    // permission without a configured answer is granted with raw status 0. The alert answers
    // follow in call order.
    EXPECT_EQ(received, (std::vector<std::string>{
                            R"(AndroidPermissionCallback:{"Permission":"p.ok","RawStatus":0}|)"
                            R"({"Permission":"p.denied","RawStatus":-1})",
                            "AlertCallback:negative", "AlertCallback:positive"}));
    EXPECT_EQ(plugin.GetPermissionStatus("p.ok"), NativePlugin::StatusGranted);
    EXPECT_EQ(plugin.PendingCount(), 0u);
}

TEST(NativePluginStandIn, APresenterAnswersWhenItLikesAndTheAnswerStillWaitsAFrame) {
    NativePlugin plugin;
    std::uint64_t frame = 1;
    plugin.SetFrameSource([&] { return frame; });
    std::vector<std::string> received;
    plugin.SetReceiver([&](const std::string&, const std::string& argument) { received.push_back(argument); });
    std::function<void(const std::string&)> later;
    std::string shownJson;
    // With a presenter set, no answer is queued until the presenter calls the function it was
    // given, so the test stores that function and calls it later.
    plugin.SetAlertPresenter([&](const std::string& json, std::function<void(const std::string&)> answer) {
        shownJson = json;
        later = std::move(answer);
    });
    plugin.ShowAlert(R"({"state":"s"})");
    EXPECT_EQ(shownJson, R"({"state":"s"})");
    frame = 5;
    plugin.Update(5);
    EXPECT_TRUE(received.empty());
    // The wait counts from the answer, not from the alert: shown in frame 1 and answered in frame
    // 5, it is delivered by the update for frame 6.
    later("negative");
    plugin.Update(5);
    EXPECT_TRUE(received.empty());
    frame = 6;
    plugin.Update(6);
    EXPECT_EQ(received, (std::vector<std::string>{"negative"}));
}

TEST(RewardedAdsStandIn, ReportsTheConfiguredResultAfterTheDelay) {
    QuietLog log;
    RewardedAdsSdk sdk;
    sdk.Initialize("1");
    EXPECT_TRUE(sdk.IsReady("any"));
    for (const auto result : {RewardedAdsSdk::ShowResult::Finished, RewardedAdsSdk::ShowResult::Skipped,
                              RewardedAdsSdk::ShowResult::Failed}) {
        sdk.SetResult(result);
        std::vector<RewardedAdsSdk::ShowResult> results;
        sdk.Show("p", [&](RewardedAdsSdk::ShowResult r) { results.push_back(r); });
        // A placement is not ready while its ad is showing. The result arrives once the two half
        // steps add up to the full delay, after which the next loop pass can show again on the
        // same object.
        EXPECT_FALSE(sdk.IsReady("p"));
        sdk.Update(RewardedAdsSdk::DefaultResultDelay / 2);
        EXPECT_TRUE(results.empty());
        sdk.Update(RewardedAdsSdk::DefaultResultDelay / 2);
        EXPECT_EQ(results, (std::vector<RewardedAdsSdk::ShowResult>{result}));
    }
}

TEST(AnalyticsStandIn, WritesOneJsonObjectPerLineAndNeverTheSecret) {
    QuietLog log;
    const auto file = test_support::ProcessTempPath("analytics_sdk_test.jsonl");
    // A file left by an earlier run would add to the line count below.
    std::filesystem::remove(file);
    AnalyticsSdk sdk;
    sdk.SetOutputFile(file);
    sdk.Start("app-id", "secret-value");
    sdk.SetUserId("42");
    sdk.CustomEvent("rank", {{"action", std::string("update")}, {"value", std::int64_t{1}}});
    sdk.ReportError("save_current_file", "disk full", "at SaveCurrentFile");
    // Read while the SDK is still alive, so each record must reach the disk during its own call.
    std::istringstream text(Files::ReadAllText(file));
    std::vector<RawNodePtr> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(Json::ParseNode(line));
    ASSERT_EQ(lines.size(), 4u);
    // Records keep call order: start and user id fill indexes 0 and 1, the custom event is 2 and
    // the error is 3.
    EXPECT_EQ(lines[2]->Find("name")->AsString(), "rank");
    EXPECT_EQ(lines[2]->Find("params")->AsNode()->Find("value")->AsInteger(), 1);
    EXPECT_EQ(lines[3]->Find("kind")->AsString(), "error");
    EXPECT_EQ(lines[3]->Find("message")->AsString(), "disk full");
    EXPECT_EQ(Files::ReadAllText(file).find("secret-value"), std::string::npos);
    EXPECT_EQ(log.lines.back(), "analytics error save_current_file: disk full");
    std::filesystem::remove(file);
}

TEST(AttributionAndNotificationStandIns, OnlyKeepAndLogWhatTheyAreGiven) {
    QuietLog log;
    AttributionSdk attribution;
    attribution.SetDeveloperKey("devkey123");
    attribution.Init("devkey123");
    EXPECT_TRUE(attribution.IsStarted());
    // The key is passed in twice, and no captured line may contain it.
    for (const auto& line : log.lines) EXPECT_EQ(line.find("devkey123"), std::string::npos) << line;

    NotificationsSdk notifications;
    const auto notification = [](std::int32_t id, const char* title) {
        NotificationsSdk::Notification n;
        n.id = id;
        n.title = title;
        return n;
    };
    notifications.SendCustom(notification(7, "a"));
    notifications.SendCustom(notification(7, "b"));
    notifications.SendCustom(notification(8, "c"));
    // Sending an id that is already scheduled replaces the entry: 7, 7, 8 leaves two, and the
    // survivor for 7 carries the later title "b".
    ASSERT_EQ(notifications.Scheduled().size(), 2u);
    notifications.Cancel(8);
    ASSERT_EQ(notifications.Scheduled().size(), 1u);
    EXPECT_EQ(notifications.Scheduled()[0].title, "b");
    notifications.CancelAll();
    EXPECT_TRUE(notifications.Scheduled().empty());
    EXPECT_EQ(log.lines.back(), "notifications: cancelled all");
}

}  // namespace
