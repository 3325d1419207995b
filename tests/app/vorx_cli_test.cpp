#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/resources/asset_store.h"
#include "server/game_server.h"
#include "tests/game/shell/requests/shell_test_support.h"

namespace {

using game::testing::ScratchFolder;

// The game binary beside this test's own, as the build puts them.
std::filesystem::path VorxBinary() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path() / "vorx";
}

struct Outcome {
    int status = -1;
    std::string out;
};

Outcome RunVorx(const std::string& arguments) {
    Outcome outcome;
    const auto command = VorxBinary().string() + " " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return outcome;
    std::array<char, 4096> buffer{};
    while (const auto read = std::fread(buffer.data(), 1, buffer.size(), pipe)) outcome.out.append(buffer.data(), read);
    const int status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

struct VorxCli : ::testing::Test {
    void SetUp() override {
        if (!std::filesystem::exists(VorxBinary())) GTEST_SKIP() << "vorx is not built";
    }
    ScratchFolder data{"cli"};
};

TEST_F(VorxCli, UntilLobbyExitsZeroWithTheEmbeddedServerAndLeavesTheSaveRing) {
    const auto outcome = RunVorx("--headless --until lobby --timeout 60 --data-dir " + data.path.string());
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_NE(outcome.out.find("shown: lobby\n"), std::string::npos) << outcome.out;
    EXPECT_TRUE(std::filesystem::exists(data.path / "asn.fdat"));
    EXPECT_TRUE(std::filesystem::exists(data.path / "server.sqlite"));
}

TEST_F(VorxCli, AStartUpEndingInADialogExitsNonZeroNamingIt) {
    const std::string content = engine::AssetStore::DefaultRoot().string();
    server::GameServerOptions options;
    options.ContentPath = content + "/content.json";
    options.ConfigPath = content + "/config.json";
    options.PatchNotePath = content + "/patch_note.json";
    options.Faults.Maintenance = true;
    server::GameServer stand(std::move(options));
    stand.Start();
    const auto outcome =
        RunVorx("--headless --until lobby --timeout 60 --server " + stand.BaseUrl() + " --data-dir " + data.path.string());
    stand.Stop();
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.out.find("\nMaintenanceDialog\n"), std::string::npos) << outcome.out;
}

TEST_F(VorxCli, ABadFlagIsRefusedWithTheUsage) {
    EXPECT_EQ(RunVorx("--until").status, 2);
    EXPECT_EQ(RunVorx("--timeout -1 --until lobby").status, 2);
    EXPECT_EQ(RunVorx("--frobnicate").status, 2);
}

}  // namespace
