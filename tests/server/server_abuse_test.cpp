// The server against hostile or careless clients: file permissions, slow connections, account
// floods, full disks, forged log lines and bodies that are not text.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/log.h"
#include "server/request_log.h"
#include "server/server_routes.h"
#include "server_test_support.h"

namespace server {
namespace {

using harness::ConnectLoopback;
using harness::DeviceLogin;
using harness::FixtureOptions;
using harness::Login;
using harness::MainPath;
using harness::RawExchange;
using harness::RunningServer;
using harness::Text;

namespace fs = std::filesystem;

// A failed stat gives 0xffff, which lies outside the 07777 mask, so a missing file can never match
// an expected mode.
unsigned Mode(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0xffffu;
}

// Sets the umask for the scope.
struct Umask {
    // The umask belongs to the whole process, so the server's threads see it too. The call hands
    // back the old mask, which the destructor restores on every way out of the scope.
    explicit Umask(mode_t mask) : previous(::umask(mask)) {}
    ~Umask() { ::umask(previous); }
    mode_t previous;
};

// --- private files --------------------------------------------------------------------------------

TEST(GameServerFiles, DatabaseAndDataFolderArePrivateWhateverTheUmask) {
    struct Case {
        const char* Name;
        bool Existing;
    };
    // The second case starts from a folder and file open to everybody, so the server has to
    // tighten modes that already exist and not merely create new files with the right ones.
    for (const Case c : {Case{"fresh folder", false}, Case{"folder and database left open by an older run", true}}) {
        const fs::path folder = harness::TempPath("vorx_private_data");
        fs::remove_all(folder);
        const fs::path database = folder / "server.sqlite3";
        if (c.Existing) {
            fs::create_directories(folder);
            fs::permissions(folder, fs::perms::all);
            // Creates an empty file, which SQLite accepts as a new database.
            std::ofstream(database).flush();
            fs::permissions(database, fs::perms::all);
        }
        {
            // With a mask of 0 nothing is stripped from the mode a file is created with, so 0700
            // and 0600 can only come from the server's own doing. Declared before the server, it
            // is still in force while the server shuts down.
            Umask open(0);
            GameServerOptions options = FixtureOptions();
            options.DataFolder = folder.string();
            options.DatabasePath = database.string();
            RunningServer running(options);
            Login login = DeviceLogin(*running.Client);
            running.Client->Post(MainPath(login, "set"), httplib::Params{{"data", "token inside"}});
        }
        // The modes are read after the server is destroyed, so they are what a finished run leaves
        // on disk.
        EXPECT_EQ(Mode(folder), 0700u) << c.Name;
        EXPECT_EQ(Mode(database), 0600u) << c.Name;
        fs::remove_all(folder);
    }
}

// --- slow and idle clients ------------------------------------------------------------------------

struct Sockets {
    // Closes the sockets even when an ASSERT leaves the test early. The test declares this object
    // after the server, so the connections go first.
    ~Sockets() {
        for (int socket : open)
            close(socket);
    }
    std::vector<int> open;
};

TEST(GameServerSlowClients, TwoHundredStalledConnectionsLeaveALoginAnswered) {
    RunningServer running;
    Sockets stalled;
    for (int i = 0; i < 200; ++i) {
        int socket = ConnectLoopback(running.Server->Port());
        ASSERT_GE(socket, 0) << i;
        stalled.open.push_back(socket);
        // Half send the start of a request and stop; half send nothing at all.
        if (i % 2 == 0) {
            // The text breaks off inside a header name and no empty line follows, so the server
            // cannot take the request as complete.
            const std::string start = "POST /battle/1/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Le";
            ASSERT_EQ(send(socket, start.data(), start.size(), 0), static_cast<ssize_t>(start.size()));
        }
    }
    // A client of its own, connecting while all 200 sockets are still open: 100 with a partial
    // request and 100 silent.
    httplib::Client client("127.0.0.1", running.Server->Port());
    // Generous against the second asked for, far short of the minute a full pool would take.
    client.set_connection_timeout(std::chrono::seconds(3));
    client.set_read_timeout(std::chrono::seconds(3));
    auto reply = client.Post("/battle/1/", httplib::Params{});
    ASSERT_TRUE(reply) << httplib::to_string(reply.error());
    EXPECT_EQ(reply->status, 200);
    // Text gives "<absent>" for a missing key as well as for a value that is no string, so this
    // asks for a real uid.
    EXPECT_NE(Text(RunningServer::Json(reply), "uid"), "<absent>");
}

// Everything the server sends until it closes the connection; false when it is still open after
// a bound far above any time-out under test.
bool ReadUntilClosed(int socket, std::string& received) {
    // The ten seconds apply to each recv anew: they bound the silence between two pieces, not the
    // whole call.
    timeval wait{10, 0};
    setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
    char buffer[4096];
    for (;;) {
        ssize_t got = recv(socket, buffer, sizeof(buffer), 0);
        if (got == 0)
            return true;
        // An orderly close returns 0 above. A time-out returns -1, as does any other socket error,
        // and both count as not closed.
        if (got < 0)
            return false;
        received.append(buffer, static_cast<std::size_t>(got));
    }
}

TEST(GameServerSlowClients, AStalledRequestIsCutOffAfterTheReadTimeOut) {
    GameServerOptions options = FixtureOptions();
    // Far below the ten seconds ReadUntilClosed waits, so a server that ignores the option shows
    // up as a connection left open.
    options.ReadTimeout = std::chrono::milliseconds(200);
    RunningServer running(options);
    int socket = ConnectLoopback(running.Server->Port());
    ASSERT_GE(socket, 0);
    // The empty line that ends the headers is left out, which keeps the request unfinished.
    const std::string start = "GET /ts HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    send(socket, start.data(), start.size(), 0);
    std::string received;
    EXPECT_TRUE(ReadUntilClosed(socket, received)) << "the connection stayed open";
    close(socket);
    // Whether the server answers with an error or just closes is left open; only success is ruled
    // out.
    EXPECT_EQ(received.find("HTTP/1.1 200"), std::string::npos) << received;
}

TEST(GameServerSlowClients, AKeptAliveConnectionServesABoundedNumberOfRequests) {
    GameServerOptions options = FixtureOptions();
    options.KeepAliveMaxCount = 3;
    // Fixes the body of /ts, so its digits can serve as the end mark of a reply without parsing
    // the headers.
    options.Faults.FixedTime = 1234567890;
    RunningServer running(options);
    int socket = ConnectLoopback(running.Server->Port());
    ASSERT_GE(socket, 0);
    const std::string request = "GET /ts HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    int answered = 0;
    std::string received;
    char buffer[4096];
    // One request at a time; each reply ends with the fixed time.
    for (int i = 0; i < 6; ++i) {
        // The server may have closed the connection by now, and a plain send could then raise
        // SIGPIPE and end the whole test process. MSG_NOSIGNAL turns that into a return of -1.
        if (send(socket, request.data(), request.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(request.size()))
            break;
        received.clear();
        timeval wait{10, 0};
        setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof(wait));
        // A reply may arrive in several pieces, so reading goes on until the fixed time has been
        // seen or the connection gives no more.
        while (received.find("1234567890") == std::string::npos) {
            ssize_t got = recv(socket, buffer, sizeof(buffer), 0);
            if (got <= 0)
                break;
            received.append(buffer, static_cast<std::size_t>(got));
        }
        // The inner break leaves only the reading loop. Without this check a fourth request that
        // was sent but never answered would be counted, giving 4 in place of 3.
        if (received.find("1234567890") == std::string::npos)
            break;
        ++answered;
    }
    std::string rest;
    EXPECT_TRUE(ReadUntilClosed(socket, rest));
    close(socket);
    EXPECT_EQ(answered, 3);
}

// --- account floods and the storage cap -------------------------------------------------------------

TEST(GameServerFlood, NewAccountsPerAddressAreLimitedWithinTheWindow) {
    // Atomic because the server may read the clock from its own threads while the test moves it.
    // It is declared before the server, which holds a reference to it through the lambda.
    std::atomic<std::int64_t> now{1'700'000'000};
    GameServerOptions options = FixtureOptions();
    options.AccountsPerAddress = 5;
    options.AccountWindow = std::chrono::seconds(600);
    options.Clock = [&] { return now.load(); };
    RunningServer running(options);

    std::mutex mutex;
    int created = 0;
    std::vector<std::string> refusals;
    std::vector<std::thread> flood;
    // Eight threads with four tries each make 32 requests: 5 create an account and the other 27
    // must be refused, however the threads interleave.
    for (int t = 0; t < 8; ++t) {
        flood.emplace_back([&] {
            httplib::Client client("127.0.0.1", running.Server->Port());
            for (int i = 0; i < 4; ++i) {
                auto reply = client.Post("/battle/1/", httplib::Params{});
                // Taken only after the reply is in, so the lock guards the shared counters without
                // making the requests wait for each other.
                std::lock_guard lock(mutex);
                if (!reply) {
                    // A dropped connection is recorded as a refusal with the wrong text, so it
                    // fails the comparison below and does not slip out of the count.
                    refusals.push_back("no reply");
                } else if (reply->status == 200) {
                    ++created;
                } else {
                    refusals.push_back(std::to_string(reply->status) + " " +
                                       Text(engine::Json::ParseNode(reply->body), "error"));
                }
            }
        });
    }
    for (auto& thread : flood)
        thread.join();
    EXPECT_EQ(created, 5);
    ASSERT_EQ(refusals.size(), 27u);
    for (const auto& refusal : refusals)
        EXPECT_EQ(refusal, "429 too_many_accounts");

    // Accounts already made keep working, and the window's end allows new ones.
    now += 599;
    EXPECT_EQ(running.Client->Post("/battle/1/", httplib::Params{})->status, 429);
    now += 1;
    EXPECT_EQ(running.Client->Post("/battle/1/", httplib::Params{})->status, 200);
}

TEST(GameServerFlood, TheDefaultsStopAFloodFromOneAddress) {
    RunningServer running;
    int created = 0;
    int status = 200;
    // Stops at the first reply other than 200, so status afterwards holds the one that ended the
    // run. The test asks for a limit below 100 without fixing its value.
    for (int i = 0; i < 100 && status == 200; ++i) {
        auto reply = running.Client->Post("/battle/1/", httplib::Params{});
        ASSERT_TRUE(reply);
        status = reply->status;
        created += status == 200;
    }
    EXPECT_LT(created, 100);
    EXPECT_EQ(status, 429);
    EXPECT_GT(GameServerOptions{}.MaxStoredBytes, 0u);
}

TEST(GameServerFlood, SavesPastTheStorageCapAreRefusedAndChangeNothing) {
    GameServerOptions options = FixtureOptions();
    // Exactly three saves of 1000 bytes: the total may reach the cap but not pass it.
    options.MaxStoredBytes = 3000;
    RunningServer running(options);
    std::vector<Login> logins;
    for (int i = 0; i < 4; ++i)
        logins.push_back(DeviceLogin(*running.Client));
    auto save = [&](const Login& login, std::size_t size, char fill) {
        return running.Client->Post(MainPath(login, "set"), httplib::Params{{"data", std::string(size, fill)}});
    };
    auto stored = [&](const Login& login) {
        return Text(RunningServer::Json(running.Client->Post(MainPath(login, "get"), httplib::Params{})), "data");
    };
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(save(logins[i], 1000, 'a')->status, 200);

    // Would bring the total to 4000.
    auto refused = save(logins[3], 1000, 'b');
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 507);
    EXPECT_EQ(Text(RunningServer::Json(refused), "result"), "error");
    EXPECT_EQ(Text(RunningServer::Json(refused), "error"), "storage_full");
    // An account without a save answers with an empty string, not with a missing field, which Text
    // would report as "<absent>".
    EXPECT_EQ(stored(logins[3]), "");

    // A save that shrinks or keeps its size always fits, and frees room for others.
    EXPECT_EQ(save(logins[0], 1000, 'c')->status, 200);
    // Replacing 1000 bytes by 400 lowers the total from 3000 to 2400, which leaves exactly the 600
    // that the next save needs.
    EXPECT_EQ(save(logins[0], 400, 'd')->status, 200);
    EXPECT_EQ(save(logins[3], 600, 'e')->status, 200);
    EXPECT_EQ(stored(logins[0]), std::string(400, 'd'));
    EXPECT_EQ(stored(logins[3]), std::string(600, 'e'));
    // One byte more than the save it replaces: 3000 - 1000 + 1001 = 3001, just past the cap. The
    // old data has to survive the refusal.
    EXPECT_EQ(save(logins[1], 1001, 'f')->status, 507);
    EXPECT_EQ(stored(logins[1]), std::string(1000, 'a'));
}

TEST(GameServerFlood, TheStoredTotalIsCountedAgainAfterARestart) {
    const std::string database = harness::TempPath("vorx_server_cap.sqlite3");
    fs::remove(database);
    GameServerOptions options = FixtureOptions();
    // A file and not memory, so that the first server's save is still there for the second.
    options.DatabasePath = database;
    options.MaxStoredBytes = 1500;
    Login first;
    {
        RunningServer running(options);
        first = DeviceLogin(*running.Client);
        EXPECT_EQ(running.Client->Post(MainPath(first, "set"), httplib::Params{{"data", std::string(1000, 'x')}})->status,
                  200);
    }
    // Opens the same file. The 1000 bytes in it and the 1000 sent below make 2000, over the cap of
    // 1500; a count that began at zero would let the save through.
    RunningServer restarted(options);
    Login second = DeviceLogin(*restarted.Client);
    EXPECT_EQ(
        restarted.Client->Post(MainPath(second, "set"), httplib::Params{{"data", std::string(1000, 'y')}})->status,
        507);
    restarted.Server->Stop();
    fs::remove(database);
}

// --- logging --------------------------------------------------------------------------------------

TEST(RequestLog, NamesTheRouteAndTheUidOnly) {
    struct Case {
        std::string Path;
        std::string Expected;
    };
    // Dot segments are not resolved: extra parts make the route unknown, and a uid that is no
    // number is replaced by a fixed word, so no raw text of the path reaches the log.
    const Case cases[] = {
        {"/ts", "ping"},
        {"/static/vorx_arena_config.json", "config"},
        {"/battle/1/", "login"},
        {"/battle/100001/secret", "social uid=100001"},
        {"/main/100001/secret/set", "set uid=100001"},
        {"/main/100001/secret/get", "get uid=100001"},
        {"/main/100001/secret/../../100002/other/set", "unknown route"},
        {"/main/100001/secret/get/extra", "unknown route"},
        {"/battle/100001/secret/x/y", "unknown route"},
        {"/main/1\n2/secret/set", "set uid=(malformed)"},
        {"/main/../secret/set", "set uid=(malformed)"},
        {"/etc/passwd", "unknown route"},
        {"", "unknown route"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribePath(c.Path), c.Expected) << EscapeForLog(c.Path);
}

TEST(RequestLog, ControlCharactersAreEscaped) {
    // The backslash is doubled as well, so a backslash and an n typed by a client stay distinct
    // from an escaped line break.
    EXPECT_EQ(EscapeForLog("a\nb\rc\td\\e"), "a\\nb\\rc\\td\\\\e");
    // The length is given because the first byte is NUL, where a plain C string would end.
    EXPECT_EQ(EscapeForLog(std::string("\x00\x1b\x7f", 3)), "\\x00\\x1b\\x7f");
    EXPECT_EQ(EscapeForLog("caf\xc3\xa9"), "caf\xc3\xa9");
    EXPECT_EQ(RequestLogLine("GET\n", "/ts", 200), "GET\\n ping 200");
}

TEST(RequestLog, HostilePathsForgeNoLineAndLeakNoToken) {
    // Outlives the server's scope below, so the sink is in place until the server's threads have
    // finished, and the lines are read after that.
    harness::ServerLog log;
    Login login;
    {
        GameServerOptions options = FixtureOptions();
        options.LogRequests = true;
        RunningServer running(options);
        login = DeviceLogin(*running.Client);
        const std::string base = "/main/" + login.Uid + "/" + login.Auth;
        // The paths carry the real token along with dot segments, encoded line breaks and a
        // terminal escape. They are sent by hand so that no client library rewrites them.
        for (const std::string& path :
             {base + "/../../100002/second-token/set", base + "/get%0Aserver:%20POST%20forged%20200",
              base + "%0D%0Aforged/set", "/battle/" + login.Uid + "/" + login.Auth + "%0a%1b[31m"})
            RawExchange(running.Server->Port(),
                        "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    }
    const auto lines = log.Lines();
    // One line for the login and one for each of the four paths.
    ASSERT_GE(lines.size(), 5u);
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(login.Auth), std::string::npos) << line;
        EXPECT_EQ(line.find("second-token"), std::string::npos) << line;
        EXPECT_EQ(line.find("forged"), std::string::npos) << line;
        EXPECT_EQ(line.find_first_of("\n\r\x1b"), std::string::npos) << EscapeForLog(line);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(line.rfind("server: ", 0), 0u) << line;
    }
}

// --- bodies ----------------------------------------------------------------------------------------

TEST(GameServerBodies, TextThatIsNotUtf8IsRefusedAndNothingIsStored) {
    RunningServer running;
    Login login = DeviceLogin(*running.Client);
    running.Client->Post(MainPath(login, "set"), httplib::Params{{"data", "kept"}});
    struct Case {
        const char* Name;
        std::string Body;
        std::string ContentType;
    };
    // FF never occurs in UTF-8, C3 needs a continuation byte that "(" is not, C0 AF spells a slash
    // in two bytes, and ED A0 80 is the surrogate U+D800. The repeated field catches a check that
    // looks at the first copy only.
    const Case cases[] = {
        {"escaped byte", "data=%FF%FE", "application/x-www-form-urlencoded"},
        {"raw byte", "data=ab\xc3(", "application/x-www-form-urlencoded"},
        {"overlong slash", "data=%C0%AF", "application/x-www-form-urlencoded"},
        {"surrogate", "data=%ED%A0%80", "application/x-www-form-urlencoded"},
        {"second copy", "data=fine&data=%FF", "application/x-www-form-urlencoded"},
        {"bad field name", "%FF=1&data=fine", "application/x-www-form-urlencoded"},
        {"multipart", "--b\r\nContent-Disposition: form-data; name=\"data\"\r\n\r\n\xff\xfe\r\n--b--\r\n",
         "multipart/form-data; boundary=b"},
    };
    for (const Case& c : cases) {
        auto result = running.Client->Post(MainPath(login, "set"), c.Body, c.ContentType);
        ASSERT_TRUE(result) << c.Name;
        EXPECT_EQ(result->status, 400) << c.Name;
        engine::RawNodePtr reply;
        // The error reply has to be readable JSON itself; a throw is caught here so that the
        // failure names its case.
        ASSERT_NO_THROW(reply = RunningServer::Json(result)) << c.Name;
        EXPECT_EQ(Text(reply, "error"), "not_utf8") << c.Name;
    }
    auto got = running.Client->Post(MainPath(login, "get"), httplib::Params{});
    EXPECT_EQ(Text(RunningServer::Json(got), "data"), "kept");
    // Text beyond ASCII is fine.
    EXPECT_EQ(running.Client->Post(MainPath(login, "set"), "data=%E2%82%AC", "application/x-www-form-urlencoded")->status,
              200);
}

TEST(GameServerBodies, ALargeChunkedBodyGetsTheSame413AsADeclaredOne) {
    RunningServer running;
    Login login = DeviceLogin(*running.Client);
    // 2 MiB and 8 MiB, sent as 32 and 128 chunks of 64 KiB. Chunked requests declare no total, so
    // the server learns the size only while reading.
    for (std::size_t size : {std::size_t{2} << 20, std::size_t{8} << 20}) {
        std::string request = "POST " + MainPath(login, "set") +
                              " HTTP/1.1\r\nHost: 127.0.0.1\r\nTransfer-Encoding: chunked\r\n"
                              "Content-Type: application/x-www-form-urlencoded\r\n\r\n5\r\ndata=\r\n";
        const std::string chunk(64 * 1024, 'A');
        char head[32];
        // Chunk sizes are written in hexadecimal: 65536 becomes "10000".
        std::snprintf(head, sizeof(head), "%zx\r\n", chunk.size());
        for (std::size_t sent = 0; sent < size; sent += chunk.size())
            request += head + chunk + "\r\n";
        request += "0\r\n\r\n";
        // RawExchange reads only after the whole request has gone out; if sending fails it returns
        // an empty string, and both checks below fail.
        std::string reply = RawExchange(running.Server->Port(), request);
        EXPECT_EQ(reply.rfind("HTTP/1.1 413", 0), 0u) << size << ": " << reply.substr(0, 200);
        EXPECT_NE(reply.find("\"too_large\""), std::string::npos) << size;
    }
    EXPECT_EQ(Text(RunningServer::Json(running.Client->Post(MainPath(login, "get"), httplib::Params{})), "data"), "");
}

}  // namespace
}  // namespace server
