/*
 * Drives a real server over loopback HTTP and checks what a game client would see: the
 * configuration and its addresses, ping, content, logins, social bindings, cloud saves, limits,
 * injected faults and log lines. Most tests start their own server from fixture options, log in to
 * get a uid and token, and put that pair in the path of later requests. Replies are read back as
 * JSON nodes. After a refused or broken request, tests often read the save or binding again to
 * show that nothing changed. Faults are set through the options before the start or swapped on the
 * running server.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/base/log.h"
#include "engine/base/source_tree.h"
#include "game/shell/crypto_codecs.h"
#include "server/server_routes.h"
#include "server_test_support.h"

namespace server {
namespace {

using engine::RawNodePtr;
using harness::Fixture;
using harness::FixtureOptions;
using harness::DeviceLogin;
using harness::Login;
using harness::MainPath;
using harness::RawExchange;
using harness::RunningServer;
using harness::Text;

// Returns a list's entries as strings in list order, so comparing the result checks order and
// count as well as content. The key must hold a list, because the list is dereferenced without a
// test.
std::vector<std::string> Texts(const RawNodePtr& node, const std::string& key) {
    std::vector<std::string> texts;
    for (const auto& value : *node->At(key).AsList())
        texts.emplace_back(value.AsString());
    return texts;
}

// Goes from the configuration's "versions" object to the entry named by the app version. Callers
// must know that the entry exists; the fault test checks the keys separately with Contains.
RawNodePtr VersionEntry(const RawNodePtr& config, const std::string& version = "1") {
    return config->At("versions").AsNode()->At(version).AsNode();
}

// Uid and token are path segments here, as in /battle/100001/<token>. A device without an account
// posts to /battle/1/ instead, with the token left empty.
std::string SocialPath(const Login& login) {
    return "/battle/" + login.Uid + "/" + login.Auth;
}

// Posts one social form and returns the parsed reply. The defaults name one fixed social account
// with its matching proof, so two logins that both use them compete for the same binding. Tests of
// a wrong proof or another social account override the last two arguments.
RawNodePtr Social(httplib::Client& client, const Login& login, const std::string& method,
                  const std::string& socialUid = "g-42", const std::string& proof = "proof-of-g-42") {
    return RunningServer::Json(client.Post(
        SocialPath(login),
        httplib::Params{{"social", "google"}, {"social_uid", socialUid}, {"social_auth_key", proof}, {"method", method}}));
}

// --- configuration, patch note, ping, content -------------------------------------------------

TEST(GameServerConfig, PutsItsOwnAddressesAndKeepsTheTemplatesOtherValues) {
    RunningServer running;
    const std::string base = running.Server->BaseUrl();
    // The base address ends in a slash, so the expected values below append their paths without
    // one. The port is read from the running server instead of being assumed.
    EXPECT_EQ(base, "http://127.0.0.1:" + std::to_string(running.Server->Port()) + "/");

    auto result = running.Client->Get(std::string(Routes::Config));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    auto entry = VersionEntry(RunningServer::Json(result));

    EXPECT_EQ(Texts(entry, "battle_url"), std::vector<std::string>{base + "battle/"});
    EXPECT_EQ(Texts(entry, "main_url"), std::vector<std::string>{base + "main/"});
    EXPECT_EQ(Texts(entry, "ping_urls"), std::vector<std::string>{base + "ts"});
    EXPECT_EQ(Texts(entry, "reference_urls"), std::vector<std::string>{base + "content.bin"});
    EXPECT_EQ(Texts(entry, "patch_note_urls"), std::vector<std::string>{base + "static/patch_note.json"});
    EXPECT_EQ(Texts(entry, "platform"), std::vector<std::string>{"android"});
    // 12345678901 does not fit in 32 bits, so this also shows that the value passes through the
    // server as a 64-bit integer.
    EXPECT_EQ(entry->At("data_crc").AsList()->At(0).AsInteger(), 12345678901);
    EXPECT_EQ(entry->At("ads_lang").AsList()->At(0).AsInteger(), 10);
    EXPECT_TRUE(entry->At("show_patch_note").AsBool());
    EXPECT_EQ(Texts(entry, "crc_path"), std::vector<std::string>{"a/b"});
    EXPECT_TRUE(entry->At("maintenance").AsList()->Empty());
}

TEST(GameServerConfig, EveryAddressItServesAnswers) {
    RunningServer running;
    auto entry = VersionEntry(RunningServer::Json(running.Client->Get(std::string(Routes::Config))));
    const std::string base = running.Server->BaseUrl();
    for (const char* key : {"ping_urls", "reference_urls", "patch_note_urls"}) {
        std::string path = Texts(entry, key).at(0).substr(base.size() - 1);
        auto result = running.Client->Get(path);
        ASSERT_TRUE(result) << key;
        EXPECT_EQ(result->status, 200) << key;
        EXPECT_FALSE(result->body.empty()) << key;
    }
    // The game appends its uid to battle_url, so "/battle/" becomes "/battle/1/", the login path
    // of a device without an account. An empty form is enough to be given a uid.
    std::string login = Texts(entry, "battle_url").at(0).substr(base.size() - 1) + "1/";
    EXPECT_NE(Text(RunningServer::Json(running.Client->Post(login, httplib::Params{})), "uid"), "<absent>");
}

TEST(GameServerConfig, ShippedTemplateHoldsEveryKeyTheGameReadsInOrder) {
    GameServerOptions options = FixtureOptions();
    // The shipped files replace the fixtures here, so an edit to content/config.json or
    // content/patch_note.json can break this test.
    options.ConfigPath = (engine::SourceTree() / "content/config.json").string();
    options.PatchNotePath = (engine::SourceTree() / "content/patch_note.json").string();
    RunningServer running(options);

    auto entry = VersionEntry(RunningServer::Json(running.Client->Get(std::string(Routes::Config))));
    std::vector<std::string> keys;
    for (const auto& [key, value] : *entry)
        keys.push_back(key);
    // The vectors are compared element by element, so a key that is added, dropped or moved in the
    // template fails the test.
    EXPECT_EQ(keys, (std::vector<std::string>{"platform", "maintenance", "battle_url", "main_url", "data_crc",
                                              "ping_urls", "ads_lang", "reference_urls", "show_patch_note",
                                              "crc_path", "patch_note_urls"}));
    EXPECT_EQ(Texts(entry, "platform"), std::vector<std::string>{"android"});
    EXPECT_TRUE(entry->At("show_patch_note").IsBool());

    auto note = RunningServer::Json(running.Client->Get(std::string(Routes::PatchNote)));
    EXPECT_NE(Text(note, "English"), "<absent>");
}

TEST(GameServerConfig, MaintenanceAndMinimumVersionFaults) {
    RunningServer running;
    struct Case {
        bool Maintenance;
        int MinVersion;
        bool HasVersionOne;
        std::string ShownVersion;
        bool AndroidInMaintenance;
    };
    // A minimum version above 1 moves the entry to that version. In the last row, version 5 with
    // maintenance on, "versions" has no "1", and the entry under "5" lists "android" in its
    // maintenance.
    const Case cases[] = {
        {false, 1, true, "1", false},
        {true, 1, true, "1", true},
        {false, 2, false, "2", false},
        {true, 5, false, "5", true},
    };
    for (const Case& c : cases) {
        ServerFaults faults;
        faults.Maintenance = c.Maintenance;
        faults.MinAppVersion = c.MinVersion;
        // The faults are swapped while the server runs, so the next configuration request must
        // already show them. Each row sends a whole new set, and nothing carries over from the row
        // before.
        running.Server->SetFaults(faults);
        auto config = RunningServer::Json(running.Client->Get(std::string(Routes::Config)));
        const auto& versions = config->At("versions").AsNode();
        EXPECT_EQ(versions->Contains("1"), c.HasVersionOne) << c.MinVersion;
        auto entry = VersionEntry(config, c.ShownVersion);
        auto maintenance = Texts(entry, "maintenance");
        // The exact count also catches a platform listed twice, which a plain search would miss.
        EXPECT_EQ(std::count(maintenance.begin(), maintenance.end(), "android"), c.AndroidInMaintenance ? 1 : 0);
        // The withdrawn entry keeps the server's addresses, so the game reaches it after an update.
        EXPECT_EQ(Texts(entry, "ping_urls").at(0), running.Server->BaseUrl() + "ts");
    }
}

TEST(GameServerPatchNote, ServesTheLanguageObject) {
    RunningServer running;
    auto note = RunningServer::Json(running.Client->Get(std::string(Routes::PatchNote)));
    EXPECT_EQ(Text(note, "English"), "New zone");
    EXPECT_EQ(Text(note, "Russian"), "\u041d\u043e\u0432\u0430\u044f \u0437\u043e\u043d\u0430");
}

TEST(GameServerPing, AnswersTheServerTimeAsDecimalSeconds) {
    GameServerOptions options = FixtureOptions();
    // A fixed clock makes the body predictable, so it can be compared as a whole string.
    options.Clock = [] { return std::int64_t{1767225600}; };
    RunningServer running(options);
    auto result = running.Client->Get(std::string(Routes::Ping));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->body, "1767225600");

    ServerFaults faults;
    // The fault takes precedence over the injected clock: the clock still gives 1767225600, but
    // the reply is 42.
    faults.FixedTime = 42;
    running.Server->SetFaults(faults);
    EXPECT_EQ(running.Client->Get(std::string(Routes::Ping))->body, "42");
}

TEST(GameServerPing, WallClockByDefault) {
    RunningServer running;
    // Read before the request and cut to whole seconds like the reply, so the server's time can
    // equal it but not fall below it unless the system clock is set back.
    auto before = std::chrono::duration_cast<std::chrono::seconds>(
                      std::chrono::system_clock::now().time_since_epoch()).count();
    auto result = running.Client->Get(std::string(Routes::Ping));
    ASSERT_TRUE(result);
    ASSERT_FALSE(result->body.empty());
    // Checked in addition to the conversion below, because stoll stops at the first non-digit and
    // would take "123abc" as 123.
    EXPECT_EQ(result->body.find_first_not_of("0123456789"), std::string::npos) << result->body;
    EXPECT_GE(std::stoll(result->body), before);
}

TEST(GameServerPing, FailedPingsAreTransportFailuresThenRecover) {
    RunningServer running;
    ServerFaults faults;
    faults.FailPings = 2;
    running.Server->SetFaults(faults);
    // An httplib result converts to false only when no response arrived, so this expects a broken
    // exchange and not an HTTP error status. Each failed ping uses up one of the two, and the
    // third is answered.
    EXPECT_FALSE(running.Client->Get(std::string(Routes::Ping)));
    EXPECT_FALSE(running.Client->Get(std::string(Routes::Ping)));
    auto third = running.Client->Get(std::string(Routes::Ping));
    ASSERT_TRUE(third);
    EXPECT_EQ(third->status, 200);
    // The server counts its own copy of the faults down, so reading them back gives 0 where 2 was
    // set.
    EXPECT_EQ(running.Server->Faults().FailPings, 0);
}

TEST(GameServerContent, BlobDecodesBackToTheDocument) {
    RunningServer running;
    auto result = running.Client->Get(std::string(Routes::Content));
    ASSERT_TRUE(result);
    game::Bytes bytes(result->body.begin(), result->body.end());
    std::string text = game::CryptoCodecs::GetSourceReferences(bytes);

    std::ifstream file(Fixture("content.json"));
    std::string expected((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Both texts are parsed before they are compared, so differences in whitespace between the
    // decoded blob and the fixture do not matter.
    EXPECT_TRUE(engine::DeepEquals(engine::Json::ParseNode(text), engine::Json::ParseNode(expected)));
}

TEST(GameServerContent, ServesAGivenBlobAsItIs) {
    std::string blobPath = harness::TempPath("vorx_server_test_blob.bin");
    game::Bytes blob = game::CryptoCodecs::CryptSourceReferences(R"({"player": {}, "ranks": {"a": {}}})");
    // The stream is a temporary that is destroyed at the end of the statement. The file is
    // therefore flushed and closed before the server opens it.
    std::ofstream(blobPath, std::ios::binary).write(reinterpret_cast<const char*>(blob.data()),
                                                     static_cast<std::streamsize>(blob.size()));
    GameServerOptions options = FixtureOptions();
    // The fixture names a content document, and the server refuses to start when both a document
    // and a blob are given, so the path has to be cleared first.
    options.ContentPath.clear();
    options.BlobPath = blobPath;
    RunningServer running(options);
    auto result = running.Client->Get(std::string(Routes::Content));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->body, std::string(blob.begin(), blob.end()));
    std::filesystem::remove(blobPath);
}

// --- start-up errors ----------------------------------------------------------------------------

TEST(GameServerStart, RefusesBadFilesWithTheirReason) {
    std::string notABlob = harness::TempPath("vorx_server_test_not_a_blob.bin");
    std::ofstream(notABlob) << "plain text";
    struct Case {
        const char* Name;
        std::function<void(GameServerOptions&)> Change;
        std::string Expected;
    };
    // Each row pairs one change to the fixture options with a piece of text the error must
    // contain. "either" is expected twice, as content and blob exclude each other but one of them
    // is required.
    const Case cases[] = {
        {"missing content", [](auto& o) { o.ContentPath = Fixture("absent.json"); }, "absent.json"},
        {"content and blob", [&](auto& o) { o.BlobPath = notABlob; }, "either"},
        {"no content", [](auto& o) { o.ContentPath.clear(); }, "either"},
        {"content not an object", [](auto& o) { o.ContentPath = Fixture("not_an_object.json"); }, "not a JSON object"},
        {"blob that does not decode", [&](auto& o) { o.ContentPath.clear(); o.BlobPath = notABlob; }, "does not decode"},
        {"no config", [](auto& o) { o.ConfigPath.clear(); }, "configuration"},
        {"config without versions", [](auto& o) { o.ConfigPath = Fixture("content.json"); }, "\"versions\""},
        {"patch note with a number", [](auto& o) { o.PatchNotePath = Fixture("bad_patch_note.json"); }, "\"English\""},
        {"database in a missing folder", [](auto& o) { o.DatabasePath = "/nonexistent-folder/x/db.sqlite3"; }, "database"},
        {"port out of range", [](auto& o) { o.Port = 70000; }, "port"},
    };
    for (const Case& c : cases) {
        // Every row starts from fresh fixture options, so its own change is the only cause of the
        // refusal.
        GameServerOptions options = FixtureOptions();
        c.Change(options);
        GameServer gameServer(options);
        // Start has to throw std::runtime_error. Any other exception type leaves the test body and
        // fails the test, and a Start that returns is reported with the row's name.
        try {
            gameServer.Start();
            ADD_FAILURE() << c.Name << ": started";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.Expected), std::string::npos) << c.Name << ": " << error.what();
        }
        EXPECT_FALSE(gameServer.IsRunning()) << c.Name;
    }
    std::filesystem::remove(notABlob);
}

TEST(GameServerStart, BusyPortIsAnErrorAndStopIsIdempotent) {
    RunningServer first;
    GameServerOptions options = FixtureOptions();
    // The first server still listens on this port, so the second cannot take it and must report
    // that by throwing.
    options.Port = first.Server->Port();
    GameServer second(options);
    EXPECT_THROW(second.Start(), std::runtime_error);

    first.Server->Stop();
    // The second call finds the server already stopped and must return normally.
    first.Server->Stop();
    EXPECT_FALSE(first.Server->IsRunning());
    EXPECT_FALSE(first.Client->Get(std::string(Routes::Ping)));
}

// --- device login and social binding ------------------------------------------------------------

TEST(GameServerLogin, GivesANewAccountWithALongRandomToken) {
    RunningServer running;
    Login first = DeviceLogin(*running.Client);
    Login second = DeviceLogin(*running.Client);
    for (const Login& login : {first, second}) {
        EXPECT_FALSE(login.Uid.empty());
        // Devices without an account log in through /battle/1/, so 1 must not come back as the uid
        // of a new account.
        EXPECT_NE(login.Uid, "1");
        // Tokens are lower-case hexadecimal, as the next check shows, so 32 characters carry 128
        // bits.
        EXPECT_GE(login.Auth.size(), 32u);
        EXPECT_EQ(login.Auth.find_first_not_of("0123456789abcdef"), std::string::npos) << login.Auth;
    }
    EXPECT_NE(first.Uid, second.Uid);
    EXPECT_NE(first.Auth, second.Auth);
}

TEST(GameServerLogin, ConcurrentLoginsGetDistinctAccounts) {
    GameServerOptions options = FixtureOptions();
    // All 80 logins come from 127.0.0.1. With 0 here they must all succeed, so no limit per
    // address gets in the way.
    options.AccountsPerAddress = 0;
    RunningServer running(options);
    constexpr int Threads = 8;
    constexpr int PerThread = 10;
    std::mutex mutex;
    std::set<std::string> uids;
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        threads.emplace_back([&] {
            // Each thread has its own client, so the requests reach the server over separate
            // connections and can overlap.
            httplib::Client client("127.0.0.1", running.Server->Port());
            for (int i = 0; i < PerThread; ++i) {
                // An exception that escaped a thread's function would end the whole test program,
                // so it is turned into a test failure here.
                try {
                    Login login = DeviceLogin(client);
                    std::lock_guard lock(mutex);
                    uids.insert(login.Uid);
                } catch (const std::exception& error) {
                    ADD_FAILURE() << error.what();
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // The set drops duplicates and failed logins add nothing, so a size of 80 means that every
    // login succeeded with a uid of its own.
    EXPECT_EQ(uids.size(), static_cast<std::size_t>(Threads * PerThread));
}

TEST(GameServerLogin, APostWithoutABodyIsAnEmptyForm) {
    RunningServer running;
    // The request is written by hand because it must carry neither a Content-Length nor a
    // Content-Type. The server has to read it as a form without fields and still create an
    // account.
    std::string reply = RawExchange(running.Server->Port(),
                                    "POST /battle/1/ HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    EXPECT_NE(reply.find("HTTP/1.1 200"), std::string::npos) << reply;
    EXPECT_NE(reply.find("\"auth\":\""), std::string::npos) << reply;
}

TEST(GameServerSocial, GetNotFoundThenBindThenGetGivesOwnPair) {
    RunningServer running;
    Login login = DeviceLogin(*running.Client);

    EXPECT_EQ(Text(Social(*running.Client, login, "get"), "error"), "notfound");
    // A successful bind answers with an empty object, so the absence of an "error" key is the sign
    // of success.
    EXPECT_TRUE(Social(*running.Client, login, "bind")->Empty());
    auto bound = Social(*running.Client, login, "get");
    EXPECT_EQ(Text(bound, "error"), "<absent>");
    EXPECT_EQ(Text(bound, "uid"), login.Uid);
    // An account that asks for its own binding gets back the token it sent. A different account
    // asking with the right proof gets a token as well, as the next test shows.
    EXPECT_EQ(Text(bound, "auth"), login.Auth);
}

TEST(GameServerSocial, AnotherDeviceWithTheProofRestoresTheAccount) {
    RunningServer running;
    Login first = DeviceLogin(*running.Client);
    Social(*running.Client, first, "bind");
    ASSERT_EQ(running.Client->Post(MainPath(first, "set"), httplib::Params{{"data", "progress"}})->status, 200);

    Login second = DeviceLogin(*running.Client);
    auto restored = Social(*running.Client, second, "get");
    ASSERT_EQ(Text(restored, "uid"), first.Uid);
    // The restored login joins the first account's uid with the token from the reply. That token
    // is not compared with the first device's; it only has to be long enough and open the same
    // save.
    Login restoredLogin{first.Uid, Text(restored, "auth")};
    EXPECT_GE(restoredLogin.Auth.size(), 32u);
    auto copy = RunningServer::Json(running.Client->Post(MainPath(restoredLogin, "get"), httplib::Params{}));
    EXPECT_EQ(Text(copy, "data"), "progress");
    // The first device keeps its own token.
    EXPECT_EQ(Text(RunningServer::Json(running.Client->Post(MainPath(first, "get"), httplib::Params{})), "result"),
              "ok");
}

TEST(GameServerSocial, WrongProofOrTakenAccountHandsOutNothing) {
    RunningServer running;
    Login owner = DeviceLogin(*running.Client);
    Social(*running.Client, owner, "bind");
    Login other = DeviceLogin(*running.Client);

    // The social account is bound, but the proof does not match. The reply must carry neither uid
    // nor token, since either would tell the caller something about the owner.
    auto wrongProof = Social(*running.Client, other, "get", "g-42", "guessed");
    EXPECT_EQ(Text(wrongProof, "error"), "forbidden");
    EXPECT_FALSE(wrongProof->Contains("uid"));
    EXPECT_FALSE(wrongProof->Contains("auth"));

    // Here the proof is the right one, so these refusals rest on ownership: another account may
    // neither take over the binding nor remove it. The last call names the free account g-43 and
    // fails only because its proof is empty.
    EXPECT_EQ(Text(Social(*running.Client, other, "bind"), "error"), "already_bound");
    EXPECT_EQ(Text(Social(*running.Client, other, "unbind"), "error"), "forbidden");
    EXPECT_EQ(Text(Social(*running.Client, other, "bind", "g-43", ""), "error"), "proof_required");
    // The binding is still the owner's.
    EXPECT_EQ(Text(Social(*running.Client, owner, "get"), "uid"), owner.Uid);
}

TEST(GameServerSocial, UnbindReleasesTheSocialAccount) {
    RunningServer running;
    Login login = DeviceLogin(*running.Client);
    Social(*running.Client, login, "bind");
    EXPECT_TRUE(Social(*running.Client, login, "unbind")->Empty());
    // Once released, the social account gives the same answer as one that was never bound.
    EXPECT_EQ(Text(Social(*running.Client, login, "get"), "error"), "notfound");
    // Unbinding what is not bound is no failure.
    EXPECT_TRUE(Social(*running.Client, login, "unbind")->Empty());

    // Released, it can go to another account, which the former owner then finds it bound to.
    Login other = DeviceLogin(*running.Client);
    EXPECT_TRUE(Social(*running.Client, other, "bind")->Empty());
    EXPECT_EQ(Text(Social(*running.Client, login, "get"), "uid"), other.Uid);
}

// --- cloud save ------------------------------------------------------------------------------------

TEST(GameServerSave, SetThenGetGivesTheDataBack) {
    RunningServer running;
    Login login = DeviceLogin(*running.Client);

    // An account that has not saved yet gets "ok" with empty data, not an error.
    auto empty = RunningServer::Json(running.Client->Post(MainPath(login, "get"), httplib::Params{}));
    EXPECT_EQ(Text(empty, "result"), "ok");
    EXPECT_EQ(Text(empty, "data"), "");

    // The text holds +, / and =, which have a meaning in a url-encoded form. An unescaped + would
    // come back as a space, so an exact match shows that encoding and decoding fit together.
    const std::string base64 = "eyJwbGF5ZXIiOnt9fQ+/a==";
    auto set = RunningServer::Json(running.Client->Post(MainPath(login, "set"), httplib::Params{{"data", base64}}));
    EXPECT_EQ(Text(set, "result"), "ok");
    auto got = RunningServer::Json(running.Client->Post(MainPath(login, "get"), httplib::Params{}));
    EXPECT_EQ(Text(got, "result"), "ok");
    EXPECT_EQ(Text(got, "data"), base64);

    // A newer copy replaces the older; a multipart form is read as well.
    running.Client->Post(MainPath(login, "set"), httplib::MultipartFormDataItems{{"data", "second", "", ""}});
    EXPECT_EQ(Text(RunningServer::Json(running.Client->Post(MainPath(login, "get"), httplib::Params{})), "data"),
              "second");
}

TEST(GameServerSave, CopiesAreKeptPerAccountAndSurviveARestart) {
    std::string dbPath = harness::TempPath("vorx_server_test.sqlite3");
    // A file left by an interrupted run would bring old accounts into this one.
    std::filesystem::remove(dbPath);
    GameServerOptions options = FixtureOptions();
    options.DatabasePath = dbPath;
    Login first, second;
    {
        // The inner scope destroys the first server before a second one opens the same database,
        // so what is read later must come from the file.
        RunningServer running(options);
        first = DeviceLogin(*running.Client);
        second = DeviceLogin(*running.Client);
        // The two copies differ, so a save stored under the wrong uid would show up. Their
        // apostrophes also have to pass through the database unchanged.
        running.Client->Post(MainPath(first, "set"), httplib::Params{{"data", "first's"}});
        running.Client->Post(MainPath(second, "set"), httplib::Params{{"data", "second's"}});
    }
    RunningServer restarted(options);
    EXPECT_EQ(Text(RunningServer::Json(restarted.Client->Post(MainPath(first, "get"), httplib::Params{})), "data"),
              "first's");
    EXPECT_EQ(Text(RunningServer::Json(restarted.Client->Post(MainPath(second, "get"), httplib::Params{})), "data"),
              "second's");
    // Uids must not start over after a restart, or a new device would be given an existing
    // account.
    EXPECT_NE(DeviceLogin(*restarted.Client).Uid, second.Uid);
    // The server is stopped first, so the database is no longer being served when its file is
    // deleted.
    restarted.Server->Stop();
    std::filesystem::remove(dbPath);
}

TEST(GameServerSave, SaveWithoutDataIsRefused) {
    RunningServer running;
    Login login = DeviceLogin(*running.Client);
    running.Client->Post(MainPath(login, "set"), httplib::Params{{"data", "kept"}});
    // The form has a field, but none named "data". The request must fail with 400 and leave the
    // earlier copy in place instead of storing an empty one.
    auto result = running.Client->Post(MainPath(login, "set"), httplib::Params{{"other", "x"}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 400);
    EXPECT_EQ(Text(RunningServer::Json(result), "result"), "error");
    EXPECT_EQ(Text(RunningServer::Json(running.Client->Post(MainPath(login, "get"), httplib::Params{})), "data"),
              "kept");
}

// --- the account check, the size cap and malformed requests ------------------------------------

TEST(GameServerAuth, WrongCredentialsAreRefusedAndChangeNothing) {
    RunningServer running;
    Login login = DeviceLogin(*running.Client);
    Login other = DeviceLogin(*running.Client);
    std::string flipped = login.Auth;
    // Swaps one hexadecimal digit for another, so the token keeps its length and alphabet and only
    // its value is wrong.
    flipped[0] = flipped[0] == 'a' ? 'b' : 'a';
    // The rows cover a token with one digit changed, another account's valid token, a cut and a
    // lengthened token, and an unknown uid. The rows with "0" or "-" before the uid carry the
    // right token, so they fail only if a uid has a single accepted spelling.
    const Login wrongs[] = {
        {login.Uid, flipped},
        {login.Uid, other.Auth},
        {login.Uid, login.Auth.substr(0, 31)},
        {login.Uid, login.Auth + "0"},
        {"999999999", login.Auth},
        {"0" + login.Uid, login.Auth},
        {"-" + login.Uid, login.Auth},
        {login.Uid, "%00"},
    };
    for (const Login& wrong : wrongs) {
        auto set = running.Client->Post(MainPath(wrong, "set"), httplib::Params{{"data", "stolen"}});
        ASSERT_TRUE(set);
        EXPECT_EQ(set->status, 403);
        EXPECT_EQ(Text(RunningServer::Json(set), "result"), "error");
        EXPECT_EQ(Text(RunningServer::Json(set), "error"), "unauthorized");

        auto get = RunningServer::Json(running.Client->Post(MainPath(wrong, "get"), httplib::Params{}));
        EXPECT_EQ(Text(get, "result"), "error");
        EXPECT_FALSE(get->Contains("data"));

        auto bind = Social(*running.Client, wrong, "bind");
        EXPECT_EQ(Text(bind, "error"), "unauthorized");
    }
    // Reading with the true credentials shows that no refused request left a trace: the save is
    // still empty and the social account still unbound.
    auto got = RunningServer::Json(running.Client->Post(MainPath(login, "get"), httplib::Params{}));
    EXPECT_EQ(Text(got, "data"), "");
    EXPECT_EQ(Text(Social(*running.Client, login, "get"), "error"), "notfound");
}

TEST(GameServerLimits, BodiesAboveTheCapAreRefused) {
    RunningServer running;
    Login login = DeviceLogin(*running.Client);
    running.Client->Post(MainPath(login, "set"), httplib::Params{{"data", "small"}});

    // One byte more than 1 MiB before the field name is counted. With "data=" in front, the body
    // is 1048582 bytes long.
    std::string big(1024 * 1024 + 1, 'A');
    auto urlEncoded = running.Client->Post(MainPath(login, "set"), httplib::Params{{"data", big}});
    ASSERT_TRUE(urlEncoded);
    EXPECT_EQ(urlEncoded->status, 413);
    EXPECT_EQ(Text(RunningServer::Json(urlEncoded), "result"), "error");

    // This body is sent in chunks without a Content-Length, so the server cannot refuse it from
    // the headers and has to count the bytes as they arrive.
    httplib::Client chunked("127.0.0.1", running.Server->Port());
    auto streamed = chunked.Post(
        MainPath(login, "set"),
        [&](std::size_t, httplib::DataSink& sink) {
            sink.write("data=", 5);
            sink.write(big.data(), big.size());
            sink.done();
            return true;
        },
        "application/x-www-form-urlencoded");
    ASSERT_TRUE(streamed);
    EXPECT_EQ(streamed->status, 413);

    // Just under the cap is kept whole.
    std::string fits(1024 * 1024 - 64, 'B');
    EXPECT_EQ(running.Client->Post(MainPath(login, "set"), httplib::Params{{"data", fits}})->status, 200);
    EXPECT_EQ(Text(RunningServer::Json(running.Client->Post(MainPath(login, "get"), httplib::Params{})), "data"),
              fits);
}

TEST(GameServerLimits, MalformedRequestsGetAJsonErrorAndTheServerLivesOn) {
    RunningServer running;
    Login login = DeviceLogin(*running.Client);
    struct Case {
        const char* Name;
        std::function<httplib::Result(httplib::Client&)> Send;
        std::string ErrorKey;
    };
    const std::string social = SocialPath(login);
    // ErrorKey depends on the route: requests under the save paths answer with "result", the
    // others with "error". The binary body is built with an explicit length of 10, because its
    // first byte is zero and would otherwise end the string at once.
    const Case cases[] = {
        {"no method", [&](auto& c) { return c.Post(social, httplib::Params{{"social", "google"}, {"social_uid", "x"}}); }, "error"},
        {"unknown method", [&](auto& c) { return c.Post(social, httplib::Params{{"social", "google"}, {"social_uid", "x"}, {"method", "steal"}}); }, "error"},
        {"no social", [&](auto& c) { return c.Post(social, httplib::Params{{"method", "get"}}); }, "error"},
        {"json body", [&](auto& c) { return c.Post(social, R"({"method":"get"})", "application/json"); }, "error"},
        {"binary body", [&](auto& c) { return c.Post(social, std::string("\x00\xff%zz&&==\x01", 10), "application/x-www-form-urlencoded"); }, "error"},
        {"broken multipart", [&](auto& c) { return c.Post(social, "--x\r\nnonsense", "multipart/form-data; boundary=x"); }, "error"},
        {"unknown path", [](auto& c) { return c.Get("/nothing/here"); }, "error"},
        {"get on a post route", [&](auto& c) { return c.Get(MainPath(login, "get")); }, "result"},
        {"too deep a path", [&](auto& c) { return c.Post(MainPath(login, "set") + "/more", httplib::Params{}); }, "result"},
        {"post to config", [](auto& c) { return c.Post(std::string(Routes::Config), httplib::Params{}); }, "error"},
    };
    for (const Case& c : cases) {
        auto result = c.Send(*running.Client);
        ASSERT_TRUE(result) << c.Name;
        EXPECT_GE(result->status, 400) << c.Name;
        RawNodePtr reply;
        // Parsing must succeed for every row, so even an unknown path or a wrong HTTP method has
        // to be answered with JSON and not a plain error page.
        ASSERT_NO_THROW(reply = RunningServer::Json(result)) << c.Name << ": " << result->body;
        EXPECT_TRUE(reply->Contains(c.ErrorKey)) << c.Name << ": " << result->body;
    }
    // The same server must still answer after all these requests, and none of them may have
    // created a binding.
    EXPECT_EQ(running.Client->Get(std::string(Routes::Ping))->status, 200);
    EXPECT_EQ(Text(Social(*running.Client, login, "get"), "error"), "notfound");
}

TEST(GameServerLimits, SqlLookingInputIsPlainText) {
    RunningServer running;
    Login login = DeviceLogin(*running.Client);
    // The quotes, semicolons and comment marks would change an SQL statement if they were pasted
    // into it. The text is used as social uid, as proof and as saved data, and must come back
    // unchanged.
    const std::string nasty = "x'); DROP TABLE accounts; DELETE FROM saves; --\"";
    EXPECT_TRUE(Social(*running.Client, login, "bind", nasty, nasty)->Empty());
    EXPECT_EQ(Text(Social(*running.Client, login, "get", nasty, nasty), "uid"), login.Uid);
    EXPECT_EQ(Text(Social(*running.Client, login, "get", "x", nasty), "error"), "notfound");
    running.Client->Post(MainPath(login, "set"), httplib::Params{{"data", nasty}});

    // Here the SQL is in the uid and token of the path. A condition that is true for every row
    // must not log anyone in, so each attempt gets the ordinary refusal.
    for (std::string uid : {"1 OR 1=1", "100001' --", "100001;DROP TABLE tokens"}) {
        auto result = running.Client->Post(MainPath({uid, "' OR '1'='1"}, "get"), httplib::Params{});
        ASSERT_TRUE(result) << uid;
        EXPECT_EQ(Text(RunningServer::Json(result), "error"), "unauthorized") << uid;
    }
    EXPECT_EQ(Text(RunningServer::Json(running.Client->Post(MainPath(login, "get"), httplib::Params{})), "data"),
              nasty);
    // A new login still succeeds, so the account table is there and takes new rows.
    EXPECT_NE(DeviceLogin(*running.Client).Uid, login.Uid);
}

// --- faults and logging ------------------------------------------------------------------------------

TEST(GameServerFaults, GarbageAndEmptyRepliesChangeNoAccount) {
    RunningServer running;
    Login login = DeviceLogin(*running.Client);
    running.Client->Post(MainPath(login, "set"), httplib::Params{{"data", "before"}});

    for (bool garbage : {true, false}) {
        ServerFaults faults;
        // All eight routes are affected at once. The conditional below picks which of the two sets
        // receives them, and the faults are new in each pass, so garbage and empty replies are
        // never mixed.
        std::set<ServerRoute> all = {ServerRoute::Config, ServerRoute::PatchNote, ServerRoute::Ping,
                                     ServerRoute::Content, ServerRoute::Login, ServerRoute::Social,
                                     ServerRoute::Set, ServerRoute::Get};
        (garbage ? faults.GarbageRoutes : faults.EmptyRoutes) = all;
        running.Server->SetFaults(faults);

        std::vector<httplib::Result> results;
        for (const auto& path : {std::string(Routes::Config), std::string(Routes::PatchNote), std::string(Routes::Ping),
                                 std::string(Routes::Content)})
            results.push_back(running.Client->Get(path));
        results.push_back(running.Client->Post("/battle/1/", httplib::Params{}));
        // This bind and the save after it would change the account if they were carried out before
        // the reply was spoiled. The checks after the loop show that they were not.
        results.push_back(running.Client->Post(
            SocialPath(login), httplib::Params{{"method", "bind"}, {"social", "google"}, {"social_uid", "g"},
                                               {"social_auth_key", "k"}}));
        results.push_back(running.Client->Post(MainPath(login, "set"), httplib::Params{{"data", "during"}}));
        results.push_back(running.Client->Post(MainPath(login, "get"), httplib::Params{}));
        for (auto& result : results) {
            // Unlike a failed ping, these faults still deliver an HTTP response, and only its body
            // is garbage or empty.
            ASSERT_TRUE(result);
            if (garbage)
                EXPECT_THROW(engine::Json::Parse(result->body), std::exception) << result->body;
            else
                EXPECT_EQ(result->body, "");
        }
    }
    // A default set of faults returns the server to normal, so the stored state can be read. The
    // save still holds "before", not "during".
    running.Server->SetFaults({});
    EXPECT_EQ(Text(RunningServer::Json(running.Client->Post(MainPath(login, "get"), httplib::Params{})), "data"),
              "before");
    EXPECT_EQ(Text(Social(*running.Client, login, "get", "g", "k"), "error"), "notfound");
}

TEST(GameServerFaults, DelayIsWaitedBeforeEveryReply) {
    // Both are declared before the server and so outlive it, which matters because the Sleep
    // callback refers to them.
    std::mutex mutex;
    std::vector<std::chrono::milliseconds> waits;
    GameServerOptions options = FixtureOptions();
    options.Faults.Delay = std::chrono::milliseconds(1500);
    // The wait is recorded and not carried out, so the test does not take the three seconds that
    // two delays would add up to.
    options.Sleep = [&](std::chrono::milliseconds wait) {
        std::lock_guard lock(mutex);
        waits.push_back(wait);
    };
    RunningServer running(options);
    running.Client->Get(std::string(Routes::Ping));
    DeviceLogin(*running.Client);
    // The callback is run by the server and guards the list with this mutex, so the test takes it
    // before reading.
    std::lock_guard lock(mutex);
    // One ping and one login make two requests, so exactly two waits of 1500 ms are expected.
    EXPECT_EQ(waits, (std::vector<std::chrono::milliseconds>(2, std::chrono::milliseconds(1500))));
}

TEST(GameServerLogging, RequestLinesNeverCarryAToken) {
    // Created before the server so that its lines are captured from the start. It is read only
    // after the inner scope has destroyed the server.
    harness::ServerLog log;
    Login login;
    {
        GameServerOptions options = FixtureOptions();
        options.LogRequests = true;
        RunningServer running(options);
        login = DeviceLogin(*running.Client);
        Social(*running.Client, login, "bind");
        running.Client->Post(MainPath(login, "set"), httplib::Params{{"data", "x"}});
        // This path and the next match no route but still contain the token, so logging an unknown
        // path as it came would reveal it.
        running.Client->Post(MainPath(login, "get") + "/extra", httplib::Params{});
        running.Client->Post("/battle/" + login.Uid + "/" + login.Auth + "/x/y", httplib::Params{});
    }
    const auto lines = log.Lines();
    // Five requests are sent above. Without this check an empty log would pass the loop unnoticed.
    ASSERT_GE(lines.size(), 5u);
    bool sawSet = false;
    for (const auto& line : lines) {
        EXPECT_EQ(line.find(login.Auth), std::string::npos) << line;
        EXPECT_EQ(line.find("proof-of-g-42"), std::string::npos) << line;
        // The uid may be logged, and a line for the save must show it. This proves that the
        // searched lines do describe the requests.
        sawSet = sawSet || line.find(" set uid=" + login.Uid + " ") != std::string::npos;
    }
    EXPECT_TRUE(sawSet);
}

}  // namespace
}  // namespace server
