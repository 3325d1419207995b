/*
 * Turns the argument list into a ServerArguments in one pass from left to right, then settles what
 * depends on several options at once. An option that takes a value pulls it from the list itself,
 * and numbers go through ParseInteger, which enforces the range. The first problem found is thrown
 * as ArgumentError, so a caller gets either a complete result or none. Nothing is opened here:
 * paths are only stored, and a missing file shows up when the server starts.
 */
#include "server/server_arguments.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace server {
namespace {

constexpr const char* DatabaseFileName = "server.sqlite3";

// T sets the type that is parsed and the bounds that are compared, so callers name it explicitly
// when the literals alone would not agree on one.
template <typename T>
T ParseInteger(const std::string& option, const std::string& text, T min, T max) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars skips no spaces and takes no plus sign, and it stops at the first character that
    // doesn't fit. "80x" therefore parses as 80 but leaves end before the "x" and is refused, as
    // is a number too large for T.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min || value > max)
        throw ArgumentError(option + " needs a whole number from " + std::to_string(min) + " to " +
                            std::to_string(max) + ", not \"" + text + "\"");
    return value;
}

void AddRoutes(const std::string& option, const std::string& text, std::set<ServerRoute>& routes) {
    std::size_t start = 0;
    // The test is <= so that an empty text or a trailing comma still yields one empty name for
    // RouteFromName to judge, rather than being dropped silently. For "set,get" start goes 0, 4,
    // 8, and 8 is past the length of 7.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos)
            comma = text.size();
        std::string name = text.substr(start, comma - start);
        auto route = RouteFromName(name);
        if (!route)
            throw ArgumentError(option + ": unknown route \"" + name +
                                "\" (config, patch_note, ping, content, login, social, set, get)");
        // Names are added to the set, so repeating the option extends it and a duplicate changes
        // nothing.
        routes.insert(*route);
        start = comma + 1;
    }
}

}  // namespace

ServerArguments ParseServerArguments(const std::vector<std::string>& arguments) {
    ServerArguments result;
    GameServerOptions& options = result.Options;
    // The program logs requests unless --quiet is given, while GameServerOptions by itself leaves
    // logging off.
    options.LogRequests = true;
    bool dbGiven = false;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Advances the loop's own index, so the value isn't read again as an option. Whatever
        // follows is taken as it is: "--host --port" makes "--port" the host. Call it once per
        // option, since a second call would consume another argument.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size())
                throw ArgumentError(option + " needs a value");
            return arguments[++i];
        };
        if (option == "--help" || option == "-h") {
            result.Help = true;
        } else if (option == "--host") {
            options.Host = value();
            if (options.Host.empty())
                throw ArgumentError("--host needs an address");
        } else if (option == "--port") {
            options.Port = ParseInteger<int>(option, value(), 0, 65535);
        } else if (option == "--db") {
            // Either order of the two options is refused. DataDir can serve as its own flag
            // because an empty folder is rejected below; DatabasePath starts as ":memory:" and
            // cannot show whether it was given, hence dbGiven.
            if (!result.DataDir.empty())
                throw ArgumentError("give either --db or --data-dir");
            options.DatabasePath = value();
            dbGiven = true;
        } else if (option == "--data-dir") {
            if (dbGiven)
                throw ArgumentError("give either --db or --data-dir");
            result.DataDir = value();
            if (result.DataDir.empty())
                throw ArgumentError("--data-dir needs a folder");
            options.DatabasePath = result.DataDir + "/" + DatabaseFileName;
            // Setting the folder as well makes the server create it and make it private at start;
            // with --db the folder is left alone.
            options.DataFolder = result.DataDir;
        } else if (option == "--content") {
            options.ContentPath = value();
        } else if (option == "--blob") {
            options.BlobPath = value();
        } else if (option == "--config") {
            options.ConfigPath = value();
        } else if (option == "--patch-note") {
            options.PatchNotePath = value();
        } else if (option == "--public-url") {
            options.PublicUrl = value();
        } else if (option == "--accounts-per-address") {
            options.AccountsPerAddress = ParseInteger<int>(option, value(), 0, std::numeric_limits<int>::max());
        } else if (option == "--account-window") {
            // At least one second and at most 365 days, 31536000 seconds.
            options.AccountWindow = std::chrono::seconds(ParseInteger<int>(option, value(), 1, 86400 * 365));
        } else if (option == "--max-stored-mb") {
            // The upper bound of 2^30 megabytes keeps the product at 2^50 bytes, well within 64
            // bits. 512 becomes 536870912, and 0 stays 0, which lifts the limit.
            options.MaxStoredBytes =
                ParseInteger<std::uint64_t>(option, value(), 0, std::uint64_t{1} << 30) * 1024 * 1024;
        } else if (option == "--quiet") {
            options.LogRequests = false;
        } else if (option == "--fail-pings") {
            options.Faults.FailPings = ParseInteger<int>(option, value(), 0, std::numeric_limits<int>::max());
        } else if (option == "--maintenance") {
            options.Faults.Maintenance = true;
        } else if (option == "--min-version") {
            options.Faults.MinAppVersion = ParseInteger<int>(option, value(), 1, std::numeric_limits<int>::max());
        } else if (option == "--delay-ms") {
            options.Faults.Delay = std::chrono::milliseconds(ParseInteger<int>(option, value(), 0, 600000));
        } else if (option == "--garbage") {
            AddRoutes(option, value(), options.Faults.GarbageRoutes);
        } else if (option == "--empty") {
            AddRoutes(option, value(), options.Faults.EmptyRoutes);
        } else if (option == "--fixed-time") {
            // Zero is a valid fixed time, distinct from the unset optional that leaves the clock
            // in use.
            options.Faults.FixedTime =
                ParseInteger<std::int64_t>(option, value(), 0, std::numeric_limits<std::int64_t>::max());
        } else {
            throw ArgumentError("unknown option \"" + option + "\" (see --help)");
        }
    }

    // Checked before the default content path is filled in; the other way round, --blob alone
    // would clash with that default.
    if (!options.ContentPath.empty() && !options.BlobPath.empty())
        throw ArgumentError("give either --content or --blob");
    if (options.ContentPath.empty() && options.BlobPath.empty())
        options.ContentPath = "content/content.json";
    // An empty value given explicitly counts as not given, so it gets the default too. The
    // defaults are relative to the working directory.
    if (options.ConfigPath.empty())
        options.ConfigPath = "content/config.json";
    if (options.PatchNotePath.empty())
        options.PatchNotePath = "content/patch_note.json";
    return result;
}

// The defaults quoted here are plain text, repeated from GameServerOptions and the parser above,
// so a change there has to be made here as well. The same holds for the route names, which also
// appear in the error text of AddRoutes.
std::string ServerUsage() {
    return "usage: vorx-server [options]\n"
           "  --host H            address to listen on (default 127.0.0.1)\n"
           "  --port P            port, 0 for any free one (default 0)\n"
           "  --db FILE           account database (default: in memory, lost at exit)\n"
           "  --data-dir D        keep the database in D/server.sqlite3\n"
           "  --content FILE      content document to pack (default content/content.json)\n"
           "  --blob FILE         content blob to serve as it is, instead of --content\n"
           "  --config FILE       configuration template (default content/config.json)\n"
           "  --patch-note FILE   patch note (default content/patch_note.json)\n"
           "  --public-url URL    base address written into the configuration\n"
           "  --accounts-per-address N\n"
           "                      new accounts one address may make per window (default 20, 0: any)\n"
           "  --account-window S  that window in seconds (default 3600)\n"
           "  --max-stored-mb M   all cloud saves together (default 512, 0: no limit)\n"
           "  --quiet             no line per request\n"
           "fault injection:\n"
           "  --fail-pings N      cut off the next N pings\n"
           "  --maintenance       put the platform under maintenance\n"
           "  --min-version V     withdraw configuration versions below V\n"
           "  --delay-ms MS       wait before every reply\n"
           "  --garbage ROUTES    answer these routes with garbage (comma list of config, patch_note,\n"
           "                      ping, content, login, social, set, get)\n"
           "  --empty ROUTES      answer these routes with an empty body\n"
           "  --fixed-time S      report this server time in seconds\n";
}

}  // namespace server
