/*
 * Checks that analytics events reach the local events file and, when an address is given, the
 * server by way of the request pump. The fixture gives each test its own temporary folder and
 * hands the manager a callback that reads the profile field, so a test switches accounts by
 * assigning that field. A post waits over frames until the profile has an account id, which is why
 * tests step the world after sending. The closing tests cover how the service settings are filled
 * from JSON keys and what happens when keys or the whole resource are absent.
 */
#include "game/shell/services/analytics_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "../../../engine/scene/world_driver.h"
#include "engine/base/log.h"
#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "engine/json/json.h"
#include "engine/resources/asset_store.h"
#include "engine/scene/world.h"
#include "game/core/raw_node_extension.h"
#include "game/shell/requests/request_manager.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_path.h"

namespace {

using namespace game;

// Parses the file as one JSON document per line, in the order written. A newline at the end of the
// file adds no extra entry, because getline yields nothing after it.
std::vector<RawNodePtr> ReadLines(const std::filesystem::path& file) {
    std::vector<RawNodePtr> lines;
    std::istringstream text(engine::Files::ReadAllText(file));
    for (std::string line; std::getline(text, line);) lines.push_back(engine::Json::ParseNode(line));
    return lines;
}

// Returns a parameter as text whatever its kind, so the integer 1 compares as "1". The "<absent>"
// marker separates a missing key from one that is present but empty, a difference the sub_label
// check depends on.
std::string Param(const RawNodePtr& line, const char* key) {
    const RawNodePtr params = GetNode(line, "params");
    const auto* value = params->Find(key);
    if (!value) return "<absent>";
    return value->Kind() == RawKind::Integer ? std::to_string(ToLong(*value)) : ToText(*value);
}

// Records what the pump sends and never answers.
class RecordingHttpClient final : public engine::IHttpClient {
public:
    // Gets are not recorded, so posts holds form posts only.
    engine::HttpRequestPtr Get(const std::string& url, double) override {
        return std::make_shared<engine::HttpRequest>(engine::HttpRequest::Method::Get, url);
    }
    engine::HttpRequestPtr PostForm(const std::string& url, const engine::FormFields& fields, double) override {
        posts.emplace_back(url, fields);
        return std::make_shared<engine::HttpRequest>(engine::HttpRequest::Method::Post, url);
    }
    // Empty on purpose for these tests: no request completes, so a post that went out stays in
    // flight until it is abandoned.
    void Poll() override {}
    void Abort(const engine::HttpRequestPtr& request) override { request->Abandon(); }

    std::vector<std::pair<std::string, engine::FormFields>> posts;
};

class AnalyticsManagerTest : public ::testing::Test {
protected:
    // The test's name goes into the folder name, so tests do not read each other's events.
    // Removing the folder first clears what an interrupted run may have left, which would
    // otherwise shift the line numbers the tests rely on.
    AnalyticsManagerTest()
        : folder(test_support::ProcessTempPath("analytics_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()))) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Silences the log for the test body. The member initialisers, the settings load among
        // them, have already run with the earlier sink.
        _previousSink = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    }
    ~AnalyticsManagerTest() override {
        engine::Log::SetSink(std::move(_previousSink));
        std::filesystem::remove_all(folder);
    }

    // Builds a manager wired to the fixture's SDK objects; without a pump argument it has nothing
    // to post through. The SDK objects are declared before the world, so they outlive the
    // component that holds their addresses.
    AnalyticsManager& Make(RequestManager* requests = nullptr) {
        AnalyticsServices services;
        services.Requests = requests;
        services.Analytics = &analytics;
        services.Attribution = &attribution;
        services.Settings = settings;
        services.EventsFile = folder / engine::AnalyticsSdk::DefaultFileName;
        // Returns the field's value at the time of the call, so a later assignment to profile is
        // seen by a manager that already exists.
        services.Profile = [this]() -> std::optional<AnalyticsProfile> { return profile; };
        return world.CreateGameObject("AnalyticsManager").AddComponent<AnalyticsManager>(services);
    }
    std::filesystem::path EventsFile() const { return folder / engine::AnalyticsSdk::DefaultFileName; }

    std::filesystem::path folder;
    engine::AssetStore assets{engine::SourceTree() / "content"};
    // Loaded from assets, so it must stay declared after it.
    ServicesSettings settings = ServicesSettings::Load(assets);
    engine::AnalyticsSdk analytics;
    engine::AttributionSdk attribution;
    std::optional<AnalyticsProfile> profile = AnalyticsProfile{"1042", "Player1234"};
    engine::World world;
    WorldDriver driver{world};
    engine::Log::Sink _previousSink;
};

TEST_F(AnalyticsManagerTest, AStartUpWritesItsAnalyticsEventsToTheFile) {
    AnalyticsManager& manager = Make();
    // What start-up and the first match do: the login's Init, then a rank update and a match end.
    manager.Init(nullptr);
    manager.CustomTrack("rank", "update", "rank_2", 1);
    manager.CustomTrack("battle", "end", "3_7", 1);
    manager.CustomTrack("player", "died", "bot_heavy", 1);

    const auto lines = ReadLines(EventsFile());
    // One start line, one user line and the three tracked events.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(GetString(lines[0], "kind", ""), "start");
    EXPECT_EQ(GetString(lines[0], "app", ""), settings.AnalyticsApplicationId);
    EXPECT_EQ(GetString(lines[1], "kind", ""), "user");
    EXPECT_EQ(GetString(lines[1], "user", ""), "1042");
    const struct {
        const char *name, *action, *label;
    } events[] = {{"rank", "update", "rank_2"}, {"battle", "end", "3_7"}, {"player", "died", "bot_heavy"}};
    for (std::size_t i = 0; i < 3; ++i) {
        // Skips the start and user lines: the first event, i = 0, is at index 2.
        const RawNodePtr& line = lines[i + 2];
        EXPECT_EQ(GetString(line, "kind", ""), "event");
        EXPECT_EQ(GetString(line, "name", ""), events[i].name);
        EXPECT_EQ(GetString(line, "user", ""), "1042");
        EXPECT_EQ(Param(line, "action"), events[i].action);
        EXPECT_EQ(Param(line, "label"), events[i].label);
        EXPECT_EQ(Param(line, "value"), "1");
        // No sub-label was passed, yet the key is written with an empty value; a dropped key would
        // read "<absent>" here.
        EXPECT_EQ(Param(line, "sub_label"), "");
        EXPECT_GT(GetDouble(line, "ts", 0), 0);
    }
    const std::string text = engine::Files::ReadAllText(EventsFile());
    // Keys must not end up in the events file. An empty key would be found at position 0 and fail
    // this check, so it also needs settings that are filled.
    EXPECT_EQ(text.find(settings.AnalyticsSecretKey), std::string::npos);
    EXPECT_EQ(text.find(settings.AttributionDeveloperKey), std::string::npos);
    // Looks at the group-read bit alone; the other permission bits are not compared.
    EXPECT_EQ(std::filesystem::status(EventsFile()).permissions() & std::filesystem::perms::group_read,
              std::filesystem::perms::none);
}

TEST_F(AnalyticsManagerTest, InitStartsAttributionWithTheSettingsAndTagsTheLatestAccount) {
    AnalyticsManager& manager = Make();
    manager.Init(nullptr);
    EXPECT_TRUE(attribution.IsStarted());
    EXPECT_EQ(attribution.DeveloperKey(), settings.AttributionDeveloperKey);
    EXPECT_EQ(attribution.AppId(), settings.ApplicationPackageId);
    EXPECT_EQ(attribution.ConversionDataReceiver(), settings.ConversionDataReceiver);
    EXPECT_EQ(attribution.PushSenderNumber(), settings.PushSenderNumber);
    EXPECT_TRUE(analytics.IsStarted());
    EXPECT_EQ(analytics.ApplicationId(), settings.AnalyticsApplicationId);
    // No event address is configured here, which is what keeps segments from being posted in the
    // next test.
    EXPECT_EQ(manager.EventUrl(), "");

    // A progress reload logs in again, maybe as another account.
    profile = AnalyticsProfile{"77", "Other"};
    // A repeated Init must not keep the first account's tag: later events have to carry the
    // account now logged in.
    manager.Init(nullptr);
    EXPECT_EQ(analytics.UserId(), "77");
}

TEST_F(AnalyticsManagerTest, AnEventWithoutAnAddressIsNotSentAndOneWithAnAddressWaitsForAnAccount) {
    AnalyticsManager& manager = Make();
    manager.Init(nullptr);
    std::vector<std::string> logged;
    // The fixture's sink discards everything, so this test installs one that collects lines. It
    // refers to a local vector and is therefore replaced again before the test ends.
    engine::Log::Sink previous =
        engine::Log::SetSink([&](engine::LogLevel, std::string_view line) { logged.emplace_back(line); });
    // Counts the lines that begin with the prefix; rfind with position 0 can match only at the
    // start.
    const auto posts = [&] {
        return std::count_if(logged.begin(), logged.end(),
                             [](const std::string& line) { return line.rfind("Analytics: ", 0) == 0; });
    };
    // Takes the manager's own event address, which is empty, so no post is announced.
    manager.SendSegment("spring", "group_a", "store");
    EXPECT_EQ(posts(), 0);

    profile = AnalyticsProfile{"", "NoAccountYet"};
    manager.SendEvent("http://127.0.0.1:1/event", "segment", "store", "spring", 1, "group_a");
    // The line is logged by the call itself, before any frame and while the account id is still
    // empty.
    EXPECT_EQ(posts(), 1);
    EXPECT_EQ(logged.back(), "Analytics: segment store spring 1");
    driver.Frames(3);  // waits for an account id; there is no pump to post through in this test
    profile = AnalyticsProfile{"5", "P"};
    // The wait ends as soon as an id appears; with a null pump, that step must pass quietly
    // instead of throwing.
    EXPECT_NO_THROW(driver.Frames(2));
    engine::Log::SetSink(std::move(previous));

    const auto lines = ReadLines(EventsFile());
    // The segment is kept locally as a referral: its third argument becomes the source and its
    // second the content.
    EXPECT_EQ(GetString(lines.back(), "kind", ""), "referral");
    EXPECT_EQ(GetString(lines.back(), "source", ""), "store");
    EXPECT_EQ(GetString(lines.back(), "content", ""), "group_a");
}

TEST_F(AnalyticsManagerTest, AnEventPostGoesThroughThePumpOnceTheProfileHasAnAccount) {
    RecordingHttpClient http;
    auto& pump = world.CreateGameObject("RequestManager").AddComponent<RequestManager>();
    pump.SetHttpClient(&http);
    pump.Init(nullptr);
    AnalyticsManager& manager = Make(&pump);
    manager.Init(nullptr);
    profile = AnalyticsProfile{"", "Player1234"};
    manager.SendEvent("http://127.0.0.1:1/event", "hero", "dead", "forest", 1, "");
    // An empty id holds the post back however many frames pass, while the request is not lost.
    driver.Frames(5);
    EXPECT_TRUE(http.posts.empty());

    // The body takes its id and name from the profile, so the id that arrives after SendEvent is
    // the one that is sent.
    profile = AnalyticsProfile{"1042", "Player1234"};
    driver.Frames(3);
    ASSERT_EQ(http.posts.size(), 1u);
    EXPECT_EQ(http.posts[0].first, "http://127.0.0.1:1/event");
    // The whole event travels as one form field named json, and the exact comparison below also
    // fixes the order of its keys.
    ASSERT_EQ(http.posts[0].second.size(), 1u);
    EXPECT_EQ(http.posts[0].second[0].first, "json");
    EXPECT_EQ(http.posts[0].second[0].second,
              R"({"category":"hero","action":"dead","label":"forest","value":1,"sub_label":"","id":"1042",)"
              R"("name":"Player1234"})");
    // The client is a local that dies at the end of this body, while the pump lives on in the
    // fixture's world, so its pointer is cleared first.
    pump.SetHttpClient(nullptr);
}

// Each settings key with the field it fills.
const std::pair<const char*, std::string ServicesSettings::*> SettingsFields[] = {
    {"attribution_developer_key", &ServicesSettings::AttributionDeveloperKey},
    {"analytics_application_id", &ServicesSettings::AnalyticsApplicationId},
    {"analytics_secret_key", &ServicesSettings::AnalyticsSecretKey},
    {"application_package_id", &ServicesSettings::ApplicationPackageId},
    {"push_sender_number", &ServicesSettings::PushSenderNumber},
    {"conversion_data_receiver", &ServicesSettings::ConversionDataReceiver},
    {"ads_game_id", &ServicesSettings::AdsGameId},
    {"interstitial_sdk_key", &ServicesSettings::InterstitialSdkKey},
};

// Loads one key at a time and inspects all fields, which catches a key wired to the wrong field as
// well as one that fills two.
TEST(ServicesSettingsTest, EachKeyFillsItsOwnFieldOnly) {
    for (const auto& [key, field] : SettingsFields) {
        const ServicesSettings settings = ServicesSettings::FromJson(std::string("{\"") + key + "\": \"value\"}");
        // Comparing the key pointers is enough, since both come from the same table: they are
        // equal only for the same row. For ads_game_id, AdsGameId must read "value" and the other
        // fields "".
        for (const auto& [otherKey, otherField] : SettingsFields)
            EXPECT_EQ(settings.*otherField, otherKey == key ? "value" : "") << key << " -> " << otherKey;
    }
}

TEST(ServicesSettingsTest, TheShippedResourceIsFoundAndFillsEveryField) {
    engine::AssetStore assets(engine::SourceTree() / "content");
    // Must exist before the load, so that a complaint logged while loading is captured.
    test_support::LogCapture log;
    const ServicesSettings settings = ServicesSettings::Load(assets);
    EXPECT_FALSE(log.Contains("services:"));
    // Checks only that the fields are filled, so shipped values can change without touching this
    // test.
    for (const auto& [key, field] : SettingsFields) EXPECT_FALSE((settings.*field).empty()) << key;
}

TEST(ServicesSettingsTest, AbsentKeysReadEmptyAndAMissingResourceGivesEmptySettings) {
    const ServicesSettings partial = ServicesSettings::FromJson(R"({"ads_game_id": "12"})");
    EXPECT_EQ(partial.AdsGameId, "12");
    EXPECT_EQ(partial.AnalyticsSecretKey, "");
    // JSON that parses but is not an object is an error, unlike an object with missing keys, which
    // leaves those fields empty.
    EXPECT_THROW(ServicesSettings::FromJson("[1]"), engine::Error);
    engine::Log::Sink previous = engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    // A store rooted where the settings resource is not expected. Load then returns empty settings
    // and does not throw, so a caller gets no exception to tell it that nothing was read.
    engine::AssetStore empty(std::filesystem::temp_directory_path());
    EXPECT_EQ(ServicesSettings::Load(empty).AnalyticsApplicationId, "");
    engine::Log::SetSink(std::move(previous));
}

}  // namespace
