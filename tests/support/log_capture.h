/*
 * Lets a test assert on what was logged, by whole line or by fragment.
 */
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/log.h"

namespace test_support {

// Collects every log line written while it lives, then puts the previous output back.
class LogCapture {
public:
    LogCapture() {
        // The previous sink is kept but not called, so captured lines do not reach it. The sink
        // holds this object's address, which is why copying is deleted.
        _previous = engine::Log::SetSink([this](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
    }
    // Nested captures must end in reverse order.
    ~LogCapture() { engine::Log::SetSink(std::move(_previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Counts whole lines equal to the text, not fragments.
    int Count(const std::string& line) const { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
    bool Contains(const std::string& part) const {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }

    std::vector<std::string> lines;

private:
    engine::Log::Sink _previous;
};

}  // namespace test_support
