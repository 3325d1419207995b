#include "app/app_options.h"

#include <stdexcept>

namespace app {

const char* const AppUsage =
    "usage: vorx [--server URL] [--data-dir DIR] [--content DIR] [--headless]\n"
    "  --server URL    the game's server (default: a stand-in started inside the game)\n"
    "  --data-dir DIR  where saves and preferences live (default: the XDG data folder)\n"
    "  --content DIR   the content folder (default: the repository's content/)\n"
    "  --headless      run without a window\n";

AppOptions ParseAppOptions(const std::vector<std::string>& args) {
    AppOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const auto& arg = args[i];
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
        else if (arg == "--headless")
            options.Headless = true;
        else if (arg == "-h" || arg == "--help")
            options.Help = true;
        else
            throw std::invalid_argument("unknown argument '" + arg + "'");
    }
    if (!options.ServerUrl.empty() && options.ServerUrl.back() != '/') options.ServerUrl += '/';
    return options;
}

}  // namespace app
