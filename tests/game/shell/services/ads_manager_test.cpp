/*
 * Checks when a rewarded or interstitial ad makes the game action it was shown for. The fixture
 * builds two actions, one that passes its requirement and one that does not, and subscribes to
 * both so that a made action leaves its id in a list. Service callbacks record time-scale and
 * audio changes in the same way. Tests add a manager to a game object, call Init, then SetEnable,
 * then show an ad and step frames, because SDK results arrive with later frames and not from the
 * show call itself.
 */
#include "game/shell/services/ads_manager.h"

#include <gtest/gtest.h>

#include "../../../engine/scene/world_driver.h"
#include "engine/base/log.h"
#include "engine/json/json.h"
#include "engine/scene/world.h"
#include "game/core/factory_manager.h"
#include "tests/support/log_capture.h"

namespace {

using namespace game;
using Result = engine::RewardedAdsSdk::ShowResult;

using test_support::LogCapture;

// Members are destroyed in reverse order, so the world and its components go before the SDKs, the
// recording lists and the actions that the service callbacks reach through this.
class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FactoryManager::Init();
        // The two actions differ only in their requirement, so a different outcome between them
        // comes from that check and not from price or reward.
        const auto node = engine::Json::ParseNode(R"({
            "free_gift": {"requirement": {"type": "true"}, "price": {"type": "free"}, "reward": {"type": "empty"}},
            "closed": {"requirement": {"type": "false"}, "price": {"type": "free"}, "reward": {"type": "empty"}}
        })");
        for (const auto& [id, value] : *node)
            actions.Set(id, std::make_shared<const ActionDescription>(id, value.AsNode()));
        // The init-capture gives each handler its own copy of the id; C++17 does not let a lambda
        // capture a structured binding by name.
        for (const auto& [id, action] : actions)
            connections += action->Maked().Subscribe([this, id = id] { made.push_back(id); });
    }
    // Runs while all members are still alive, so no handler holding this can write to a list that
    // is already gone.
    void TearDown() override { connections.DisconnectAll(); }

    AdsServices Services() {
        AdsServices services;
        services.Settings.AdsGameId = "3581924";
        services.Settings.InterstitialSdkKey = "key";
        // The explicit return type keeps this a reference to the fixture's set; a deduced one
        // would return a copy.
        services.Actions = [this]() -> const Descriptions<ActionDescription>& { return actions; };
        services.Profile = [] { return nullptr; };
        services.SetTimeScale = [this](double scale) { timeScales.push_back(scale); };
        services.PauseAudio = [this](bool paused) { audioPauses.push_back(paused); };
        return services;
    }

    Descriptions<ActionDescription> actions;
    std::vector<std::string> made;
    std::vector<double> timeScales;
    std::vector<bool> audioPauses;
    engine::Connections connections;
    engine::RewardedAdsSdk rewardedSdk;
    engine::InterstitialAdsSdk interstitialSdk;
    engine::World world;
    WorldDriver driver{world};
    LogCapture log;
};

TEST_F(AdsTest, AFinishedVideoAfterAShortDelayMakesTheActionAndSkippedOrFailedOnesDoNot) {
    // The expected log text is null for the finished case, which has no message to check.
    const struct {
        Result result;
        std::vector<std::string> made;
        const char* logged;
    } cases[] = {
        {Result::Finished, {"free_gift"}, nullptr},
        {Result::Skipped, {}, "The ad was skipped before reaching the end."},
        {Result::Failed, {}, "The ad failed to be shown."},
    };
    for (const auto& c : cases) {
        made.clear();
        rewardedSdk.SetResult(c.result);
        // Each case gets a fresh manager, but all of them share the one SDK, whose result is set
        // before the show.
        auto& ads = world.CreateGameObject("ads").AddComponent<AdsManager>(Services(), rewardedSdk);
        ads.Init(nullptr);
        ads.SetEnable(true);
        EXPECT_EQ(rewardedSdk.GameId(), "3581924");
        ads.ShowRewardedAd("free_gift", "rewardedVideo");
        driver.Frame();
        EXPECT_TRUE(made.empty());  // the video is still running
        driver.Frames(30);
        EXPECT_EQ(made, c.made);
        if (c.logged) {
            // The log is not cleared between cases; a count of one still holds because each
            // message belongs to a single case.
            EXPECT_EQ(log.Count(c.logged), 1);
        }
        // Retires this manager before the next case attaches its own to the same SDK.
        world.Destroy(ads.GetGameObject());
        driver.Frame();
    }
}

// The unknown id must throw although ads are still disabled: if the enabled flag were tested
// first, a misspelt id would just return false and go unnoticed.
TEST_F(AdsTest, CheckAdLooksTheActionUpFirstEvenWhileAdsAreOff) {
    auto& ads = world.CreateGameObject("ads").AddComponent<AdsManager>(Services(), rewardedSdk);
    ads.Init(nullptr);
    EXPECT_THROW(ads.CheckAd("no_such_action", "p"), engine::KeyNotFoundError);
    EXPECT_FALSE(ads.CheckAd("free_gift", "p"));
    EXPECT_FALSE(ads.CheckEnable("p"));
    ads.SetEnable(true);
    EXPECT_TRUE(ads.CheckAd("free_gift", "p"));
    EXPECT_FALSE(ads.CheckAd("closed", "p"));
    EXPECT_TRUE(ads.CheckEnable("p"));
    // Readiness counts separately from the enabled flag, which is still set here.
    rewardedSdk.SetReady(false);
    EXPECT_FALSE(ads.CheckEnable("p"));
}

TEST_F(AdsTest, AnUnsupportedSdkIsNeverStartedAndNeverOffersAnAd) {
    // Set before Init, since Init is where the SDK would otherwise be started.
    rewardedSdk.SetSupported(false);
    auto& ads = world.CreateGameObject("ads").AddComponent<AdsManager>(Services(), rewardedSdk);
    ads.Init(nullptr);
    ads.SetEnable(true);
    EXPECT_FALSE(rewardedSdk.IsInitialized());
    EXPECT_FALSE(ads.CheckEnable("p"));
    ads.ShowRewardedAd("free_gift", "p");
    driver.Frames(30);
    EXPECT_TRUE(made.empty());
}

TEST_F(AdsTest, ASecondShowBeforeTheResultReplacesTheLastAction) {
    auto& ads = world.CreateGameObject("ads").AddComponent<AdsManager>(Services(), rewardedSdk);
    ads.Init(nullptr);
    ads.SetEnable(true);
    ads.ShowRewardedAd("free_gift", "p");
    ads.ShowRewardedAd("closed", "p");  // fails its test: shows nothing, but is now the last action
    EXPECT_EQ(ads.LastActionId(), "closed");
    // The same wait that lets a video finish in the first test. The stored id is now closed, so
    // free_gift is not made when its video ends.
    driver.Frames(30);
    EXPECT_TRUE(made.empty());
}

TEST_F(AdsTest, InterstitialEventsPauseTimeAndSoundAndARewardMakesTheAction) {
    auto& ads =
        world.CreateGameObject("interstitial").AddComponent<InterstitialAdsManager>(Services(), interstitialSdk);
    ads.Init(nullptr);
    // The SDK addresses its events by the name of the game object that holds the manager.
    EXPECT_EQ(interstitialSdk.ReceiverName(), "interstitial");
    EXPECT_EQ(interstitialSdk.Key(), "key");
    EXPECT_FALSE(ads.CheckEnable("any"));
    ads.SetEnable(true);
    // The placement name plays no part in this manager's answer; only SetEnable changed between
    // the two checks.
    EXPECT_TRUE(ads.CheckEnable("any placement at all"));

    ads.ShowRewardedAd("free_gift", "p");
    driver.Frame();  // DISPLAYEDINTER
    EXPECT_EQ(timeScales, (std::vector<double>{0}));
    EXPECT_EQ(audioPauses, (std::vector<bool>{true}));
    driver.Frame();  // REWARDAPPROVEDINFO
    EXPECT_EQ(made, (std::vector<std::string>{"free_gift"}));
    EXPECT_EQ(log.Count("CHECK ACTION : 'free_gift'"), 1);
    EXPECT_EQ(log.Count("MAKE ACTION"), 1);
    driver.Frames(2);  // HIDDENINTER, LOADEDINTER
    // The lists keep the whole history, so exactly two entries also show that the reward and the
    // final load event changed neither time nor sound.
    EXPECT_EQ(timeScales, (std::vector<double>{0, 1}));
    EXPECT_EQ(audioPauses, (std::vector<bool>{true, false}));
}

TEST_F(AdsTest, InterstitialEventTextsAreHandledInOrder) {
    auto& ads =
        world.CreateGameObject("interstitial").AddComponent<InterstitialAdsManager>(Services(), interstitialSdk);
    ads.Init(nullptr);
    ads.SetEnable(true);
    // The refused show still leaves closed as the last action, which is why the REWARDAPPROVEDINFO
    // in the table below makes nothing.
    ads.ShowRewardedAd("closed", "p");  // does not pass: nothing shown
    EXPECT_EQ(interstitialSdk.PendingCount(), 0u);

    // A reward whose action passes skips the time-scale handling of the same event.
    const struct {
        const char* event;
        std::size_t made, scales;
    } events[] = {{"VIDEOBEGAN", 0, 1}, {"LOADFAILED", 0, 1}, {"REWARDAPPROVEDINFO", 0, 1}, {"VIDEOSTOPPED", 0, 2}};
    // Expected sizes are running totals: VIDEOBEGAN adds the first time-scale change, the next two
    // events add none, and VIDEOSTOPPED adds the second.
    for (const auto& e : events) {
        ads.OnAdEvent(e.event);
        EXPECT_EQ(made.size(), e.made) << e.event;
        EXPECT_EQ(timeScales.size(), e.scales) << e.event;
    }
    ads.ShowRewardedAd("free_gift", "p");
    // The event name is recognised inside longer text. No frame has run since the show, so the one
    // made action comes from this call, and the time-scale total stays at 2.
    ads.OnAdEvent("xREWARDAPPROVEDINFOx");
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(timeScales.size(), 2u);
}

}  // namespace
