/*
 * Runs the built game binary as a child process and judges it from outside: by exit status, by the
 * text on its standard output, by the files it leaves and by the pixels of its screenshots.
 * RunVorx carries every launch, and the VorxCli fixture gives each test a scratch folder and skips
 * the test when the binary is absent. The runs expect status 0 for a goal reached, 2 for refused
 * arguments and 3 for a start-up that ends in a dialog. Tests that need a window skip without
 * DISPLAY, and checks at fixed pixel positions apply only to a 1280x720 picture.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "engine/json/json.h"
#include "engine/render/png/image.h"
#include "engine/resources/asset_store.h"
#include "server/game_server.h"
#include "tests/app/app_test_support.h"
#include "tests/game/shell/requests/shell_test_support.h"

namespace {

using game::testing::ScratchFolder;

// The game binary beside this test's own, as the build puts them.
std::filesystem::path VorxBinary() {
    // Resolves the kernel's link to the running executable, so the working directory does not
    // matter. On failure the path is empty, which does not exist, and SetUp then skips the test.
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path() / "vorx";
}

// The status stays -1 when the pipe cannot be opened or the shell does not exit normally, and no
// test expects that value.
struct Outcome {
    int status = -1;
    std::string out;
};

// The command goes through the shell, so environment may be a variable assignment for this one run
// or a whole command ending in a semicolon, such as "umask 000;". Arguments are not quoted, so the
// shell splits them at spaces. Standard error is dropped and out holds standard output alone.
Outcome RunVorx(const std::string& arguments, const std::string& environment = "") {
    Outcome outcome;
    const auto command = environment + " " + VorxBinary().string() + " " + arguments + " 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return outcome;
    // The loop ends when fread returns 0, once the output is closed. Appending by the count read
    // keeps a short last chunk exact.
    std::array<char, 4096> buffer{};
    while (const auto read = std::fread(buffer.data(), 1, buffer.size(), pipe)) outcome.out.append(buffer.data(), read);
    const int status = ::pclose(pipe);
    // pclose gives a wait status, not the exit code: an exit with 3 arrives as 768 and WEXITSTATUS
    // turns it back into 3. The macro has a meaning only after a normal exit.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

struct VorxCli : ::testing::Test {
    void SetUp() override {
        // A skip in SetUp also keeps the test's body from running.
        if (!std::filesystem::exists(VorxBinary())) GTEST_SKIP() << "vorx is not built";
    }
    ScratchFolder data{"cli"};
};

TEST_F(VorxCli, UntilLobbyExitsZeroWithTheEmbeddedServerAndLeavesTheSaveRing) {
    // With no umask at all the embedded server's accounts still stay private to their owner.
    const auto outcome = RunVorx("--headless --fast --until lobby --timeout 60 --data-dir " + data.path.string(), "umask 000;");
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    // The newline closes the name, so a longer name that begins with "lobby" would not match.
    EXPECT_NE(outcome.out.find("shown: lobby\n"), std::string::npos) << outcome.out;
    EXPECT_TRUE(std::filesystem::exists(data.path / "asn.fdat"));
    EXPECT_TRUE(std::filesystem::exists(data.path / "server.sqlite"));
    using std::filesystem::perms;
    // The comparison is exact, so a single extra bit for group or others fails it. A umask of 000
    // takes nothing away from the mode a file is created with.
    EXPECT_EQ(std::filesystem::status(data.path).permissions(), perms::owner_all);
    EXPECT_EQ(std::filesystem::status(data.path / "server.sqlite").permissions(),
              perms::owner_read | perms::owner_write);
}

TEST_F(VorxCli, AStartUpEndingInADialogExitsNonZeroNamingIt) {
    const std::string content = engine::AssetStore::DefaultRoot().string();
    server::GameServerOptions options;
    options.ContentPath = content + "/content.json";
    options.ConfigPath = content + "/config.json";
    options.PatchNotePath = content + "/patch_note.json";
    options.Faults.Maintenance = true;
    // The server runs inside the test process and the child reaches it by URL, so it must be
    // started before the first run and stopped only after the last.
    server::GameServer stand(std::move(options));
    stand.Start();
    // A match-end run has no match to wait for either.
    for (const char* until : {"lobby", "match-end"}) {
        const auto outcome = RunVorx(std::string("--headless --fast --until ") + until + " --timeout 60 --server " +
                                     stand.BaseUrl() + " --data-dir " + data.path.string());
        // These checks are EXPECT and not ASSERT, so a failure still lets the second run happen
        // and Stop be reached.
        EXPECT_EQ(outcome.status, 3) << until << "\n" << outcome.out;
        // The newlines on both sides demand a line holding the dialog's name alone, with some
        // output before it.
        EXPECT_NE(outcome.out.find("\nMaintenanceDialog\n"), std::string::npos) << until << "\n" << outcome.out;
    }
    stand.Stop();
}

TEST_F(VorxCli, ContentWithNullResourcesEndsInTheConnectionNotFoundDialogAndANonZeroStatus) {
    // The repository's content folder with its document's "resources" made null.
    const auto real = engine::AssetStore::DefaultRoot();
    const auto content = data.path / "content";
    // Everything but content.json is linked to the real folder. That one file has to be a new one,
    // because writing through a link would change the repository's own document.
    std::filesystem::create_directories(content);
    for (const auto& entry : std::filesystem::directory_iterator(real))
        if (entry.path().filename() != "content.json")
            std::filesystem::create_symlink(entry.path(), content / entry.path().filename());
    auto document = engine::Json::ParseNode(engine::Files::ReadAllText(real / "content.json"));
    document->Set("resources", nullptr);
    engine::Files::WriteAllText(content / "content.json", engine::Json::Write(document));

    const auto outcome = RunVorx("--headless --until lobby --timeout 60 --content " + content.string() +
                                 " --data-dir " + (data.path / "data").string());
    EXPECT_EQ(outcome.status, 3) << outcome.out;
    EXPECT_NE(outcome.out.find("\nConnectionNotFoundDialog\n"), std::string::npos) << outcome.out;
}

// Only the exit status is looked at here. The cases are a flag without its value, a negative
// timeout, an unknown flag and three bad seeds.
TEST_F(VorxCli, ABadFlagIsRefusedWithTheUsage) {
    EXPECT_EQ(RunVorx("--until").status, 2);
    EXPECT_EQ(RunVorx("--timeout -1 --until lobby").status, 2);
    EXPECT_EQ(RunVorx("--frobnicate").status, 2);
    // Digits followed by a letter are refused as a whole, not read as 12.
    EXPECT_EQ(RunVorx("--seed 12x --until lobby").status, 2);
    EXPECT_EQ(RunVorx("--seed -3 --until lobby").status, 2);
    // 2147483648 is 2^31, one more than a signed 32-bit integer can hold.
    EXPECT_EQ(RunVorx("--seed 2147483648 --until lobby").status, 2);
}

TEST_F(VorxCli, AHeadlessScreenshotWritesNothingAndSaysSo) {
    const auto file = data.path / "shot.png";
    const auto outcome = RunVorx("--headless --fast --until lobby --timeout 60 --screenshot " + file.string() +
                                 " --data-dir " + data.path.string());
    // Asking for a picture without a window is not an error: the run still succeeds, and only the
    // message and the absent file tell.
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_NE(outcome.out.find("no screenshot written"), std::string::npos) << outcome.out;
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(RunVorx("--headless --fast --screenshot " + file.string()).status, 2);  // only with --until
}

// The battle seen from the follow camera: the player's character stands in the picture's middle,
// dressed in its parts (dark bluish trousers, dark hair, light skin and shirt), not one flat colour,
// with the HUD over it.
TEST_F(VorxCli, AWindowedScreenshotOfTheBattleShowsThePlayerDressedInTheMiddleOfTheFollowCamera) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const auto file = data.path / "battle.png";
    const auto outcome = RunVorx("--until vorx --timeout 90 --seed 11 --screenshot " + file.string() + " --data-dir " +
                                     data.path.string(),
                                 "ASAN_OPTIONS=detect_leaks=0");
    // ASSERT, because the picture read below is worth judging only after a run that reached the
    // battle.
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    ASSERT_NE(outcome.out.find("shown: vorx\n"), std::string::npos) << outcome.out;
    const auto image = engine::RasterImage::ReadPng(file);
    ASSERT_FALSE(image.Empty());
    const auto colour = [&](int x, int y) { return app_testing::ColourAt(image, x, y); };
    // The grass about the player is bright and green; the body's parts are none of it.
    int trousers = 0, hair = 0, light = 0;
    // The box is 60 pixels wide and 80 high about the centre: columns 610 to 669 and rows 320 to
    // 399 at 1280x720.
    for (int y = image.height / 2 - 40; y < image.height / 2 + 40; ++y)
        for (int x = image.width / 2 - 30; x < image.width / 2 + 30; ++x) {
            const auto [r, g, b] = colour(x, y);
            // The brightest channel serves as the brightness. A grass pixel of (90, 160, 60) has
            // 160, too bright for trousers and hair, and its red is too low for the light count.
            const int top = std::max({r, g, b});
            // Dark with blue ahead: (60, 65, 80) counts, since 80 is below 140, above 60 + 8 and
            // not under the green.
            trousers += top < 140 && b > r + 8 && b >= g ? 1 : 0;
            // Darker still and with red ahead of blue: (70, 50, 40) counts, since 70 is above 40 +
            // 15.
            hair += top < 110 && r > b + 15 ? 1 : 0;
            // Bright and warm: (220, 180, 150) counts, since 220 is above 170 and above 150 + 25.
            // A neutral white does not, its red being no higher than its blue.
            light += r > 170 && r >= g && r > b + 25 ? 1 : 0;
        }
    // The limits are tiny against the box's 4800 pixels: they show that each part is there, not
    // its shape or size.
    EXPECT_GT(trousers, 3) << "no trousers in the middle";
    EXPECT_GT(hair, 1) << "no hair in the middle";
    EXPECT_GT(light, 3) << "no skin or shirt in the middle";
    // The HUD over it: the player's full health bar along the top left of the 1280x720 layout.
    if (image.width == 1280 && image.height == 720) {
        int filled = 0;
        // Every fourth pixel from 60 to 316 gives 65 samples, of which at least 56 must be clearly
        // more blue than red.
        for (int x = 60; x < 320; x += 4) {
            const auto c = colour(x, 45);
            filled += c[2] > c[0] + 60 ? 1 : 0;
        }
        EXPECT_GT(filled, 55) << "the player's health bar";
        // Beside the minimap, the alive counter and below it the zone's stage over its countdown.
        const auto lit = [&](int top, int bottom) {
            // Counts near-white pixels, those with all three channels above 170, in columns 1080
            // to 1269 from row top up to but not including bottom.
            int count = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = 1080; x < 1270; ++x) {
                    const auto c = colour(x, y);
                    count += c[0] > 170 && c[1] > 170 && c[2] > 170 ? 1 : 0;
                }
            return count;
        };
        // The three bands do not overlap, so each readout has to be lit in its own rows and cannot
        // be made up for by another.
        EXPECT_GT(lit(188, 216), 60) << "the alive counter";
        EXPECT_GT(lit(240, 264), 60) << "the zone's stage";
        EXPECT_GT(lit(266, 292), 60) << "the zone's countdown";
    }
}

// Under a display (CI gives one with a virtual X server) the lobby is drawn in a window.
TEST_F(VorxCli, AWindowedScreenshotOfTheLobbyIsNotBlank) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const auto file = data.path / "shot.png";
    // X, D-Bus and the GL driver keep allocations past exit that a leak check would report.
    const auto outcome = RunVorx("--until lobby --timeout 60 --screenshot " + file.string() + " --data-dir " +
                                     data.path.string(),
                                 "ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    ASSERT_TRUE(std::filesystem::exists(file)) << outcome.out;
    const auto image = engine::RasterImage::ReadPng(file);
    ASSERT_FALSE(image.Empty());
    std::size_t differing = 0;
    // Pixels take four bytes each. Every one is compared with the first pixel in its first three
    // bytes, and the fourth is ignored.
    for (std::size_t i = 4; i < image.pixels.size(); i += 4)
        if (image.pixels[i] != image.pixels[0] || image.pixels[i + 1] != image.pixels[1] ||
            image.pixels[i + 2] != image.pixels[2])
            ++differing;
    // The size counts bytes, so a fortieth of it is a tenth of the pixels: 92160 of 921600 at
    // 1280x720.
    EXPECT_GT(differing, image.pixels.size() / 40) << "the screenshot is nearly one colour";
    // The arena button, orange, 200 units below the centre of the 1280x720 layout.
    if (image.width == 1280 && image.height == 720) {
        // Row times width plus column, times four bytes, is the pixel at column 560 and row 560.
        // That row is the centre's 360 plus 200.
        const auto* pixel = &image.pixels[(560u * 1280u + 560u) * 4u];
        EXPECT_GT(pixel[0], 180) << "red";
        EXPECT_LT(pixel[2], 100) << "blue";
        EXPECT_GT(pixel[0], pixel[1]) << "red over green";
    }
}

// The arena's generated location about the player: not blank, and another seed another world.
TEST_F(VorxCli, AWindowedScreenshotOfTheArenaShowsTheGeneratedLocationOfItsSeed) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    // The lambda returns a picture, so it can use only EXPECT: a failing ASSERT returns without a
    // value. Without a file it hands back an empty picture, which the checks after the calls have
    // to catch.
    const auto shoot = [&](int seed) {
        const auto file = data.path / ("arena" + std::to_string(seed) + ".png");
        const auto outcome = RunVorx("--until vorx --timeout 90 --seed " + std::to_string(seed) + " --screenshot " +
                                         file.string() + " --data-dir " + data.path.string(),
                                     "ASAN_OPTIONS=detect_leaks=0");
        EXPECT_EQ(outcome.status, 0) << outcome.out;
        EXPECT_NE(outcome.out.find("screenshot written"), std::string::npos) << outcome.out;
        return std::filesystem::exists(file) ? engine::RasterImage::ReadPng(file) : engine::RasterImage();
    };
    const auto first = shoot(11);
    const auto second = shoot(12);
    ASSERT_FALSE(first.Empty());
    // The loop below reads both pictures at the same offsets, so their sizes must agree first.
    ASSERT_EQ(first.width, second.width);
    ASSERT_EQ(first.height, second.height);
    // varied compares a picture with its own first pixel and shows that it is not blank. changed
    // compares the two seeds pixel by pixel.
    std::size_t varied = 0, changed = 0;
    for (std::size_t i = 4; i < first.pixels.size(); i += 4) {
        if (first.pixels[i] != first.pixels[0] || first.pixels[i + 1] != first.pixels[1] || first.pixels[i + 2] != first.pixels[2])
            ++varied;
        if (first.pixels[i] != second.pixels[i] || first.pixels[i + 1] != second.pixels[i + 1] ||
            first.pixels[i + 2] != second.pixels[i + 2])
            ++changed;
    }
    const auto count = first.pixels.size() / 4;
    EXPECT_GT(varied, count / 3) << "the ground fills most of the picture";
    EXPECT_GT(changed, count / 10) << "another seed, other ground and other objects";
}

// The result dialog over the battle, once its presentation has played: the dark panel in the
// middle of the 1280x720 layout, the rank bar's blue fill and the lighter OK button, then back in
// the lobby with the rank the match left.
TEST_F(VorxCli, AWindowedMatchEndScreenshotIsTheResultDialog) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const auto file = data.path / "result.png";
    // The content and the run's own data go to separate places under the scratch folder.
    const auto outcome = RunVorx("--fast --seed 11 --until match-end --timeout 90 --content " +
                                     app_testing::ShortMatchContent(data.path).string() + " --screenshot " + file.string() +
                                     " --data-dir " + (data.path / "data").string(),
                                 "ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_NE(outcome.out.find("\nplace: 1\n"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("\nlobby rank: "), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("screenshot written"), std::string::npos) << outcome.out;
    const auto image = engine::RasterImage::ReadPng(file);
    ASSERT_FALSE(image.Empty());
    // The positions below fit one layout only. The checks on the printed text have already run by
    // then, so they count at any window size.
    if (image.width != 1280 || image.height != 720) GTEST_SKIP() << "a window of another size";
    const auto colour = [&](int x, int y) { return app_testing::ColourAt(image, x, y); };
    const auto panel = app_testing::DialogPanel;
    // Four points near the panel's corners and one inside it must have the panel's colour. The
    // point at (100, 300) further down lies to its left and must not.
    for (const auto& [x, y] : {std::pair{300, 100}, {980, 100}, {300, 630}, {980, 630}, {640, 300}})
        EXPECT_TRUE(panel(colour(x, y))) << "no dialog panel at " << x << "," << y;
    EXPECT_FALSE(panel(colour(100, 300))) << "the dialog covers the whole picture";
    const auto bar = colour(575, 265);
    EXPECT_TRUE(bar[2] > 200 && bar[0] < 150) << "no rank bar fill";
    // The channels are summed as brightness, and the button must beat a point 45 rows above it by
    // more than 60 in total.
    const auto button = colour(545, 555), around = colour(545, 510);
    EXPECT_GT(button[0] + button[1] + button[2], around[0] + around[1] + around[2] + 60) << "no OK button";
}

// What a match-end run printed from its first counted death on.
std::string MatchLog(const std::string& out) {
    // A text that is not found gives npos, the largest value, so min picks the one that is
    // present: a match without deaths starts at its end line. With neither, substr throws
    // std::out_of_range.
    const auto death = out.find("death ");
    const auto end = out.find("match end ");
    return out.substr(std::min(death, end));
}

TEST_F(VorxCli, AMatchEndRunPrintsThePlaceKillsAndPointsAndTheSameSeedRepeatsIt) {
    // The second run gets a folder of its own, so nothing the first one saved can influence it.
    ScratchFolder other{"cli_again"};
    const auto first = RunVorx("--headless --fast --seed 11 --until match-end --timeout 120 --data-dir " + data.path.string());
    const auto second = RunVorx("--headless --fast --seed 11 --until match-end --timeout 120 --data-dir " + other.path.string());
    ASSERT_EQ(first.status, 0) << first.out;
    ASSERT_EQ(second.status, 0) << second.out;
    for (const char* line : {"\nplace: ", "\nkills: ", "\nbattle points: ", "\nlobby rank: "})
        EXPECT_NE(first.out.find(line), std::string::npos) << line << first.out;
    // Only the text from the first death on is compared, so start-up lines may differ between the
    // runs.
    EXPECT_EQ(MatchLog(first.out), MatchLog(second.out)) << "deaths, times and place";
}

}  // namespace
