/*
 * Runs the whole game against an embedded loopback server and checks start-up, saving, scene
 * changes and behaviour under server faults. The earlier tests pass options to game::RunGame,
 * steer the run from the AfterFrame hook and judge the returned result; the Session fixture holds
 * a GameSession and advances its frames itself. Two runs over the same scratch data folder stand
 * for two starts of one installation, which is how saved state is checked. Captured log lines show
 * how far start-up came and which reports went out.
 */
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/app/runtime.h"
#include "engine/io/files.h"
#include "engine/json/json.h"
#include "engine/resources/asset_store.h"
#include "engine/input/input.h"
#include "game/ui/dialogs/modal_dialogs_manager.h"
#include "engine/ui/button.h"
#include "engine/json/json.h"
#include "game/core/description.h"
#include "game/core/engine.h"
#include "game/rules/reward.h"
#include "game/shell/profile/player.h"
#include "engine/scene/game_object.h"
#include "game/shell/game_manager.h"
#include "game/core/references.h"
#include "game/shell/loading/load_manager.h"
#include "game/shell/profile/players_manager.h"
#include "game/shell/loading/screen_loader_base.h"
#include "game/shell/requests/request_manager.h"
#include "game/shell/scenes/game_scene_manager.h"
#include "game/battle/battle_controller.h"
#include "game/core/engine.h"
#include "game/shell/startup/game_runner.h"
#include "server/game_server.h"
#include "tests/app/embedded_server.h"
#include "tests/game/shell/requests/shell_test_support.h"
#include "tests/support/leak_check.h"

namespace {

using game::GameRunOptions;
using game::GameRunResult;
using game::testing::LogCapture;
using game::testing::ScratchFolder;

// Seconds before a run or a wait gives up: a bound against hanging, not an expected duration.
constexpr double Timeout = 30;

using test_support::EmbeddedServer;

// Options for a headless, unpaced run that ends once the lobby is shown. Tests that hand them to
// RunGame and need frames beyond the lobby clear UntilScene; a GameSession is driven by the test's
// own conditions instead.
GameRunOptions ToLobby(const EmbeddedServer& embedded, const std::filesystem::path& data) {
    GameRunOptions options;
    options.ServerUrl = embedded.server->BaseUrl();
    options.DataDir = data;
    options.UntilScene = "lobby";
    options.TimeoutSeconds = Timeout;
    options.Fast = true;
    return options;
}

// The lines that begin with "step ", in the order logged, so a comparison checks the sequence as
// well as the set. rfind with position 0 matches at the start of the line alone.
std::vector<std::string> Steps(const LogCapture& log) {
    std::vector<std::string> steps;
    for (const auto& line : log.lines)
        if (line.rfind("step ", 0) == 0) steps.push_back(line);
    return steps;
}

// The first start over an empty folder must log in once and leave its account on disk; the second,
// over the same folder, must come up with the same uid and no login request.
TEST(GameRun, AFreshStartLogsInReachesTheLobbyAndASecondStartReusesTheAccount) {
    EmbeddedServer embedded;
    ScratchFolder data("fresh");
    std::string uid;
    {
        // The enclosing block ends this capture before the second start opens its own.
        LogCapture log;
        const auto result = game::RunGame(ToLobby(embedded, data.path));
        ASSERT_EQ(result.ExitCode, GameRunResult::Reached) << result.FinalDialog << result.Error;
        EXPECT_EQ(Steps(log), (std::vector<std::string>{"step 0", "step 1", "step 2", "step 3", "step 4", "step 5",
                                                         "step 6", "step 7"}));
        EXPECT_EQ(result.LoginRequests, 1);
        EXPECT_FALSE(result.Uid.empty());
        uid = result.Uid;
    }
    int slots = 0;
    // Slot names are matched with a leading slash, which a directory entry's file name lacks.
    for (const auto& entry : std::filesystem::directory_iterator(data.path))
        if (game::CryptoManager::IsSlotName("/" + entry.path().filename().string())) ++slots;
    // A single start already fills the whole ring of slots, not just the one it wrote last.
    EXPECT_EQ(slots, game::CryptoManager::MaxSave);
    EXPECT_TRUE(std::filesystem::exists(data.path / "asn.fdat"));

    LogCapture log;
    const auto again = game::RunGame(ToLobby(embedded, data.path));
    ASSERT_EQ(again.ExitCode, GameRunResult::Reached);
    EXPECT_EQ(again.Uid, uid);
    EXPECT_EQ(again.LoginRequests, 0) << "the saved account is used";
    EXPECT_EQ(Steps(log).back(), "step 7");
}

// Needs a real window, so it is skipped where there is no display. The profile is changed in the
// lobby and the window closed in the same frame; a second start must then show the change.
TEST(GameRun, ClosingTheWindowSavesAndQuitsAndTheNextStartLoadsTheProfile) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    EmbeddedServer embedded;
    ScratchFolder data("window");
    // UntilScene stays unset: the run has to end through the window's closing, not by reaching a
    // scene.
    GameRunOptions windowed;
    windowed.ServerUrl = embedded.server->BaseUrl();
    windowed.DataDir = data.path;
    windowed.Headless = false;
    windowed.TimeoutSeconds = Timeout;
    bool closed = false;
    windowed.AfterFrame = [&closed](game::GameManager& manager) {
        // The hook runs from the first frame on, before the scene manager exists, so the null
        // check comes first; the flag keeps the change and the quit event from being repeated.
        if (closed || !manager.GameSceneManager || manager.GameSceneManager->ShownSceneId() != "lobby") return;
        closed = true;
        // A change that no save has written yet: closing must write it.
        manager.GetPlayer()->NameProperty().SetValue("Closer");
        // The quit goes through SDL's event queue, so the game's own event handling has to pick it
        // up.
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    };
    // The lambda limits the suspended leak check to the windowed run while letting the result be
    // const.
    const auto first = [&] {
        test_support::ScopedLeakCheckOff windowSystem;
        return game::RunGame(windowed);
    }();
    ASSERT_TRUE(closed);
    EXPECT_EQ(first.ExitCode, 0) << first.Error;
    ASSERT_FALSE(first.Uid.empty());

    // In a window again: the process gives a closed window's resources back for the next one.
    auto next = ToLobby(embedded, data.path);
    next.Headless = false;
    // Declared before the session and therefore destroyed after it, so the leak check stays off
    // while the window is torn down.
    test_support::ScopedLeakCheckOff windowSystem;
    game::GameSession again(next);
    ASSERT_TRUE(again.RunUntil([&] { return again.ShownScene() == "lobby"; }, 0, Timeout));
    EXPECT_EQ(again.Manager().PlayerUid(), first.Uid);
    EXPECT_EQ(again.Manager().GetPlayer()->Name(), "Closer");
    // The login count shows that the uid came from the saved profile and not from a new login that
    // happened to return the same one.
    EXPECT_EQ(again.Manager().AuthenticationManager->LoginRequests(), 0);
}

// A change must survive the quit whether its save has not been asked for, has just been asked for
// or is already running. Each case gets its own data folder, so no profile left by another case
// can satisfy it.
TEST(GameRun, AChangeMadeRightBeforeQuittingIsFoundAtTheNextStart) {
    struct Case {
        const char* name;
        // Frames between the change and the quit; with one, the change's own save is under way.
        int framesBeforeQuit;
        // Whether ImportantChangePlayer is called right after the change; otherwise saving it is
        // left to the quit.
        bool important;
    };
    const Case cases[] = {{"a plain change, quit at once", 0, false},
                          {"an important save under way", 1, true},
                          {"an important save just asked for", 0, true}};
    EmbeddedServer embedded;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder data("quit");
        GameRunOptions options = ToLobby(embedded, data.path);
        // With "lobby" still set, the run could end on reaching it, before the hook has made its
        // change.
        options.UntilScene.clear();
        // Gives "Quitter0" or "Quitter1", a name the second start can recognise.
        const std::string name = std::string("Quitter") + std::to_string(c.framesBeforeQuit);
        int changedAt = -1;
        int frame = 0;
        options.AfterFrame = [&](game::GameManager& manager) {
            ++frame;
            if (changedAt < 0) {
                if (!manager.GameSceneManager || manager.GameSceneManager->ShownSceneId() != "lobby") return;
                // Whatever the start wrote is on disk; the change below is the only one pending.
                if (!manager.CryptoManager->IsDrained()) return;
                manager.GetPlayer()->NameProperty().SetValue(name);
                if (c.important) manager.PlayersManager->ImportantChangePlayer();
                changedAt = frame;
            }
            // With framesBeforeQuit 0 and the change made at frame 200, the difference is 0 in
            // that same call and the game quits at once. With 1, frame 200 passes by and the quit
            // comes in the call for frame 201, after one more frame has run.
            if (frame - changedAt == c.framesBeforeQuit) {
                if (c.framesBeforeQuit > 0) {
                    // Guards the case itself: if the save had already finished by now, quitting
                    // would no longer be tested against a running one.
                    EXPECT_TRUE(manager.CryptoManager->IsSaveRunning());
                }
                manager.Quit();
            }
        };
        const auto first = game::RunGame(options);
        // A run that never reached the lobby would make no change, and the name check below would
        // then fail for a misleading reason.
        ASSERT_GE(changedAt, 0) << "the lobby was never shown";
        ASSERT_EQ(first.ExitCode, GameRunResult::Reached) << first.Error;

        // A session rather than RunGame, because the loaded player has to be read while the game
        // is still alive.
        game::GameSession again(ToLobby(embedded, data.path));
        ASSERT_TRUE(again.RunUntil([&] { return again.ShownScene() == "lobby"; }, 0, Timeout));
        EXPECT_EQ(again.Manager().GetPlayer()->Name(), name);
        EXPECT_EQ(again.Manager().PlayerUid(), first.Uid);
    }
}

// Sends a real mouse press and release through SDL, so window coordinates, touch handling and the
// button are covered together, unlike the tests that raise OnClick directly.
TEST(GameRun, ClickingTheArenaButtonInTheWindowSwitchesToTheBattle) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    EmbeddedServer embedded;
    ScratchFolder data("click");
    GameRunOptions windowed;
    windowed.ServerUrl = embedded.server->BaseUrl();
    windowed.DataDir = data.path;
    windowed.Headless = false;
    windowed.UntilScene = "vorx";
    windowed.TimeoutSeconds = Timeout;
    // 0 waits for an uncovered lobby, 1 sends the press, 2 sends the release, 3 is done.
    int phase = 0;
    windowed.AfterFrame = [&phase](game::GameManager& manager) {
        // Empty until the scene manager exists, which matches no scene id.
        const auto shown = manager.GameSceneManager ? manager.GameSceneManager->ShownSceneId() : std::string();
        // The fading loading screen takes the touches until it is gone.
        const auto* loading = manager.LoadManager ? manager.LoadManager->DefaultScreen : nullptr;
        const bool covered = loading && loading->Root && loading->Root->ActiveSelf();
        if (phase == 0 && shown == "lobby" && !covered) phase = 1;
        // No else above: the frame that finds the lobby uncovered moves from 0 to 1 and sends the
        // press at once. The next frame sends the release, so the two reach the game in different
        // frames.
        if (phase < 1 || phase > 2) return;
        // The arena button's centre in the 1280x720 window, in window coordinates (top left).
        SDL_Event event{};
        event.type = phase == 1 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = phase == 1 ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = 640;
        event.button.y = 560;
        // Names the game's window, found through the current GL context, as a genuine mouse event
        // would.
        event.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        SDL_PushEvent(&event);
        ++phase;
    };
    const auto result = [&] {
        test_support::ScopedLeakCheckOff windowSystem;
        return game::RunGame(windowed);
    }();
    // 3 is reached only after both events were pushed; a lower value means the click was never
    // completed.
    EXPECT_EQ(phase, 3) << "the lobby was never shown";
    EXPECT_EQ(result.ExitCode, GameRunResult::Reached) << result.Error;
    EXPECT_EQ(result.ShownScene, "vorx");
}

// The same 40 frames are run paced and fast, and the waits asked for are compared.
TEST(GameRun, AHeadlessRunKeepsTheFramePaceUnlessFast) {
    EmbeddedServer embedded;
    for (const bool fast : {false, true}) {
        ScratchFolder data("pace");
        auto options = ToLobby(embedded, data.path);
        options.Fast = fast;
        // The frame count must end the run; reaching the lobby would cut it short.
        options.UntilScene.clear();
        options.MaxFrames = 40;
        std::vector<double> waits;
        // Replaces the real sleep with a record of its length, so the paced run asks for its waits
        // without spending them.
        options.Sleep = [&waits](double seconds) { waits.push_back(seconds); };
        const auto result = game::RunGame(options);
        ASSERT_GE(result.Frames, 40u);
        if (fast) {
            EXPECT_TRUE(waits.empty()) << waits.size() << " waits";
            continue;
        }
        // A frame that took its whole share of real time needs no wait; most take far less.
        EXPECT_GE(waits.size(), 20u);
        for (double wait : waits) {
            EXPECT_GT(wait, 0);
            // At 30 frames a second a wait can be at most a whole frame, about 0.0333 s; the small
            // addition absorbs rounding.
            EXPECT_LE(wait, 1.0 / 30 + 1e-9);
        }
    }
}

// Each refusal must stop start-up in its own dialog, with the expected number of configuration
// replies handled and the later steps never reached.
TEST(GameRun, ServerRefusalsEndStartUpInTheirDialog) {
    struct Case {
        const char* name;
        server::ServerFaults faults;
        std::string dialog;
        // How often "step 3" is logged: once when the reply is usable enough to refuse the start,
        // 16 times when empty replies make the game ask again.
        int configReplies;
    };
    server::ServerFaults maintenance;
    maintenance.Maintenance = true;
    server::ServerFaults newer;
    newer.MinAppVersion = 2;
    server::ServerFaults unreachable;
    unreachable.EmptyRoutes = {server::ServerRoute::Config};
    const std::vector<Case> cases = {
        {"maintenance", maintenance, "MaintenanceDialog", 1},
        {"a newer version", newer, "UpdateGameDialog", 1},
        {"configuration unreachable", unreachable, "ConnectionNotFoundDialog", 16},
    };
    EmbeddedServer embedded;
    for (const auto& c : cases) {
        // One server serves all the cases; setting the faults replaces those of the case before.
        embedded.server->SetFaults(c.faults);
        ScratchFolder data("faults");
        LogCapture log;
        const auto result = game::RunGame(ToLobby(embedded, data.path));
        EXPECT_EQ(result.ExitCode, GameRunResult::EndedInDialog) << c.name;
        EXPECT_EQ(result.FinalDialog, c.dialog) << c.name;
        EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "step 3"), c.configReplies) << c.name;
        EXPECT_FALSE(log.Contains("step 5")) << c.name;
    }
}

// Each case spoils one top-level table of an otherwise good content document. Start-up must end in
// the dialog and the log must name the table, whether the value has the wrong shape, is null or
// holds a record that cannot be built.
TEST(GameRun, ContentTheGameCannotOpenEndsStartUpInTheConnectionNotFoundDialog) {
    struct Case {
        const char* name;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"a table of the wrong shape", "requirements", "[]"},
        {"a record that does not build", "states", R"({"hide": {"type": "no_such_state"}})"},
        {"null resources", "resources", "null"},
        {"resources of the wrong shape", "resources", "[1]"},
        {"a resource that does not build", "resources", R"({"gold": {"type": "no_such_resource"}})"},
        {"a null new-profile template", "player", "null"},
        {"a new-profile template of the wrong shape", "player", "5"},
        {"a new profile that does not build", "player", R"({"player": {"uid": 7}})"},
        {"a scene of no known kind", "scene_views", R"({"lobby": {"type": "nope", "param": null}})"},
    };
    const auto original = engine::Json::ParseNode(
        engine::Files::ReadAllText(engine::AssetStore::DefaultRoot() / "content.json"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder("content");
        // Set changes the document in place, so each case works on a deep copy; otherwise the
        // faults of earlier cases would pile up and hide which table was refused.
        auto document = original->DeepCopy();
        document->Set(c.key, engine::Json::Parse(c.value));
        const auto file = folder.path / "content.json";
        engine::Files::WriteAllText(file, engine::Json::Write(document));
        // The content path is fixed when the server is constructed, so each case needs a server of
        // its own.
        EmbeddedServer embedded(file.string());
        LogCapture log;
        const auto result = game::RunGame(ToLobby(embedded, folder.path / "data"));
        EXPECT_EQ(result.ExitCode, GameRunResult::EndedInDialog);
        EXPECT_EQ(result.FinalDialog, "ConnectionNotFoundDialog");
        // The quotes are part of the search, so a longer word that merely contains the key does
        // not count.
        EXPECT_TRUE(log.Contains(std::string("\"") + c.key + "\"")) << "the fault names its table";
        EXPECT_FALSE(log.Contains("step 7"));
    }
}

// One session driven frame by frame to the lobby.
struct Session : ::testing::Test {
    // The faults are set before the session exists, so even its first request meets them.
    void Start(server::ServerFaults faults = {}) {
        embedded.server->SetFaults(faults);
        auto options = ToLobby(embedded, data.path);
        // The game reads the fixture's clock, which lets a test pause for a minute without waiting
        // for one.
        options.WallClock = [this] { return wall; };
        session = std::make_unique<game::GameSession>(options);
    }
    game::GameManager& Manager() { return session->Manager(); }
    // False when the scene did not appear within Timeout; a frame limit of 0 leaves the time limit
    // to end the wait.
    bool RunUntilShown(const std::string& id) {
        return session->RunUntil([&] { return session->ShownScene() == id; }, 0, Timeout);
    }
    // True while a load waits in the queue or the lobby is the one being loaded. The waiting
    // request's id is not looked at, so this fits only where nothing but the lobby can be queued.
    bool LobbyQueued() {
        auto& scenes = *Manager().GameSceneManager;
        return scenes.QueuedCount() == 1 || (scenes.CurrentLoadRequest() && scenes.CurrentLoadRequest()->Id == "lobby");
    }
    // Moves the clock between pause and resume with no frame in between. A negative length sets
    // the clock back.
    void PauseFor(double seconds) {
        Manager().Pause(true);
        wall += seconds;
        Manager().Pause(false);
    }

    // Members are destroyed in reverse order, so the session goes first, while the clock it reads,
    // its data folder and its server are still there. Keep it declared last.
    EmbeddedServer embedded;
    ScratchFolder data{"session"};
    double wall = 1'000'000;
    std::unique_ptr<game::GameSession> session;
};

TEST_F(Session, AResumeAfterMoreThanSixtySecondsOrWithTheClockSetBackReturnsToTheLobby) {
    Start();
    ASSERT_TRUE(RunUntilShown("lobby"));
    PauseFor(60);
    EXPECT_FALSE(LobbyQueued()) << "60 s keeps the scene";
    // The clock goes from 1,000,060 to 1,000,050, so the resume measures -10 s.
    PauseFor(-10);
    EXPECT_TRUE(LobbyQueued()) << "a clock set back";
    ASSERT_TRUE(RunUntilShown("lobby"));

    Manager().GameSceneManager->SwitchLevel("vorx");
    ASSERT_TRUE(RunUntilShown("vorx"));
    auto* battle = dynamic_cast<game::BattleController*>(Manager().GameSceneManager->CurrentScene->SceneController());
    ASSERT_NE(battle, nullptr);
    // Shows that the battle did register systems, without which the check for an empty engine
    // below would prove nothing.
    ASSERT_NE(Manager().GetEngine()->Find("action"), nullptr);
    // One second over the limit: together with the pause of exactly 60 s this pins the comparison
    // as "more than", not "at least".
    PauseFor(61);
    EXPECT_TRUE(LobbyQueued());
    ASSERT_TRUE(RunUntilShown("lobby"));
    EXPECT_TRUE(Manager().GetEngine()->Systems().empty()) << "the detached battle left its systems behind";

    Manager().Pause(false);
    EXPECT_FALSE(LobbyQueued()) << "a resume without a pause measures nothing";
}

TEST_F(Session, AnIndexThatCannotBeWrittenReachesTheAnalyticsErrorReport) {
    // The index's temporary file cannot be made: a folder holds its name.
    std::filesystem::create_directories(data.path / "tmp_asn.fdat" / "x");
    Start();
    ASSERT_TRUE(RunUntilShown("lobby"));
    // The index is written as part of saving, so the saves are drained before the report file is
    // read.
    session->DrainSaves(Timeout);
    const auto lines = engine::Files::ReadAllText(data.path / "analytics.jsonl");
    EXPECT_NE(lines.find(R"("kind":"error","name":"save_current_file")"), std::string::npos) << lines;
    // The obstacle is still in place, so the write did fail and the game did not clear the folder
    // away to get through.
    EXPECT_TRUE(std::filesystem::is_directory(data.path / "tmp_asn.fdat" / "x"));
}

// Empty login replies hold start-up back after the player object exists, which is the state where
// a resume could wrongly queue a lobby.
TEST_F(Session, BeforeStartUpCompletesALongPauseQueuesNothing) {
    server::ServerFaults noLogin;
    noLogin.EmptyRoutes = {server::ServerRoute::Login};
    Start(noLogin);
    ASSERT_TRUE(session->RunUntil([&] { return Manager().GetPlayer() != nullptr; }, 0, Timeout));
    // The condition is never true, so this simply runs 60 frames; a time limit of 0 sets no bound
    // of its own.
    session->RunUntil([] { return false; }, 60, 0);
    EXPECT_FALSE(Manager().LoadCompleted());
    PauseFor(120);
    EXPECT_EQ(Manager().GameSceneManager->QueuedCount(), 0u);
    EXPECT_FALSE(Manager().GameSceneManager->CurrentLoadRequest());
}

TEST_F(Session, TheArenaButtonStartsOneBattle) {
    Start();
    ASSERT_TRUE(RunUntilShown("lobby"));
    auto* object = session->Runtime().GetWorld().Find("GoToArenaButton");
    ASSERT_NE(object, nullptr);
    auto* button = object->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    button->OnClick.Raise();
    // Raised again before any frame has run, as a double click would; the second must not leave
    // another battle waiting.
    button->OnClick.Raise();
    ASSERT_TRUE(RunUntilShown("vorx"));
    EXPECT_EQ(Manager().GameSceneManager->QueuedCount(), 0u);
    // The lobby's object must be gone from the world, not just hidden behind the battle.
    EXPECT_EQ(session->Runtime().GetWorld().Find("LobbyController"), nullptr);
}

// The second round is the point: systems, characters or scene objects left by the first battle
// would show up in its counts.
TEST_F(Session, TwoBattlesInARowStartAndEndCleanly) {
    Start();
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(RunUntilShown("lobby")) << "round " << round;
        Manager().GameSceneManager->SwitchLevel("vorx");
        ASSERT_TRUE(RunUntilShown("vorx")) << "round " << round;
        auto* battle = dynamic_cast<game::BattleController*>(Manager().GameSceneManager->CurrentScene->SceneController());
        ASSERT_NE(battle, nullptr);
        // An exact count, so systems left over from the first round would make the second one
        // fail.
        EXPECT_EQ(Manager().GetEngine()->Systems().size(), 7u);
        ASSERT_NE(Manager().GetPlayer()->Character(), nullptr);
        EXPECT_EQ(&battle->PlayerCharacter(), Manager().GetPlayer()->Character().get());
        session->RunUntil([] { return false; }, 30, 0);
        Manager().GameSceneManager->SwitchLevel("lobby");
    }
    ASSERT_TRUE(RunUntilShown("lobby"));
    EXPECT_EQ(Manager().GetPlayer()->Character(), nullptr) << "the battle's character outlived its battle";
    // Two more frames after the lobby is shown before the engine is expected to be empty.
    session->RunUntil([] { return false; }, 2, 0);
    EXPECT_TRUE(Manager().GetEngine()->Systems().empty());
}

// Reloads the game's own saved document, so the result can be compared with what was there before:
// same uid, no further login.
TEST_F(Session, AProgressReloadUnloadsOnceRebuildsTheProfileAndReturnsToTheLobby) {
    Start();
    ASSERT_TRUE(RunUntilShown("lobby"));
    const auto uid = Manager().PlayerUid();
    const auto logins = Manager().AuthenticationManager->LoginRequests();
    int unloads = 0;
    Manager().GameSceneManager->OnUnloadScene.Subscribe([&] { ++unloads; });
    // Pending saves are written first, so the document read next holds the current profile.
    session->DrainSaves(Timeout);
    const auto document = Manager().CryptoManager->GetData(Manager().GetReferences());
    // Opened after the first start-up, so the "step 7" counted below belongs to the reload.
    LogCapture log;
    Manager().ReloadProgress(document);
    // Asked for while the first reload is still unloading; it must neither unload the scene again
    // nor repeat the start.
    Manager().ReloadProgress(document);
    EXPECT_TRUE(Manager().IsUnloading());
    ASSERT_TRUE(session->RunUntil([&] { return !Manager().IsUnloading(); }, 0, Timeout));
    ASSERT_TRUE(RunUntilShown("lobby"));
    EXPECT_EQ(unloads, 1) << "the second reload is ignored";
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "step 7"), 1);
    EXPECT_EQ(Manager().PlayerUid(), uid);
    EXPECT_EQ(Manager().AuthenticationManager->LoginRequests(), logins) << "the reloaded record holds the account";
}

TEST_F(Session, ANewProfileStartsOnTheFirstRankAndAMatchResultReachesTheAnalytics) {
    Start();
    ASSERT_TRUE(RunUntilShown("lobby"));
    game::Rank& rank = Manager().GetPlayer()->GetRank();
    EXPECT_EQ(rank.Level()->Id(), Manager().GetReferences().Ranks().At("vorx")->StartLevelId());
    EXPECT_EQ(rank.BattlePoints(), 0);
    LogCapture log;
    std::shared_ptr<const game::IRankLevelDescription> level;
    rank.Update(1, 0, level);
    // The reported label carries the two numbers passed to Update, 1 and 0.
    EXPECT_TRUE(log.Contains("battle end 1_0"));
    // The result must also mark the profile for saving, or it would be lost with the session.
    EXPECT_TRUE(Manager().PlayersManager->IsNeedSave());
}

TEST_F(Session, AReloadedCopyThatDoesNotBuildKeepsTheProfileAndTheGameGoesOn) {
    Start();
    ASSERT_TRUE(RunUntilShown("lobby"));
    const auto uid = Manager().PlayerUid();
    Manager().GetPlayer()->NameProperty().SetValue("Keeper");
    session->DrainSaves(Timeout);
    LogCapture log;
    // The refused copy carries another name, so a profile replaced even in part would show "Other"
    // instead of "Keeper".
    Manager().ReloadProgress(engine::Json::ParseNode(R"({"player": {"uid": 7, "name": "Other"}})"));
    ASSERT_TRUE(session->RunUntil([&] { return !Manager().IsUnloading(); }, 0, Timeout));
    ASSERT_TRUE(RunUntilShown("lobby"));
    EXPECT_TRUE(log.Contains("the current one stays"));
    EXPECT_EQ(Manager().PlayerUid(), uid);
    EXPECT_EQ(Manager().GetPlayer()->Name(), "Keeper");
    // Allows up to 300 frames for the screen to fade; a reload that failed without closing it
    // would leave the lobby covered.
    EXPECT_TRUE(session->RunUntil([&] { return !Manager().LoadManager->DefaultScreen->Root->ActiveSelf(); }, 300, 0))
        << "the loading screen went";
    // Autosave runs again: a change reaches the ring.
    Manager().GetPlayer()->NameProperty().SetValue("Saved");
    Manager().PlayersManager->ImportantChangePlayer();
    // One frame lets the requested save begin; draining then waits until it is written.
    session->RunFrame();
    session->DrainSaves(Timeout);
    const auto document = Manager().CryptoManager->GetData(Manager().GetReferences());
    // Read from the stored document, not from the live player, which would hold the name even if
    // nothing had been saved.
    EXPECT_EQ(game::GetString(game::TryGetNode(document, "player"), "name", ""), "Saved");
}

TEST_F(Session, TheConnectionLostWayBackQueuesTheLobbyWithoutStartingTheServicesAgain) {
    Start();
    ASSERT_TRUE(RunUntilShown("lobby"));
    LogCapture log;
    // An empty optional stands for authentication data that did not arrive. Start-up is complete
    // by now, so the call must lead back to the lobby alone.
    Manager().OnGetAuthData(std::optional<std::string>(), "");
    EXPECT_TRUE(LobbyQueued());
    EXPECT_FALSE(log.Contains("attribution: started")) << "analytics run already";
    ASSERT_TRUE(RunUntilShown("lobby"));
}

TEST_F(Session, TrackRewardsReachTheAnalyticsManager) {
    Start();
    ASSERT_TRUE(RunUntilShown("lobby"));
    // Built from JSON, as content is, with two track rewards inside one composite, so both have to
    // pass through it.
    const auto reward = game::BuildTyped<game::IReward>(engine::Json::ParseNode(
        R"({"type":"composite","rewards":[{"type":"track","category":"probe","action":"fired","label":"x","value":3},)"
        R"({"type":"track","category":"probe","action":"again","label":"y"}]})"));
    LogCapture log;
    ASSERT_NO_THROW(reward->Award(Manager().GetPlayer(), nullptr));
    EXPECT_TRUE(log.Contains("probe fired x"));
    EXPECT_TRUE(log.Contains("probe again y")) << "the action goes on after its first report";
}

TEST_F(Session, TheBackKeyOpensTheCloseDialogOnceStartUpIsComplete) {
    Start();
    auto& close = *Manager().ModalDialogsManager->CloseAppDialog;
    // Press and release both come before the first frame, when start-up cannot be complete.
    Manager().Input().PressBack();
    Manager().Input().ReleaseBack();
    session->RunFrame();
    EXPECT_FALSE(close.IsShow()) << "ignored while start-up runs";
    ASSERT_TRUE(RunUntilShown("lobby"));
    Manager().Input().PressBack();
    Manager().Input().ReleaseBack();
    session->RunFrame();
    EXPECT_TRUE(close.IsShow());
}

// Adds up the time the engine hands to its systems, so a standstill shows as a total that no
// longer grows.
struct CountingSystem final : game::ISystem {
    const std::string& Id() const override { return id; }
    void Update(double deltaTime) override { total += deltaTime; }
    std::string id = "count";
    double total = 0;
};

TEST_F(Session, WhilePingsFailTheClockAndTheEngineStandStill) {
    Start();
    ASSERT_TRUE(RunUntilShown("lobby"));
    auto system = std::make_shared<CountingSystem>();
    Manager().GetEngine()->Add(system);
    session->RunUntil([] { return false; }, 30, 0);
    // 30 frames of 1/30 s would make 1 s; half of that is enough to show that the engine steps.
    EXPECT_GT(system->total, 0.5);

    server::ServerFaults pings;
    // Far more failures than the 200 frames below should use up, so the network does not come back
    // in the middle of the check.
    pings.FailPings = 1000;
    embedded.server->SetFaults(pings);
    ASSERT_TRUE(session->RunUntil([&] { return !Manager().HasNetwork(); }, 0, Timeout));
    const double now = Manager().Now();
    const double stepped = system->total;
    session->RunUntil([] { return false; }, 200, 0);
    // Compared exactly: while the network is away, not even a small step may get through.
    EXPECT_EQ(Manager().Now(), now);
    EXPECT_EQ(system->total, stepped);

    // Default faults clear the failing pings, and the clock and the engine must then go on from
    // where they stood.
    embedded.server->SetFaults({});
    ASSERT_TRUE(session->RunUntil([&] { return Manager().HasNetwork(); }, 0, Timeout));
    session->RunUntil([] { return false; }, 30, 0);
    EXPECT_GT(Manager().Now(), now);
    EXPECT_GT(system->total, stepped);
}

}  // namespace
