/*
 * Checks the static device queries and the application's lifecycle events. The device tests mostly
 * feed text to pure parsers, but the system language comes from environment variables and the
 * platform word is process-wide, so those tests put back what they change. The application tests
 * subscribe lambdas that record notifications, then compare the recorded sequence with the calls
 * made.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/platform/application.h"
#include "engine/platform/device.h"

namespace {

using engine::Application;
using engine::Device;

TEST(Device, MemoryFromMeminfo) {
    // Kilobytes are divided by 1024 and rounded down: 8048576 / 1024 is 7859.9, giving 7859, and
    // 921599 kB below gives 899, not 900. The line may stand anywhere in the text and needs no
    // trailing newline. Unparsable, empty or unreadable input gives 0.
    EXPECT_EQ(Device::ParseMemTotalMB("MemTotal:        8048576 kB\nMemFree: 1 kB\n"), 7859);
    EXPECT_EQ(Device::ParseMemTotalMB("MemFree: 1 kB\nMemTotal: 921600 kB\n"), 900);
    EXPECT_EQ(Device::ParseMemTotalMB("MemTotal: 921599 kB"), 899);
    EXPECT_EQ(Device::ParseMemTotalMB("MemTotal: lots"), 0);
    EXPECT_EQ(Device::ParseMemTotalMB(""), 0);
    EXPECT_EQ(Device::SystemMemoryMB("/nonexistent/meminfo"), 0);
    EXPECT_GT(Device::SystemMemoryMB(), 0);
}

TEST(Device, LanguageFromLocaleAndItsNumber) {
    // The encoding suffix is ignored, and the region matters for Chinese, where CN and TW give
    // different names.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"en_US.UTF-8", "English"},
        {"ru_RU.UTF-8", "Russian"},
        {"de", "German"},
        {"pt_BR", "Portuguese"},
        {"zh_CN.UTF-8", "ChineseSimplified"},
        {"zh_TW", "ChineseTraditional"},
        {"nb_NO", "Norwegian"},
        {"C", "Unknown"},
        {"POSIX", "Unknown"},
        {"", "Unknown"},
        {"xx_YY", "Unknown"},
    };
    for (const auto& [locale, name] : cases) EXPECT_EQ(Device::LanguageFromLocale(locale), name) << locale;
    EXPECT_EQ(Device::LanguageNumber("English"), 10);
    EXPECT_EQ(Device::LanguageNumber("Russian"), 30);
    EXPECT_EQ(Device::LanguageNumber("Unknown"), 42);
    // A name that is not in the table shares the number of "Unknown".
    EXPECT_EQ(Device::LanguageNumber("Klingon"), 42);
}

TEST(Device, SystemLanguagePrefersLcAll) {
    struct Saved {
        const char* name;
        std::string value;
        bool set;
    };
    std::vector<Saved> saved;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        // The value is copied into a string because a later setenv or unsetenv may invalidate the
        // pointer from getenv. The flag keeps an unset variable apart from one set to an empty
        // value.
        const char* v = std::getenv(name);
        saved.push_back({name, v ? v : "", v != nullptr});
    }
    ::setenv("LC_ALL", "fr_FR.UTF-8", 1);
    ::setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(Device::SystemLanguage(), "French");
    EXPECT_EQ(Device::SystemLanguageNumber(), 14);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    // With LC_ALL and LC_MESSAGES both gone, LANG decides. The checks are non-fatal, so a failure
    // still reaches the restoring loop.
    EXPECT_EQ(Device::SystemLanguage(), "English");
    for (const auto& s : saved)
        if (s.set)
            ::setenv(s.name, s.value.c_str(), 1);
        else
            ::unsetenv(s.name);
}

TEST(Device, PlatformWordAndClock) {
    EXPECT_EQ(Device::Platform(), "android");
    Device::SetPlatform("linux");
    EXPECT_EQ(Device::Platform(), "linux");
    // Puts back the default that the first check relies on, since the word is shared by the whole
    // process.
    Device::SetPlatform("android");
    // Some moment after 2024 and before 2100.
    EXPECT_GT(Device::UtcNowSeconds(), 1.7e9);
    EXPECT_LT(Device::UtcNowSeconds(), 4.1e9);
}

TEST(Application, PauseResumeAndQuitNotifications) {
    Application app;
    std::vector<bool> pauses;
    int quits = 0;
    auto a = app.Paused.Subscribe([&](bool p) { pauses.push_back(p); });
    auto b = app.Quitting.Subscribe([&] { ++quits; });
    app.NotifyPause(true);
    // Repeating the current state notifies nobody, so true, true, false arrives as true, false. A
    // second Quit is likewise silent.
    app.NotifyPause(true);
    app.NotifyPause(false);
    app.Quit();
    app.Quit();
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(app.QuitRequested());
}

TEST(Application, HeadlessOpenUrlLogsWebAddressesOnly) {
    Application app;
    std::vector<std::string> lines;
    auto previous = engine::Log::SetSink([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
    app.OpenUrl("https://example.org/terms");
    app.OpenUrl("file:///etc/passwd");
    app.OpenUrl("https://x.org/a b");
    // Restored before the fatal size check, because the sink refers to the local vector and must
    // not outlive it if the test returns early.
    engine::Log::SetSink(previous);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "OpenURL: https://example.org/terms");
    // A refusal does not repeat the address. The third address is refused despite its https
    // scheme, as it contains a space.
    EXPECT_EQ(lines[1], "OpenURL refused: not a web address");
    EXPECT_EQ(lines[2], "OpenURL refused: not a web address");
}

}  // namespace
