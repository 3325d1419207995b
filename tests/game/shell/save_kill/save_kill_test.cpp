// Kills a process that plays and saves at random moments and starts again after each kill: the
// save ring must give back the same account and never a save older than the last one written.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/game/shell/save/save_test_support.h"

namespace game {
namespace {

using testing::ScratchFolder;

constexpr int Kills = 100;
constexpr const char* Uid = "kill-test-account";

// The save storage and the profile, over the folder that every start shares.
struct Rig : testing::ShellManagers {
    using ShellManagers::ShellManagers;

    // A start: the ring opened and the newest save loaded, as start-up does.
    RawNodePtr Start() {
        crypto.Init(nullptr);
        return TryGetNode(crypto.GetData(references), "player");
    }
};

// The save counter a profile record carries in its name; -1 for none.
long Counter(const RawNodePtr& record) {
    const auto name = GetString(record, "name", "");
    return name.rfind("save ", 0) == 0 ? std::stol(name.substr(5)) : -1;
}

// The child: starts from the folder, then changes the profile every frame (a plain change), asks
// for an important save every few frames, and reports on the pipe each save that has reached the
// disk, slot and index. It runs until it is killed.
[[noreturn]] void Play(const std::filesystem::path& data, int reportFd, unsigned seed) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    Rig rig(data);
    rig.clock.now = 1000 + seed % 1000;
    const auto record = rig.Start();
    rig.players.Init(nullptr, record);
    if (rig.players.Self()->Uid().empty()) rig.players.Self()->SetAuth(Uid, "key");
    rig.crypto.SetSaveManagers();
    long counter = std::max(Counter(record), 0L);
    auto& gold = rig.players.Self()->Resources()["gold"];
    std::minstd_rand random(seed);
    long pending = -1;
    bool wasRunning = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        rig.players.Self()->NameProperty().SetValue("save " + std::to_string(++counter));
        gold.SetAmount(static_cast<double>(counter % 50));
        if (random() % 3 == 0) rig.players.ImportantChangePlayer();
        rig.clock.now += 1.0 / 30;
        rig.Frame();
        const bool running = rig.crypto.IsSaveRunning();
        if (running && !wasRunning) pending = counter;
        if (!running && wasRunning) {
            const std::string line = std::to_string(pending) + "\n";
            if (::write(reportFd, line.data(), line.size()) < 0) break;
        }
        wasRunning = running;
    }
    ::_exit(0);
}

// The highest counter the child reported as written.
long LastReported(int readFd, long previous) {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(readFd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    long last = previous;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        last = std::max(last, std::stol(text.substr(start, end - start)));
    return last;
}

TEST(SaveKill, AHundredKillsWhilePlayingAndSavingLoseNoWrittenSaveAndKeepTheAccount) {
    ScratchFolder scratch("kill");
    const auto data = scratch.path / "data";
    std::mt19937 random(20261229);
    long written = -1;
    for (int kill = 0; kill < Kills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const unsigned seed = static_cast<unsigned>(random());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            Play(data, pipeFds[1], seed);
        }
        ::close(pipeFds[1]);
        // Anywhere from the child's own start to well into its saving.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << kill << ": the child ended by itself";
        written = LastReported(pipeFds[0], written);
        ::close(pipeFds[0]);

        SCOPED_TRACE("kill " + std::to_string(kill) + ", last written save " + std::to_string(written));
        Rig start(data);
        const auto record = start.Start();
        if (written >= 0) {
            EXPECT_EQ(GetString(record, "uid", ""), Uid);
            EXPECT_GE(Counter(record), written) << "an older save was loaded";
        }
        for (const auto& entry : std::filesystem::directory_iterator(data))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(written, 0) << "no save was ever written";
}

}  // namespace
}  // namespace game
