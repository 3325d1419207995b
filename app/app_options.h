#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    // The game's server; the stand-in runs inside the process when none is given.
    std::string ServerUrl;
    std::string DataDir;
    std::string ContentDir;
    bool Headless = false;
    // Frames unpaced, as fast as the machine allows, at a fixed step (tests, simulations).
    bool Fast = false;
    // Exit once this scene is shown (status 0), or with a non-zero status naming the dialog that
    // ended start-up.
    std::string Until;
    // Seeds the gameplay generators and the battle location, and fixes the embedded server's clock,
    // so a run can be repeated.
    std::optional<std::int32_t> Seed;
    // A PNG of the first frame drawn once the --until scene is shown.
    std::string Screenshot;
    // Real seconds an --until run waits before giving up.
    double Timeout = 120;
    bool Help = false;
};

// The --until value that plays one zone match from the lobby to its end.
inline constexpr const char* MatchEnd = "match-end";

// Parses the command line; std::invalid_argument with a one-line reason on a bad one.
AppOptions ParseAppOptions(const std::vector<std::string>& args);

extern const char* const AppUsage;

}  // namespace app
