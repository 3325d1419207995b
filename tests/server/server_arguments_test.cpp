/*
 * Passes argument lists straight to ParseServerArguments and inspects the settings or the error
 * that come back; no server is started. The tests go from an empty list, which shows the defaults,
 * through one long list that sets many options at once, to lists that must be refused. Refusals
 * arrive as an ArgumentError whose text names the offending option. The tests share no state, so
 * they can run in any order.
 */
#include <gtest/gtest.h>

#include "server/server_arguments.h"

namespace server {
namespace {

TEST(ServerArguments, DefaultsServeTheRepositoryContentOnLoopback) {
    ServerArguments arguments = ParseServerArguments({});
    EXPECT_EQ(arguments.Options.Host, "127.0.0.1");
    // Binding to port 0 lets the system pick a free port.
    EXPECT_EQ(arguments.Options.Port, 0);
    EXPECT_EQ(arguments.Options.DatabasePath, ":memory:");
    EXPECT_EQ(arguments.Options.ContentPath, "content/content.json");
    EXPECT_EQ(arguments.Options.ConfigPath, "content/config.json");
    EXPECT_EQ(arguments.Options.PatchNotePath, "content/patch_note.json");
    EXPECT_TRUE(arguments.Options.LogRequests);
    EXPECT_FALSE(arguments.Help);
}

TEST(ServerArguments, EveryOptionLandsInItsSetting) {
    ServerArguments arguments = ParseServerArguments(
        {"--host", "0.0.0.0", "--port", "8080", "--data-dir", "/tmp/d", "--blob", "b.bin", "--config", "c.json",
         "--patch-note", "p.json", "--fail-pings", "7", "--maintenance", "--min-version", "2", "--delay-ms", "250",
         "--garbage", "ping,set", "--empty", "content", "--fixed-time", "1700000000", "--quiet",
         "--accounts-per-address", "3", "--account-window", "60", "--max-stored-mb", "5"});
    const GameServerOptions& o = arguments.Options;
    EXPECT_EQ(o.Host, "0.0.0.0");
    EXPECT_EQ(o.Port, 8080);
    EXPECT_EQ(arguments.DataDir, "/tmp/d");
    // One --data-dir fills three settings: the folder in the arguments, the server's data folder
    // and the database path inside it.
    EXPECT_EQ(o.DatabasePath, "/tmp/d/server.sqlite3");
    EXPECT_EQ(o.DataFolder, "/tmp/d");
    EXPECT_EQ(o.AccountsPerAddress, 3);
    EXPECT_EQ(o.AccountWindow, std::chrono::seconds(60));
    EXPECT_EQ(o.MaxStoredBytes, 5u * 1024 * 1024);
    EXPECT_EQ(o.BlobPath, "b.bin");
    // --blob also clears the default content path, so just one source of content remains.
    EXPECT_TRUE(o.ContentPath.empty());
    EXPECT_EQ(o.ConfigPath, "c.json");
    EXPECT_EQ(o.PatchNotePath, "p.json");
    EXPECT_EQ(o.Faults.FailPings, 7);
    EXPECT_TRUE(o.Faults.Maintenance);
    EXPECT_EQ(o.Faults.MinAppVersion, 2);
    EXPECT_EQ(o.Faults.Delay, std::chrono::milliseconds(250));
    // The comma-separated list "ping,set" becomes a set of two routes.
    EXPECT_EQ(o.Faults.GarbageRoutes, (std::set<ServerRoute>{ServerRoute::Ping, ServerRoute::Set}));
    EXPECT_EQ(o.Faults.EmptyRoutes, std::set<ServerRoute>{ServerRoute::Content});
    EXPECT_EQ(o.Faults.FixedTime, 1700000000);
    EXPECT_FALSE(o.LogRequests);
}

TEST(ServerArguments, BadArgumentsAreNamed) {
    struct Case {
        std::vector<std::string> Arguments;
        std::string Expected;
    };
    // 65536 is one past the highest port, and "80x" shows that trailing characters are not
    // ignored. --db and --data-dir clash in either order.
    const Case cases[] = {
        {{"--port"}, "--port needs a value"},
        {{"--port", "http"}, "--port needs a whole number"},
        {{"--port", "65536"}, "--port needs a whole number"},
        {{"--port", "-1"}, "--port needs a whole number"},
        {{"--port", "80x"}, "--port needs a whole number"},
        {{"--content", "a.json", "--blob", "b.bin"}, "either --content or --blob"},
        {{"--db", "a.db", "--data-dir", "d"}, "either --db or --data-dir"},
        {{"--data-dir", "d", "--db", "a.db"}, "either --db or --data-dir"},
        {{"--garbage", "ping,nothing"}, "unknown route \"nothing\""},
        {{"--min-version", "0"}, "--min-version needs a whole number"},
        {{"--verbose"}, "unknown option \"--verbose\""},
        {{"--host", ""}, "--host needs an address"},
    };
    for (const Case& c : cases) {
        try {
            ParseServerArguments(c.Arguments);
            // Reached only when nothing was thrown. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.Expected << ": accepted";
        } catch (const ArgumentError& error) {
            // A substring is enough, so the message may say more around it.
            EXPECT_NE(std::string(error.what()).find(c.Expected), std::string::npos) << error.what();
        }
    }
}

TEST(ServerArguments, HelpIsAsked) {
    EXPECT_TRUE(ParseServerArguments({"--help"}).Help);
    EXPECT_NE(ServerUsage().find("--fail-pings"), std::string::npos);
}

}  // namespace
}  // namespace server
