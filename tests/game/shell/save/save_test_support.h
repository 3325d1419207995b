/*
 * Runs the shell's real request, profile and save managers in a world that moves only when a test
 * steps it, with ShellManagers as the host they call back into. A test calls Open first, changes
 * the profile, steps frames until the save has started and ended, then reads the result back
 * through the save manager or straight from the files. What the managers ask of the shell is only
 * recorded, in the reload list, the two counters and the error list, for the test to check.
 */
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/io/data_folder.h"
#include "engine/io/files.h"
#include "engine/json/json.h"
#include "engine/scene/world.h"
#include "game/core/factory_manager.h"
#include "game/core/references.h"
#include "game/shell/profile/players_manager.h"
#include "game/shell/requests/request_manager.h"
#include "game/shell/save/crypto_manager.h"
#include "game/shell/save/save_codec.h"
#include "tests/game/shell/requests/shell_test_support.h"

namespace game::testing {

class ManualClock final : public ITsNow {
public:
    double Now() const override { return now; }
    double now = 1000;
};

inline void LoadContent(References& references, const std::string& fixture) {
    references.LoadFromText(engine::Files::ReadAllText(ShellFixture(fixture)));
}

// The shell's managers on one object of a world stepped by hand, with the rest of the shell faked,
// over the given data folder.
struct ShellManagers : ISaveHost, IProfileHost {
    // Members are initialised in the order they are declared, not in the order of this list: the
    // world has to come before the object, the object before its components, and the request
    // manager before the references that take it.
    explicit ShellManagers(const std::filesystem::path& data)
        : folder(data),
          object(world.CreateGameObject("shell")),
          pump(object.AddComponent<RequestManager>()),
          players(object.AddComponent<PlayersManager>()),
          crypto(object.AddComponent<CryptoManager>()),
          references(pump, [](std::string_view) { return std::string(); }) {
        FactoryManager::Init();
        LoadContent(references, "content.json");
        pump.SetHttpClient(&fake);
        pump.Init(nullptr);
        players.SetHost(this);
        crypto.SetHost(this);
    }

    // --- ISaveHost, IProfileHost
    const engine::DataFolder& SaveFolder() const override { return folder; }
    double Now() const override { return clock.now; }
    RequestManager& Requests() override { return pump; }
    std::string UrlServer() const override { return urlServer; }
    std::string MainUrl() const override { return mainUrl; }
    const References& GetReferences() const override { return references; }
    ISaveManager& PlayerSaveSource() override { return players; }
    void ReloadProgress(const RawNodePtr& document) override { reloads.push_back(document); }
    void ShowLoading() override { ++shown; }
    void HideLoading() override { ++hidden; }
    void ReportError(const std::string& name, const std::string& message) override {
        errors.push_back(name + ": " + message);
    }
    const ITsNow* Clock() const override { return &clock; }

    // Opens the ring and the profile as start-up does.
    void Open() {
        // The order matters: the document is read from the ring that Init opened, the profile is
        // filled from its "player" node, and the save managers are connected only once the profile
        // is loaded.
        crypto.Init(nullptr);
        const auto document = crypto.GetData(references);
        players.Init(nullptr, TryGetNode(document, "player"));
        crypto.SetSaveManagers();
    }

    // Moves game time only. The ITsNow clock stands still, so a test that depends on Now() has to
    // change clock.now itself.
    void Frame(double dt = 1.0 / 30) {
        time.frameCount++;
        time.deltaTime = dt;
        time.unscaledDeltaTime = dt;
        time.time += dt;
        time.unscaledTime += dt;
        world.Step(time);
    }

    // Frames until the running save has ended; the worker thread's write is real I/O.
    void FinishSave() {
        // A step of 0 advances the frame count but not game time, so waiting for the disk sets off
        // no timers. With 2000 rounds of at least 1 ms, a stuck save fails after two seconds or
        // more instead of hanging.
        for (int i = 0; i < 2000; ++i) {
            Frame(0);
            if (!crypto.IsSaveRunning()) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        FAIL() << "the save did not finish";
    }

    // One save of the profile with the given name, written to its slot.
    void SaveNamed(const std::string& name) {
        players.Self()->NameProperty().SetValue(name);
        players.ImportantChangePlayer();
        // The request alone starts nothing that the test can see; the save is expected to be
        // running after this one frame.
        Frame();
        ASSERT_TRUE(crypto.IsSaveRunning());
        FinishSave();
    }

    std::filesystem::path Slot(const std::string& name) const { return folder.Resolve(name); }
    std::string Index(const std::string& name = "/asn.fdat") const {
        return engine::Files::ReadAllText(folder.Resolve(name));
    }
    std::string LoadedName() {
        const auto document = crypto.GetData(references);
        return GetString(TryGetNode(document, "player"), "name", "<none>");
    }

    engine::DataFolder folder;
    ManualClock clock;
    // Declared before the world, so it is destroyed after the request manager that was given its
    // address.
    FakeHttpClient fake;
    engine::World world;
    engine::GameObject& object;
    RequestManager& pump;
    PlayersManager& players;
    CryptoManager& crypto;
    References references;
    engine::FrameTime time;
    std::string urlServer;
    std::string mainUrl;
    std::vector<RawNodePtr> reloads;
    int shown = 0;
    int hidden = 0;
    std::vector<std::string> errors;
};

// A base of its own because bases are built from left to right and before members: the folder has
// to exist when ShellManagers receives its path, and it outlives the managers on the way down.
struct ScratchHolder {
    ScratchFolder scratch{"save"};
};

struct ShellManagersFixture : ::testing::Test, ScratchHolder, ShellManagers {
    ShellManagersFixture() : ShellManagers(scratch.path / "data") {}
};

}  // namespace game::testing
