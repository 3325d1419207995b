/*
 * Runs the game's start-up chain step by step against a fake HTTP client and checks where it ends.
 * A test calls Init, answers each awaited request by its address and then looks at the final
 * dialog, the count of requests sent and the stored preferences. Time passes just through the
 * request pump, so a wait is a number of steps and no real time goes by. A chain goes through
 * start-up once, which is why the tests with a table of cases build a new one for each row.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/preference_store.h"
#include "engine/localization/localization.h"
#include "engine/platform/application.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/ui/label.h"
#include "game/shell/game_manager.h"
#include "game/shell/requests/request_manager.h"
#include "game/shell/services/ads_manager.h"
#include "game/ui/dialogs/dialog_prefabs.h"
#include "game/ui/dialogs/modal_dialogs_manager.h"
#include "game/ui/kit/objects_cache_manager.h"
#include "tests/game/shell/requests/shell_test_support.h"

namespace game {
namespace {

using testing::FakeHttpClient;
using testing::LogCapture;

constexpr const char* ConfigUrl = "http://config.test/static/vorx_arena_config.json";
constexpr const char* PatchNoteUrl = "http://config.test/static/patch_note.json";
constexpr const char* PingUrl = "http://config.test/ts";

// Shows no ads, yet CheckEnable passes on the base class's flag, so a test can read what the
// configuration made of it.
struct FakeAds final : AdsManagerBase {
    FakeAds() : AdsManagerBase(AdsServices{}) {}
    void Init(GameManager*) override {}
    void Dispose() override {}
    bool CheckAd(const std::string&, const std::string&) override { return false; }
    bool CheckEnable(const std::string&) const override { return IsEnabled(); }
    void ShowRewardedAd(const std::string&, const std::string&) override {}
};

// A configuration entry for version 1 with every address set; `extra` adds or replaces keys.
std::string Config(const std::string& extra = "", const std::string& platform = R"(["android"])") {
    // `extra` is pasted in front of the platform key and so has to end with its own comma:
    // `"show_patch_note": false,` gives `{"show_patch_note": false,"platform": ["android"], ...`.
    // An empty `extra` leaves a valid entry too.
    return R"({"versions": {"1": {)" + extra + R"("platform": )" + platform +
           R"(, "battle_url": ["http://b.test/battle/"], "main_url": ["http://b.test/main/"],
              "ping_urls": [")" + PingUrl + R"("], "reference_urls": ["http://b.test/content.bin"],
              "patch_note_urls": [")" + PatchNoteUrl + R"("]}}})";
}

// The game manager with its pump, dialogs and ads, not started: each test drives the chain.
struct Chain {
    Chain() : folder("startup"), preferences(folder.path / "preferences.json") {
        GameManagerServices services;
        services.Application = &application;
        services.Localization = &localization;
        services.Preferences = &preferences;
        services.StartUrls = {ConfigUrl};
        services.SystemMemoryMB = [] { return 4096; };
        // Reads the member at the time of the call, so a test can still change `language` between
        // construction and Init.
        services.SystemLanguageNumber = [this] { return language; };
        // Without the automatic start a test can store preferences or change the language before
        // it calls Init itself.
        services.AutoStart = false;
        auto& object = world.CreateGameObject("GameManager");
        manager = &object.AddComponent<GameManager>(services);
        requests = &object.AddComponent<RequestManager>();
        requests->SetHttpClient(&http);
        manager->RequestManager = requests;
        ads = &object.AddComponent<FakeAds>();
        manager->AdsManager = ads;
        manager->SetCacheManager(&object.AddComponent<ObjectsCacheManager>());
        manager->ModalDialogsManager = &DialogPrefabs::BuildSystemDialogs(object);
    }

    // Steps the pump until a request for the address is out and answers it.
    void Answer(const std::string& url, const std::string& body, bool fail = false) {
        // Gives the pump at most 50 steps of 0.1, five simulated seconds, for the request to
        // appear. Finished requests stay in `sent` and are passed over, so a second call for the
        // same address answers the next attempt and not the old one.
        engine::HttpRequestPtr request;
        for (int i = 0; i < 50 && !request; ++i) {
            requests->Step(0.1);
            for (const auto& s : http.sent)
                if (!s.request->IsDone() && s.request->Url() == url) request = s.request;
        }
        // A failed ASSERT leaves just this helper; the calling test goes on with its next line.
        ASSERT_NE(request, nullptr) << url;
        if (fail)
            request->FailNetwork("refused");
        else
            request->Complete(200, body);
        // One more step lets the pump deal with the finished request, so the caller can check the
        // outcome right away.
        requests->Step(0.1);
    }
    // Counts finished requests as well as open ones, so every retry adds one.
    int Sent(const std::string& url) const {
        return static_cast<int>(std::count_if(http.sent.begin(), http.sent.end(),
                                              [&](const auto& s) { return s.request->Url() == url; }));
    }
    void StepPump(double seconds) {
        // Ten steps to the second: 0.5 gives five steps of 0.1.
        for (int i = 0; i < seconds * 10; ++i) requests->Step(0.1);
    }

    // Members are built in this order and destroyed in reverse. The folder comes first because the
    // preference store's path is made from it, and the store, application and localization come
    // before the world because the manager's services hold their addresses.
    testing::ScratchFolder folder;
    engine::PreferenceStore preferences;
    engine::Application application;
    engine::Localization localization;
    engine::World world;
    FakeHttpClient http;
    GameManager* manager = nullptr;
    RequestManager* requests = nullptr;
    FakeAds* ads = nullptr;
    int language = 10;
    LogCapture log;
};

// The fixture is itself a chain, so single-case tests use its members directly. Where a test
// builds local chains, this one is left unstarted.
struct StartupChain : ::testing::Test, Chain {};

// Each reply is valid JSON and the request is sent once, so a refused configuration is a final
// answer and not a reason to retry. The fourth row fails two checks at once, as it lists only ios
// and also sets maintenance for android; the update dialog wins, which fixes the order of the
// checks.
TEST_F(StartupChain, TheConfigurationChecksEndStartUpInTheirDialogs) {
    struct Case {
        const char* name;
        std::string reply;
        std::string dialog;
    };
    const std::vector<Case> cases = {
        {"an empty object", "{}", "UpdateGameDialog"},
        {"no entry for this version", R"({"versions": {"2": {"platform": ["android"]}}})", "UpdateGameDialog"},
        {"an empty entry", R"({"versions": {"1": {}}})", "UpdateGameDialog"},
        {"the platform test comes first", Config(R"("maintenance": ["android"],)", R"(["ios"])"), "UpdateGameDialog"},
        {"maintenance", Config(R"("maintenance": ["android"],)"), "MaintenanceDialog"},
        {"a readable configuration", Config(R"("show_patch_note": false,)"), ""},
    };
    for (const auto& c : cases) {
        Chain chain;
        chain.manager->Init();
        chain.Answer(ConfigUrl, c.reply);
        EXPECT_EQ(chain.manager->FinalDialog(), c.dialog) << c.name;
        EXPECT_EQ(chain.Sent(ConfigUrl), 1) << c.name;
        if (c.dialog == "MaintenanceDialog") {
            EXPECT_TRUE(chain.manager->ModalDialogsManager->MaintenanceDialog->IsShow());
        }
        if (c.dialog == "UpdateGameDialog") {
            EXPECT_TRUE(chain.manager->ModalDialogsManager->UpdateGameDialogController->IsShow());
        }
    }
}

// The configuration with one key replaced (a key repeated in an object keeps its last value).
std::string ConfigWith(const std::string& replaced) {
    // Cuts off the three closing braces, adds the key at the end of the version's entry and closes
    // the braces again. For `"battle_url": []` the entry then holds battle_url twice, and the
    // later, empty one counts.
    auto config = Config();
    return config.substr(0, config.size() - 3) + ", " + replaced + "}}}";
}

// The rows cover empty address lists and values of the wrong JSON type. One such key is enough to
// end start-up, even with the rest of the entry in order.
TEST_F(StartupChain, AConfigurationTheGameCannotUseEndsStartUpInTheConnectionNotFoundDialog) {
    const std::vector<std::string> replaced = {
        R"("battle_url": [])",
        R"("main_url": [])",
        R"("ping_urls": [])",
        R"("reference_urls": [])",
        R"("battle_url": "http://b.test/battle/")",
        R"("ping_urls": {"0": "http://config.test/ts"})",
        R"("maintenance": "android")",
        R"("ads_lang": ["en"])",
        R"("data_crc": "1")",
        R"("crc_path": 3)",
        R"("show_patch_note": "no")",
        R"("platform": "android")",
    };
    for (const auto& key : replaced) {
        SCOPED_TRACE(key);
        Chain chain;
        chain.manager->Init();
        chain.Answer(ConfigUrl, ConfigWith(key));
        EXPECT_EQ(chain.manager->FinalDialog(), "ConnectionNotFoundDialog");
        EXPECT_TRUE(chain.manager->ModalDialogsManager->ConnectionNotFoundDialog->IsShow());
        // A further second of pumping shows that the end is final: no ping goes out and the
        // configuration is not asked for again.
        chain.StepPump(1);
        EXPECT_EQ(chain.Sent(PingUrl), 0);
        EXPECT_EQ(chain.Sent(ConfigUrl), 1);
    }
    // The counter-check: a usable value spliced in the same way passes, so the rows above fail
    // because of their values and not because of the splicing.
    Chain chain;
    chain.manager->Init();
    chain.Answer(ConfigUrl, ConfigWith(R"("show_patch_note": false)"));
    EXPECT_EQ(chain.manager->FinalDialog(), "");
}

// Text that is not JSON and a network failure use up the same attempts. The first reply is
// unreadable, the loop fails attempts 2 to 16, and that makes 16 requests.
TEST_F(StartupChain, SixteenUnreadableRepliesEndInTheConnectionNotFoundDialog) {
    manager->Init();
    Answer(ConfigUrl, "not json");
    EXPECT_EQ(manager->RequestsCounter(), 2) << "an unreadable reply starts the next attempt";
    for (int attempt = 2; attempt <= 16; ++attempt) Answer(ConfigUrl, "", true);
    EXPECT_EQ(Sent(ConfigUrl), 16);
    EXPECT_EQ(manager->FinalDialog(), "ConnectionNotFoundDialog");
    EXPECT_TRUE(manager->ModalDialogsManager->ConnectionNotFoundDialog->IsShow());
    StepPump(3);
    EXPECT_EQ(Sent(ConfigUrl), 16) << "the 17th call sends nothing";
    // The step is logged on entry even when it sends nothing: 16 calls that send plus the one that
    // gives up make 17 lines.
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "step 2"), 17);
}

// One failure comes first, so that the counter has something to reset. The battle address is
// expected with "1/" appended, while the main address stays as configured.
TEST_F(StartupChain, AReadableReplyResetsTheAttemptsAndSetsTheAccountAddresses) {
    manager->Init();
    Answer(ConfigUrl, "", true);
    Answer(ConfigUrl, Config(R"("show_patch_note": false,)"));
    EXPECT_EQ(manager->RequestsCounter(), 0);
    EXPECT_EQ(manager->BattleLoginUrl(), "http://b.test/battle/1/");
    EXPECT_EQ(manager->MainUrl(), "http://b.test/main/");
    StepPump(0.5);
    EXPECT_EQ(Sent(PingUrl), 1) << "the ping starts";
}

TEST_F(StartupChain, AdsAreOnForTheListedSystemLanguagesOrEverywhereWithoutAList) {
    struct Case {
        std::string list;
        int language;
        bool enabled;
    };
    // With the list [10], language 10 has ads and language 6 has none. An empty list and a missing
    // list both switch them on for language 6.
    for (const auto& c : std::vector<Case>{{"[10]", 10, true}, {"[10]", 6, false}, {"[]", 6, true}, {"", 6, true}}) {
        Chain chain;
        chain.language = c.language;
        chain.manager->Init();
        // An empty string leaves the ads_lang key out altogether, which is a different case from
        // the list "[]".
        const auto list = c.list.empty() ? std::string() : R"("ads_lang": )" + c.list + ",";
        chain.Answer(ConfigUrl, Config(list + R"("show_patch_note": false,)"));
        EXPECT_EQ(chain.ads->IsEnabled(), c.enabled) << c.list << " " << c.language;
    }
}

// The stored 1 is the value that confirming the patch note writes. With it in place the chain goes
// from the configuration straight to the ping.
TEST_F(StartupChain, ThePatchNoteOfASeenVersionIsSkipped) {
    preferences.SetInt("patch_note", 1);
    manager->Init();
    Answer(ConfigUrl, Config());
    StepPump(0.5);
    EXPECT_EQ(Sent(PatchNoteUrl), 0);
    EXPECT_EQ(Sent(PingUrl), 1);
}

// The note is optional: after a single failed download the chain moves on to the ping and shows no
// dialog.
TEST_F(StartupChain, AFailedPatchNoteDownloadIsSkipped) {
    manager->Init();
    Answer(ConfigUrl, Config());
    Answer(PatchNoteUrl, "", true);
    StepPump(0.5);
    EXPECT_EQ(Sent(PingUrl), 1);
    EXPECT_FALSE(manager->ModalDialogsManager->PatchNoteDialogContoller->IsShow());
}

TEST_F(StartupChain, ThePatchNoteWaitsForItsConfirmationAndIsThenRemembered) {
    manager->Init();
    Answer(ConfigUrl, Config());
    // The reply has a German text only, so the dialog opens with nothing to display; a missing
    // translation does not skip the note.
    Answer(PatchNoteUrl, R"({"German": "Neu"})");
    auto& dialog = *manager->ModalDialogsManager->PatchNoteDialogContoller;
    EXPECT_TRUE(dialog.IsShow());
    ASSERT_NE(dialog.Text, nullptr);
    EXPECT_EQ(dialog.Text->Text(), "") << "neither the current language nor English: an empty text";
    // The chain must stand still while the dialog is open. This waits a full second, twice the
    // time in which the ping goes out after the confirmation.
    StepPump(1);
    EXPECT_EQ(Sent(PingUrl), 0);
    dialog.OnConfirm.Raise();
    EXPECT_EQ(preferences.GetInt("patch_note", 0), 1);
    StepPump(0.5);
    EXPECT_EQ(Sent(PingUrl), 1);
}

// The second call must neither log nor send again, or two chains would run side by side on one
// manager.
TEST_F(StartupChain, InitRunsOnce) {
    manager->Init();
    manager->Init();
    StepPump(0.5);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "init"), 1);
    EXPECT_EQ(Sent(ConfigUrl), 1);
}

// Builds a second manager with 512 MB next to the fixture's own. It shares the fixture's request
// pump, and as the fixture's manager is not started here, the requests counted come from the small
// one.
TEST_F(StartupChain, ALowMemoryDeviceConfirmsTheRequirementsDialogFirst) {
    GameManagerServices services;
    services.Application = &application;
    services.Localization = &localization;
    services.Preferences = &preferences;
    services.StartUrls = {ConfigUrl};
    services.SystemMemoryMB = [] { return 512; };
    services.AutoStart = false;
    auto& object = world.CreateGameObject("Small");
    auto& small = object.AddComponent<GameManager>(services);
    small.RequestManager = requests;
    small.SetCacheManager(&object.AddComponent<ObjectsCacheManager>());
    small.ModalDialogsManager = &DialogPrefabs::BuildSystemDialogs(object);
    small.Init();
    auto& dialog = *small.ModalDialogsManager->SystemRequirementsDialogController;
    EXPECT_TRUE(dialog.IsShow());
    StepPump(0.5);
    EXPECT_EQ(Sent(ConfigUrl), 0);
    // The confirmation does two things: it stores the answer under its own key and lets the chain
    // go on to the configuration request.
    dialog.OnConfirm.Raise(true);
    EXPECT_EQ(preferences.GetInt("system_requirements_dialog", 0), 1);
    StepPump(0.5);
    EXPECT_EQ(Sent(ConfigUrl), 1);
}

TEST_F(StartupChain, TheStoredQualityIsReadBackAndEveryChangeIsStored) {
    struct Case {
        int stored;
        std::optional<GraphicsQuality> quality;
    };
    for (const auto& c : std::vector<Case>{{0, GraphicsQuality::Low},
                                           {1, GraphicsQuality::High},
                                           {2, GraphicsQuality::Ultra},
                                           {3, std::nullopt},
                                           {-1, std::nullopt}}) {
        // Has to be stored before the manager is created, because the level is read while the
        // component is set up; Init is not called in this test.
        preferences.SetInt("quality", c.stored);
        GameManagerServices services;
        services.Application = &application;
        services.Localization = &localization;
        services.Preferences = &preferences;
        services.AutoStart = false;
        auto& other = world.CreateGameObject("Quality").AddComponent<GameManager>(services);
        EXPECT_EQ(other.QualityChanged.Item(), c.quality) << c.stored;
        EXPECT_EQ(preferences.GetInt("quality", -1), c.stored) << "an unknown level writes nothing back";
        // Each level is stored as its own number, the one it counts as.
        for (const auto level : {GraphicsQuality::High, GraphicsQuality::Low, GraphicsQuality::Ultra}) {
            // Ultra comes last, so 2 is in the store when the level is unset below, and the final
            // check can tell that nothing overwrote it.
            other.QualityChanged.SetItem(level);
            EXPECT_EQ(preferences.GetInt("quality", -1), static_cast<int>(level));
        }
        EXPECT_EQ(preferences.GetInt("quality", -1), 2);
        other.QualityChanged.SetItem(std::nullopt);
        EXPECT_EQ(preferences.GetInt("quality", -1), 2) << "unsetting stores nothing";
    }
    // The numbers are what players' preferences contain. Renumbering the levels would give stored
    // settings another meaning.
    EXPECT_EQ(static_cast<int>(GraphicsQuality::Low), 0);
    EXPECT_EQ(static_cast<int>(GraphicsQuality::High), 1);
    EXPECT_EQ(static_cast<int>(GraphicsQuality::Ultra), 2);
}

}  // namespace
}  // namespace game
