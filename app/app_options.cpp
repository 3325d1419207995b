/*
 * Turns the command line into one AppOptions in a single left-to-right pass, throwing
 * std::invalid_argument at the first argument it can't accept. Options with a value fetch it
 * through a shared helper that also moves the loop past it. Rules that span two options wait until
 * the loop has finished.
 */
#include "app/app_options.h"

#include <stdexcept>

namespace app {

const char* const AppUsage =
    "usage: vorx [--server URL] [--data-dir DIR] [--content DIR] [--headless] [--fast]\n"
    "            [--until SCENE|match-end [--timeout S] [--screenshot FILE]] [--seed N]\n"
    "  --server URL    the game's server (default: a stand-in started inside the game)\n"
    "  --data-dir DIR  where saves and preferences live (default: the XDG data folder)\n"
    "  --content DIR   the content folder (default: the repository's content/)\n"
    "  --headless      run without a window, at the frame rate's real-time pace\n"
    "  --fast          frames as fast as the machine allows, each 1/30 s of game time\n"
    "  --until SCENE   exit once SCENE is shown (0), or name the dialog that ended start-up (3)\n"
    "  --timeout S     real seconds --until waits before giving up (4); default 120\n"
    "  --screenshot F  with --until: a PNG of the first frame drawn once the scene is shown\n"
    "                  (with match-end: of the result dialog once its presentation has played)\n"
    "  --until match-end  play the arena from the lobby through its match and result dialog back to\n"
    "                  the lobby; print place, kills, points and the lobby's rank\n"
    "  --seed N        seed the gameplay generators, the battle location and the stand-in server's clock,\n"
    "                  so a run can be repeated\n";

// The program name must be stripped beforehand, since it would be refused as an unknown argument.
// An option given twice keeps its last value.
AppOptions ParseAppOptions(const std::vector<std::string>& args) {
    AppOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto& arg = args[i];
        // Holds i by reference, so ++i makes the loop resume after the value. An option that ends
        // the line, or is followed by an empty string, throws here, so the result is never empty.
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size() || args[i + 1].empty())
                throw std::invalid_argument(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--server")
            options.ServerUrl = value();
        else if (arg == "--data-dir")
            options.DataDir = value();
        else if (arg == "--content")
            options.ContentDir = value();
        else if (arg == "--until")
            options.Until = value();
        else if (arg == "--screenshot")
            options.Screenshot = value();
        else if (arg == "--timeout") {
            const auto text = value();
            std::size_t used = 0;
            double seconds = 0;
            try {
                seconds = std::stod(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // stod stops at the first character it can't use: "30s" gives 30 with used 2 against a
            // size of 3, and is refused. After a failed conversion used is 0, which can't equal
            // the size of a non-empty text. The form !(seconds > 0) refuses NaN too.
            if (used != text.size() || !(seconds > 0)) throw std::invalid_argument("--timeout needs a positive number");
            options.Timeout = seconds;
        } else if (arg == "--seed") {
            const auto text = value();
            std::size_t used = 0;
            long long seed = -1;
            try {
                // Read wider than the 32-bit seed, so that 2147483648 arrives intact and fails the
                // range test below.
                seed = std::stoll(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != text.size() || seed < 0 || seed > 0x7fffffff)
                throw std::invalid_argument("--seed needs a whole number from 0 to 2147483647");
            options.Seed = static_cast<std::int32_t>(seed);
        } else if (arg == "--headless")
            options.Headless = true;
        else if (arg == "--fast")
            options.Fast = true;
        else if (arg == "-h" || arg == "--help")
            options.Help = true;
        else
            throw std::invalid_argument("unknown argument '" + arg + "'");
    }
    // Tested after the loop so that --screenshot may come before its --until.
    if (!options.Screenshot.empty() && options.Until.empty())
        throw std::invalid_argument("--screenshot goes with --until");
    // Adds the final slash when it is absent. An empty address stays empty, which tells main to
    // start the embedded server.
    if (!options.ServerUrl.empty() && options.ServerUrl.back() != '/') options.ServerUrl += '/';
    return options;
}

}  // namespace app
