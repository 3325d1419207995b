/*
 * Checks the bridge between the game and the native Android side, with a scripted plugin in the
 * platform's place. A request goes from the bridge component to the plugin and its answer comes
 * back through an event on a later frame, so tests step the world before they read it. Callback
 * messages are also passed in directly as text, which raises the events at once. The events are
 * static and belong to no world, so a subscription has to be cut before the locals its handler
 * writes to are gone.
 */
#include "game/shell/bridge/android_mirrel.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../../../engine/scene/world_driver.h"
#include "engine/base/log.h"
#include "engine/scene/world.h"
#include "tests/support/log_capture.h"

namespace {

using namespace game;
using Perms = AndroidMirrelPermissions::Permissions;

using test_support::LogCapture;

// Calls the bridge from its own Update, as the start-up does from its callbacks.
class Caller final : public engine::Component {
public:
    std::function<void()> onUpdate;

protected:
    void Update() override {
        // std::exchange empties the slot before the call runs, so an action is performed in one
        // frame only, and a new one set from inside it would wait for the next Update.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
};

class AndroidMirrelTest : public ::testing::Test {
protected:
    void SetUp() override {
        connections += AndroidMirrel::OnAndroidPermissionCallback.Subscribe(
            [this](const std::vector<AndroidPermissionRequestResult>& results) {
                permissionAnswers.push_back(results);
                answeredInFrame = driver.FrameCount();
            });
    }
    // The event outlives the fixture. A handler left connected would write into destroyed members
    // when a later test raises it.
    void TearDown() override { connections.DisconnectAll(); }

    // Repeated calls within a test give the same component, since the lookup finds the one already
    // in the world.
    AndroidMirrel& Bridge() { return AndroidMirrel::Instance(world, plugin); }

    // Declared before the world, so it is still alive when the world destroys the bridge that uses
    // it.
    engine::NativePlugin plugin;
    engine::World world;
    WorldDriver driver{world};
    LogCapture log;
    engine::Connections connections;
    std::vector<std::vector<AndroidPermissionRequestResult>> permissionAnswers;
    std::uint64_t answeredInFrame = 0;
};

TEST_F(AndroidMirrelTest, APermissionAnswerArrivesOnTheNextFrame) {
    // The request made between frames, and from components updated before and after the bridge.
    enum class From { BetweenFrames, EarlierComponent, LaterComponent };
    for (const From from : {From::BetweenFrames, From::EarlierComponent, From::LaterComponent}) {
        engine::NativePlugin localPlugin;  // outlives the bridge
        engine::World localWorld;
        WorldDriver localDriver(localWorld);
        Caller* caller = nullptr;
        // The caller is created before the bridge here and after it two lines below; creation
        // order decides which of the two updates first.
        if (from == From::EarlierComponent) caller = &localWorld.CreateGameObject("caller").AddComponent<Caller>();
        AndroidMirrel& bridge = AndroidMirrel::Instance(localWorld, localPlugin);
        if (from == From::LaterComponent) caller = &localWorld.CreateGameObject("caller").AddComponent<Caller>();
        // Frames pass before the request, so it is made in a world that is already running.
        localDriver.Frames(2);

        int answers = 0;
        std::uint64_t frame = 0;
        auto connection = AndroidMirrel::OnAndroidPermissionCallback.Subscribe(
            [&](const std::vector<AndroidPermissionRequestResult>&) {
                ++answers;
                frame = localDriver.FrameCount();
            });
        const auto request = [&] {
            bridge.RequestAndroidPermissions({Perms::WRITE_EXTERNAL_STORAGE, Perms::READ_EXTERNAL_STORAGE});
        };
        // This holds for a request made between frames. A caller's request happens inside the next
        // frame, so the number is read again after it. With the count at 2, a request between
        // frames is made in 2 and answered in 3, while one from a component is made in 3 and
        // answered in 4.
        std::uint64_t requestedIn = localDriver.FrameCount();
        if (caller) {
            caller->onUpdate = request;
            localDriver.Frame();
            requestedIn = localDriver.FrameCount();
        } else {
            request();
        }
        // The case that matters most is the earlier caller: the bridge still updates after it in
        // the same frame, and must not answer there.
        EXPECT_EQ(answers, 0);
        localDriver.Frame();
        EXPECT_EQ(answers, 1) << static_cast<int>(from);
        EXPECT_EQ(frame, requestedIn + 1) << static_cast<int>(from);
        // Further frames show that the answer is not repeated.
        localDriver.Frames(2);
        EXPECT_EQ(answers, 1);
        // The handler refers to locals of this pass, which end with it, while the event lives on
        // into the next one.
        connection.Disconnect();
    }
}

TEST_F(AndroidMirrelTest, TheDesktopGrantsStoragePermissionAndAnswersEachRequestedPermissionInOrder) {
    AndroidMirrel& bridge = Bridge();
    EXPECT_EQ(bridge.GetAndroidPermissionStatus(Perms::WRITE_EXTERNAL_STORAGE),
              AndroidMirrelPermissions::StatusResponse::PERMISSION_RESPONSE_GRANTED);
    EXPECT_FALSE(bridge.GetAndroidShouldShowPermissionRationale(Perms::WRITE_EXTERNAL_STORAGE));

    // The two settings act at different times: the status is what a query reads now, the request
    // answer is what a later request will bring. WRITE has no scripted answer and is granted by
    // default, although its status is only "can request".
    plugin.SetPermissionStatus(Perms::WRITE_EXTERNAL_STORAGE, engine::NativePlugin::StatusCanRequest);
    plugin.SetRequestAnswer(Perms::READ_EXTERNAL_STORAGE, engine::NativePlugin::RawDenied);
    EXPECT_EQ(bridge.GetAndroidPermissionStatus(Perms::WRITE_EXTERNAL_STORAGE),
              AndroidMirrelPermissions::StatusResponse::PERMISSION_RESPONSE_CAN_REQUEST);
    bridge.RequestAndroidPermissions({Perms::WRITE_EXTERNAL_STORAGE, Perms::READ_EXTERNAL_STORAGE});
    driver.Frame();
    ASSERT_EQ(permissionAnswers.size(), 1u);
    const auto& results = permissionAnswers[0];
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].Permission, Perms::WRITE_EXTERNAL_STORAGE);
    EXPECT_EQ(results[0].Status(), NativeAndroidPermissionStatus::PERMISSION_GRANTED);
    EXPECT_EQ(results[1].Permission, Perms::READ_EXTERNAL_STORAGE);
    EXPECT_EQ(results[1].Status(), NativeAndroidPermissionStatus::PERMISSION_DENIED);
    // No rationale was set for this permission, so its denial counts as final.
    EXPECT_TRUE(results[1].NeverAskAgain);
    // A granted answer grants, as the system does.
    EXPECT_EQ(bridge.GetAndroidPermissionStatus(Perms::WRITE_EXTERNAL_STORAGE),
              AndroidMirrelPermissions::StatusResponse::PERMISSION_RESPONSE_GRANTED);
}

TEST_F(AndroidMirrelTest, APermissionMessageBecomesResultsWithNeverAskAgainOnlyForAFinalDenial) {
    AndroidMirrel& bridge = Bridge();
    // A denial is final only when no rationale would be shown. Both p.final and p.rationale carry
    // -1, but only the second has a rationale, so only the first gets the flag. p.granted has no
    // rationale either, and its status of 0 keeps the flag off.
    plugin.SetRationale("p.rationale", true);
    // One message carries several JSON objects joined by "|", and they become results in the same
    // order.
    const std::string message = R"({"Permission":"p.final","RawStatus":-1}|)"
                                R"({"Permission":"p.rationale","RawStatus":-1}|{"Permission":"p.granted","RawStatus":0})";
    bridge.AndroidPermissionCallback(message);
    ASSERT_EQ(permissionAnswers.size(), 1u);
    const auto& results = permissionAnswers[0];
    ASSERT_EQ(results.size(), 3u);
    const struct {
        const char* permission;
        bool neverAskAgain;
    } expected[] = {{"p.final", true}, {"p.rationale", false}, {"p.granted", false}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(results[i].Permission, expected[i].permission);
        EXPECT_EQ(results[i].NeverAskAgain, expected[i].neverAskAgain) << expected[i].permission;
    }
    EXPECT_EQ(log.Count("AndroidMirrelPermissions - Response received from requesting native permissions: " + message), 1);
}

TEST_F(AndroidMirrelTest, AnUnreadablePieceIsLoggedAndDroppedAndTheOthersStillArrive) {
    AndroidMirrel& bridge = Bridge();
    // Split at "|", this gives three pieces: a good one, one that is not JSON, and an object whose
    // RawStatus is text instead of a number. The last two log one line each, and only "a" is
    // delivered.
    bridge.AndroidPermissionCallback(R"({"Permission":"a","RawStatus":0}|not json|{"Permission":"b","RawStatus":"x"})");
    ASSERT_EQ(permissionAnswers.size(), 1u);
    ASSERT_EQ(permissionAnswers[0].size(), 1u);
    EXPECT_EQ(permissionAnswers[0][0].Permission, "a");
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& l) { return l.find("unreadable permission answer") != l.npos; }),
              2);
}

TEST_F(AndroidMirrelTest, APermissionAnswerWithoutSubscribersIsOnlyLogged) {
    // Removes the fixture's own subscription, so the event has nobody to call. Unreadable text
    // must then pass without an exception.
    connections.DisconnectAll();
    Bridge().AndroidPermissionCallback("garbage");
    EXPECT_EQ(log.Count("AndroidMirrelPermissions - Response received from requesting native permissions: garbage"), 1);
    EXPECT_TRUE(permissionAnswers.empty());
}

TEST_F(AndroidMirrelTest, AlertAnswersRaiseTrueOrFalseAndNothingElse) {
    AndroidMirrel& bridge = Bridge();
    // Nobody has subscribed yet, so the answer is dropped and reported in the log.
    bridge.AlertCallback("positive");
    EXPECT_EQ(log.Count("No callback set for Alert responses"), 1);

    std::vector<bool> answers;
    auto connection = AndroidMirrel::OnAlertCallback.Subscribe([&](bool positive) { answers.push_back(positive); });
    // The match is exact and case-sensitive: of the five texts only the first two raise the event.
    // The others are ignored without the log line about a missing callback, so its count stays at
    // 1.
    for (const char* button : {"positive", "negative", "neutral", "", "Positive"}) bridge.AlertCallback(button);
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_EQ(log.Count("No callback set for Alert responses"), 1);
    connection.Disconnect();
}

TEST_F(AndroidMirrelTest, AHeadlessAlertIsAnsweredFromTheScriptOnTheNextFrame) {
    AndroidMirrel& bridge = Bridge();
    std::vector<bool> answers;
    auto connection = AndroidMirrel::OnAlertCallback.Subscribe([&](bool positive) { answers.push_back(positive); });
    // One scripted answer for two alerts: the first alert uses it up and gets false, the second
    // finds none left and falls back to true. Both arrive in the same frame, in the order shown.
    plugin.ScriptAlertAnswer("negative");
    bridge.ShowNativeAlert(DialogConfig("write_permission_1", "t", "m", "ok", "exit"));
    bridge.ShowNativeAlert(DialogConfig("write_permission_2", "t", "m", "settings", "exit"));
    EXPECT_TRUE(answers.empty());
    driver.Frame();
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    connection.Disconnect();
}

TEST_F(AndroidMirrelTest, APresenterGetsTheAlertAsConfiguredAndItsAnswerComesOnALaterFrame) {
    AndroidMirrel& bridge = Bridge();
    // Shared with the bridge, so the test keeps a handle through which it can read what was shown.
    auto presenter = std::make_shared<ScriptedAlertPresenter>();
    presenter->Script("negative");
    bridge.SetAlertPresenter(presenter);
    std::vector<bool> answers;
    auto connection = AndroidMirrel::OnAlertCallback.Subscribe([&](bool positive) { answers.push_back(positive); });
    bridge.ShowNativeAlert(DialogConfig("social_permission", "title", "message", "ok", ""));
    // The alert is shown during the call itself; only its answer waits for a frame.
    ASSERT_EQ(presenter->Shown().size(), 1u);
    EXPECT_EQ(presenter->Shown()[0].state, "social_permission");
    EXPECT_EQ(presenter->Shown()[0].pos_btn_label, "ok");
    EXPECT_TRUE(answers.empty());
    driver.Frame();
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    connection.Disconnect();
}

TEST_F(AndroidMirrelTest, DialogConfigIsWrittenWithItsEightMembersInOrder) {
    // The text is compared whole, so member order and the escaping of quotes count as much as the
    // values.
    EXPECT_EQ(DialogConfig("social_permission", "T", "M \"q\"", "OK", "").ToJson(),
              R"({"state":"social_permission","title":"T","message":"M \"q\"","pos_btn_label":"OK",)"
              R"("neg_btn_label":"","neutral_btn_label":"","days_before_prompt":0,"launches_before_prompt":0})");
    // This form leaves the state empty and sets the neutral label and both prompt numbers, which
    // the form above leaves empty and 0.
    const DialogConfig rating("T", "M", "yes", "no", "later", 3, 5);
    EXPECT_EQ(rating.ToJson(),
              R"({"state":"","title":"T","message":"M","pos_btn_label":"yes","neg_btn_label":"no",)"
              R"("neutral_btn_label":"later","days_before_prompt":3,"launches_before_prompt":5})");
    // Comparing the written forms checks all eight members at once, without an equality operator.
    const DialogConfig back = DialogConfig::FromJson(rating.ToJson());
    EXPECT_EQ(back.ToJson(), rating.ToJson());
}

TEST_F(AndroidMirrelTest, InstanceIsOneComponentOnAPersistentObjectNamedAndroidMirrel) {
    AndroidMirrel& first = Bridge();
    AndroidMirrel& second = Bridge();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.GetGameObject().Name(), "AndroidMirrel");
    EXPECT_EQ(first.GetGameObject().Scene(), engine::World::PersistentScene);
    EXPECT_EQ(world.FindObjectsOfType<AndroidMirrel>().size(), 1u);
}

TEST_F(AndroidMirrelTest, InstanceFindsABridgePlacedInAScene) {
    // A bridge that is already in the world is used as it stands: Instance neither adds a second
    // one nor moves it to the persistent scene.
    auto& placed = world.CreateGameObject("placed").AddComponent<AndroidMirrel>(plugin);
    EXPECT_EQ(&Bridge(), &placed);
    EXPECT_NE(placed.GetGameObject().Scene(), engine::World::PersistentScene);
}

TEST_F(AndroidMirrelTest, ToastsGoToTheLogAndThePushIdIsNeverSent) {
    AndroidMirrel& bridge = Bridge();
    int pushIds = 0;
    auto connection = AndroidMirrel::OnRegisteredWithGcm.Subscribe([&](const std::string&) { ++pushIds; });
    bridge.ShowToast("saved", 1);
    EXPECT_EQ(log.Count("toast (1): saved"), 1);
    bridge.GotoAppSettings();
    EXPECT_EQ(plugin.SettingsOpened(), 1);
    // Quiet frames show that no id arrives by itself, and until one does the stored id has no
    // value at all rather than an empty text.
    driver.Frames(5);
    EXPECT_EQ(pushIds, 0);
    EXPECT_FALSE(bridge.GcmRegistrationId().has_value());

    // Called by hand in place of the platform: it stores the id as well as raising the event.
    bridge.GCMRegistrationCallback("id-1");
    EXPECT_EQ(pushIds, 1);
    EXPECT_EQ(bridge.GcmRegistrationId(), "id-1");
    connection.Disconnect();
}

}  // namespace
