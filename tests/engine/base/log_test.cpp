/*
 * Checks that log lines can be held back on one thread and written out later with their levels.
 * Collections nest by scope, and lines go to the sink again once the last scope has ended.
 */
#include "engine/base/log.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/support/log_capture.h"

namespace {

using engine::Log;
using engine::LogLevel;

TEST(LogCollectTest, KeepsThisThreadsLinesUntilReplayedInOrder) {
    test_support::LogCapture written;
    Log::Lines outer;
    Log::Lines inner;
    {
        Log::Collect collectOuter(outer);
        Log::Info("a");
        {
            // The innermost collection keeps the lines.
            Log::Collect collectInner(inner);
            Log::Warning("b");
        }
        Log::Error("c");
        // Another thread writes straight out.
        std::thread([] { Log::Info("other thread"); }).join();
    }
    Log::Info("after");
    // Neither "a", "b" nor "c" may have reached the sink yet.
    EXPECT_EQ(written.lines, (std::vector<std::string>{"other thread", "after"}));
    EXPECT_EQ(outer, (Log::Lines{{LogLevel::Info, "a"}, {LogLevel::Error, "c"}}));
    EXPECT_EQ(inner, (Log::Lines{{LogLevel::Warning, "b"}}));

    written.lines.clear();
    std::vector<LogLevel> levels;
    // The capture keeps only text, so a sink that also notes the level takes its place during the
    // replay. The previous sink is put back before the checks, because this one refers to locals.
    const auto previous = Log::SetSink([&](LogLevel level, std::string_view line) {
        levels.push_back(level);
        written.lines.emplace_back(line);
    });
    Log::Replay(outer);
    Log::SetSink(previous);
    EXPECT_EQ(written.lines, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(levels, (std::vector<LogLevel>{LogLevel::Info, LogLevel::Error}));
}

}  // namespace
