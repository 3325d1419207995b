/*
 * Runs the HTTP server that hands out configuration, patch note and content, creates accounts, and
 * keeps social bindings and cloud saves. Start loads and checks the files, registers the routes,
 * binds the port and then runs httplib's accept loop on its own thread until Stop joins it. Each
 * request runs on a GrowingThreadPool worker: a POST goes through ReadForm first, then ApplyFaults
 * may answer in place of the real handler. What LoadFiles and Start prepare is fixed before that
 * thread begins, so handlers read it without a lock; faults and the account limit change later and
 * have their own mutexes.
 */
#include "server/game_server.h"

#include <httplib.h>
#include <sys/socket.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/utf8.h"
#include "engine/json/json.h"
#include "game/shell/crypto_codecs.h"
#include "server/account_store.h"
#include "server/form_fields.h"
#include "server/remote_config.h"
#include "server/request_log.h"

namespace server {
namespace {

constexpr const char* JsonType = "application/json";
// Neither JSON, nor a number, nor a content blob.
constexpr std::string_view GarbageBody = "<html>\x01\xff garbage {[";

std::string ReadFile(const std::string& path, const std::string& what) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read the " + what + " " + path);
    std::ostringstream text;
    // For an empty file this sets the fail bit on text, not on file, so the result is an empty
    // string and not an error.
    text << file.rdbuf();
    if (file.bad())
        throw std::runtime_error("cannot read the " + what + " " + path);
    return text.str();
}

engine::RawNodePtr ParseObject(const std::string& text, const std::string& what) {
    try {
        return engine::Json::ParseNode(text);
    } catch (const std::exception& error) {
        // Parser errors of different types leave here as one runtime_error that names the input,
        // so a failed Start tells which file is at fault.
        throw std::runtime_error("the " + what + " is not a JSON object: " + error.what());
    }
}

std::string JsonReply(std::initializer_list<engine::RawNode::Entry> entries) {
    return engine::Json::Write(engine::RawNode::Make(entries));
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr stops at the end of the text, so a text shorter than the prefix compares unequal
    // instead of throwing.
    return text.substr(0, prefix.size()) == prefix;
}

// Picks the shape of an error reply: paths under Main get a "result" of "error" beside the "error"
// name, the others only the name.
bool IsMainPath(std::string_view path) {
    return StartsWith(path, Routes::Main);
}

// Names for replies that have no more specific text. 409 and 500 are not listed, as the code that
// sets them writes its own body.
std::string ErrorName(int status) {
    switch (status) {
        case 400: return "bad_request";
        case 403: return "unauthorized";
        case 404: return "not_found";
        case 405: return "method_not_allowed";
        case 413: return "too_large";
        case 429: return "too_many_requests";
        case 507: return "storage_full";
        default: return "error";
    }
}

// Past the cap a chunked body is still read, up to this many times the cap, so that the client
// gets its 413 instead of a reset connection.
constexpr std::size_t DrainFactor = 16;

void MakePrivateFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error)
        throw std::runtime_error("cannot create the data folder " + folder + ": " + error.message());
    // An existing folder is no error for create_directories, so its mode is replaced here as well:
    // full access for the owner, none for group and others.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
    if (error)
        throw std::runtime_error("cannot make the data folder " + folder + " private: " + error.message());
}

// Workers for the connections, started as connections need them, up to a limit, and kept for
// later ones: an idle server holds a few threads, a busy one up to the limit. A connection that
// finds every worker busy waits for one.
class GrowingThreadPool final : public httplib::TaskQueue {
public:
    // A limit of 0 is raised to 1, since without a worker queued connections would wait forever.
    explicit GrowingThreadPool(std::size_t limit) : _limit(std::max<std::size_t>(limit, 1)) {}
    ~GrowingThreadPool() override { shutdown(); }

    void enqueue(std::function<void()> job) override {
        std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
        // A notified worker still counts as idle until it wakes, so idle workers are compared with
        // queued jobs, not with zero. With one idle worker, a first job starts no thread; a second
        // job queued before that worker wakes gives 1 < 2 and starts one.
        if (_idle < _jobs.size() && _threads.size() < _limit)
            _threads.emplace_back([this] { Work(); });
        _wake.notify_one();
    }

    void shutdown() override {
        {
            std::lock_guard lock(_mutex);
            // The destructor calls this again after an explicit shutdown; the threads must not be
            // joined twice.
            if (_stopping) return;
            _stopping = true;
        }
        _wake.notify_all();
        // Joined without the lock, because each worker needs the mutex to leave its wait and to
        // empty the queue.
        for (auto& thread : _threads) thread.join();
    }

private:
    // The mutex is held at the top of every round and given up only inside the wait and while a
    // job runs, so _idle and _jobs are always changed under it.
    void Work() {
        std::unique_lock lock(_mutex);
        for (;;) {
            ++_idle;
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            --_idle;
            // Jobs queued before the stop still run, as httplib's own pool does.
            if (_jobs.empty()) return;
            auto job = std::move(_jobs.front());
            _jobs.pop_front();
            // Released for the job, so that other workers can take jobs and enqueue does not block
            // behind a slow connection.
            lock.unlock();
            job();
            lock.lock();
        }
    }

    const std::size_t _limit;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    std::vector<std::thread> _threads;
    // Workers inside the wait in Work, guarded by _mutex; enqueue decides by it whether to start a
    // thread.
    std::size_t _idle = 0;
    bool _stopping = false;
};

// New accounts per client address within a sliding window.
class AccountRateLimit {
public:
    AccountRateLimit(int limit, std::int64_t windowSeconds) : _limit(limit), _window(windowSeconds) {}

    // Counts the account when it is allowed.
    bool TryCreate(const std::string& address, std::int64_t now) {
        // A limit of zero or less switches the check off, and nothing is recorded.
        if (_limit <= 0)
            return true;
        std::lock_guard lock(_mutex);
        // Addresses whose window is over are forgotten, so the table stays small.
        for (auto it = _created.begin(); it != _created.end();) {
            Prune(it->second, now);
            it = it->second.empty() ? _created.erase(it) : std::next(it);
        }
        // The limit is at least 1 here, so an entry newly made by this lookup always gets a time
        // below and no empty one stays behind.
        auto& times = _created[address];
        // A refused attempt is not recorded, so repeated tries do not prolong the wait.
        if (static_cast<int>(times.size()) >= _limit)
            return false;
        times.push_back(now);
        return true;
    }

private:
    void Prune(std::deque<std::int64_t>& times, std::int64_t now) const {
        // With a window of 3600, an account made at 1000 stops counting at 4600. A first entry
        // later than now, left when the clock was set back, is dropped too; otherwise it could
        // block the address until the clock caught up.
        while (!times.empty() && (times.front() + _window <= now || times.front() > now))
            times.pop_front();
    }

    int _limit;
    std::int64_t _window;
    std::mutex _mutex;
    // Creation times by client address, in the order in which they were accepted.
    std::map<std::string, std::deque<std::int64_t>> _created;
};

}  // namespace

struct GameServer::Impl {
    explicit Impl(GameServerOptions options)
        : Options(std::move(options)),
          CurrentFaults(Options.Faults),
          NewAccounts(Options.AccountsPerAddress, Options.AccountWindow.count()) {}

    // Must stay declared before CurrentFaults and NewAccounts: members are initialised in
    // declaration order, and both read from it.
    GameServerOptions Options;
    httplib::Server Http;
    std::thread Thread;
    bool Started = false;
    // Set by the server thread when the accept loop returns, so that Start does not wait forever
    // for a loop that failed at once.
    std::atomic<bool> ListenFinished{false};
    std::unique_ptr<AccountStore> Store;
    std::unique_ptr<RemoteConfig> Config;
    std::string PatchNote;
    // The packed content exactly as it is sent to clients.
    std::string Blob;
    int BoundPort = -1;
    // Public address of the server, ending in '/'; Config->Build receives it for each
    // configuration reply.
    std::string Base;
    mutable std::mutex FaultsMutex;
    ServerFaults CurrentFaults;
    AccountRateLimit NewAccounts;
    // The socket being bound, seen while httplib sets it up.
    socket_t ListenSocket = INVALID_SOCKET;

    void LoadFiles();
    void SetUpRoutes();

    // Returns a copy, so a handler works on one consistent set of faults and does not hold the
    // lock while it sleeps or replies.
    ServerFaults FaultsNow() const {
        std::lock_guard lock(FaultsMutex);
        return CurrentFaults;
    }
    // Test and decrement share one lock, so two pings at the same moment cannot use up the same
    // failure. With FailPings at 2, two pings fail and the third is answered.
    bool TakeFailedPing() {
        std::lock_guard lock(FaultsMutex);
        if (CurrentFaults.FailPings <= 0)
            return false;
        --CurrentFaults.FailPings;
        return true;
    }
    // Seconds for both the ping reply and the account limit. A fixed time from the faults wins
    // over Options.Clock, and the system clock is used when neither is set.
    std::int64_t Now() const {
        if (auto fixed = FaultsNow().FixedTime)
            return *fixed;
        if (Options.Clock)
            return Options.Clock();
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    }

    // Delay, then the garbage or empty reply when the route is marked; true when the reply is done.
    bool ApplyFaults(ServerRoute route, httplib::Response& res) const;
    // The posted form, read up to the size cap; on failure the error reply is set and nothing is returned.
    std::optional<FormFields> ReadForm(const httplib::Request& req, httplib::Response& res,
                                       const httplib::ContentReader& reader) const;

    void Get(ServerRoute route, std::string_view path, std::function<void(httplib::Response&)> handler);
    void Post(ServerRoute route, const std::string& pattern,
              std::function<void(const httplib::Request&, httplib::Response&, const FormFields&)> handler);

    void Login(const httplib::Request& req, httplib::Response& res);
    void Social(const httplib::Request& req, httplib::Response& res, const FormFields& fields);
    void SaveSet(const httplib::Request& req, httplib::Response& res, const FormFields& fields);
    void SaveGet(const httplib::Request& req, httplib::Response& res);
};

void GameServer::Impl::LoadFiles() {
    // The two tests are equal when both paths are given or both are missing; exactly one must be
    // set.
    if (Options.ContentPath.empty() == Options.BlobPath.empty())
        throw std::runtime_error("give either a content document or a content blob");
    if (Options.ConfigPath.empty())
        throw std::runtime_error("no configuration template given");

    if (!Options.ContentPath.empty()) {
        std::string text = ReadFile(Options.ContentPath, "content document");
        // Parsed only to reject a bad document; what gets packed is the original text, not the
        // parse result.
        ParseObject(text, "content document " + Options.ContentPath);
        game::Bytes packed = game::CryptoCodecs::CryptSourceReferences(text);
        Blob.assign(packed.begin(), packed.end());
    } else {
        Blob = ReadFile(Options.BlobPath, "content blob");
        game::Bytes bytes(Blob.begin(), Blob.end());
        std::string text;
        try {
            // Decoded only as a check, so a damaged blob stops the start instead of reaching
            // clients. The file's own bytes are what is served.
            text = game::CryptoCodecs::GetSourceReferences(bytes);
        } catch (const std::exception& error) {
            throw std::runtime_error("the content blob " + Options.BlobPath + " does not decode: " + error.what());
        }
        ParseObject(text, "document in the content blob " + Options.BlobPath);
    }

    Config = std::make_unique<RemoteConfig>(
        ParseObject(ReadFile(Options.ConfigPath, "configuration template"), "configuration template"));

    if (Options.PatchNotePath.empty()) {
        PatchNote = "{}";
    } else {
        auto note = ParseObject(ReadFile(Options.PatchNotePath, "patch note"), "patch note");
        // Checked here once, so the reply can be written to a string now and sent unchanged for
        // each request.
        for (const auto& [language, text] : *note)
            if (!text.IsString())
                throw std::runtime_error("the patch note's \"" + language + "\" is not a text");
        PatchNote = engine::Json::Write(note);
    }

    if (!Options.DataFolder.empty())
        MakePrivateFolder(Options.DataFolder);
    // Opened last: a bad input file throws before a database is created, and the data folder, if
    // one is given, already has its restricted mode.
    Store = std::make_unique<AccountStore>(Options.DatabasePath);
}

bool GameServer::Impl::ApplyFaults(ServerRoute route, httplib::Response& res) const {
    ServerFaults faults = FaultsNow();
    // The delay applies to every route that goes through here, also to one that is not marked as
    // garbage or empty.
    if (faults.Delay.count() > 0) {
        if (Options.Sleep)
            Options.Sleep(faults.Delay);
        else
            std::this_thread::sleep_for(faults.Delay);
    }
    // Garbage wins when a route is in both sets.
    if (faults.GarbageRoutes.count(route)) {
        res.set_content(std::string(GarbageBody), "text/html");
        return true;
    }
    if (faults.EmptyRoutes.count(route)) {
        res.set_content("", "text/plain");
        return true;
    }
    return false;
}

// Gathers the whole body before decoding it, as a UTF-8 character or a percent escape may be split
// between two pieces from the reader. Returns nothing only after an error reply has been set, so
// the caller just has to stop.
std::optional<FormFields> GameServer::Impl::ReadForm(const httplib::Request& req, httplib::Response& res,
                                                     const httplib::ContentReader& reader) const {
    std::size_t total = 0;
    bool tooLarge = false;
    // False once the body is to be dropped; past the cap the rest is read and discarded.
    auto withinCap = [&](std::size_t length) {
        total += length;
        // Once set it stays set, so pieces arriving later are not stored either.
        tooLarge = tooLarge || total > Options.MaxBodySize;
        return !tooLarge;
    };
    // With a cap of 1000 bytes, a body of 5000 is read to its end and gets a 413; one that passes
    // 16000 is cut off there.
    auto keepReading = [&] { return total <= Options.MaxBodySize * DrainFactor; };

    FormFields fields;
    bool read = false;
    // Without a length or chunks a request has no body (curl -X POST); httplib would wait for one.
    if (!req.has_header("Content-Length") && !req.has_header("Transfer-Encoding")) {
        // Counts as a form without fields, so each handler decides for itself whether something it
        // needs is missing.
        return fields;
    } else if (req.is_multipart_form_data()) {
        std::vector<std::pair<std::string, std::string>> parts;
        read = reader(
            [&](const httplib::MultipartFormData& part) {
                // Each part header opens a new entry; the data callback below appends to the
                // latest one.
                parts.emplace_back(part.name, std::string());
                return true;
            },
            [&](const char* data, std::size_t length) {
                if (!withinCap(length))
                    return keepReading();
                // Data ahead of any part header has no name to go under; returning false ends the
                // read and leads to the 400 below.
                if (parts.empty())
                    return false;
                parts.back().second.append(data, length);
                return true;
            });
        // Added in the order sent, after all parts are complete, because Add checks the value and
        // keeps the first of two equal names.
        for (auto& [name, value] : parts)
            fields.Add(std::move(name), std::move(value));
    } else {
        std::string body;
        read = reader([&](const char* data, std::size_t length) {
            if (!withinCap(length))
                return keepReading();
            body.append(data, length);
            return true;
        });
        fields = FormFields::ParseUrlEncoded(body);
    }
    // Both tests are needed: a body over the cap but within the drain limit is read successfully
    // and still has to be refused.
    if (read && !tooLarge) {
        // Stored text is echoed inside JSON replies, which must stay valid.
        if (fields.IsValidUtf8())
            return fields;
        // This body was read to its end, so the connection may stay open, unlike in the case
        // below.
        res.status = 400;
        res.set_content(IsMainPath(req.path) ? JsonReply({{"result", "error"}, {"error", "not_utf8"}})
                                             : JsonReply({{"error", "not_utf8"}}),
                        JsonType);
        return std::nullopt;
    }

    // What is left of the body is not read, so the connection cannot carry another request.
    res.set_header("Connection", "close");
    // httplib sets 413 itself when it refuses a body by its own limit; that status is kept. Any
    // other failed read becomes 400.
    res.status = tooLarge || res.status == 413 ? 413 : 400;
    std::string error = ErrorName(res.status);
    res.set_content(IsMainPath(req.path) ? JsonReply({{"result", "error"}, {"error", error}})
                                         : JsonReply({{"error", error}}),
                    JsonType);
    return std::nullopt;
}

void GameServer::Impl::Get(ServerRoute route, std::string_view path,
                           std::function<void(httplib::Response&)> handler) {
    // The lambda keeps its own copy of the handler, because httplib calls it long after this
    // function has returned. When a fault answers, the handler does not run at all.
    Http.Get(std::string(path), [this, route, handler](const httplib::Request&, httplib::Response& res) {
        if (!ApplyFaults(route, res))
            handler(res);
    });
}

void GameServer::Impl::Post(
    ServerRoute route, const std::string& pattern,
    std::function<void(const httplib::Request&, httplib::Response&, const FormFields&)> handler) {
    // Registered with a content reader, so httplib leaves the body to ReadForm and its cap instead
    // of reading it beforehand.
    Http.Post(pattern, [this, route, handler](const httplib::Request& req, httplib::Response& res,
                                              const httplib::ContentReader& reader) {
        // The body is read first even when a fault answers, so the connection stays in step.
        auto fields = ReadForm(req, res, reader);
        if (!fields)
            return;
        if (!ApplyFaults(route, res))
            handler(req, res, *fields);
    });
}

// Needs no credentials and ignores the form. The address is counted before the account is made, so
// a failure in the store still uses up one of its places.
void GameServer::Impl::Login(const httplib::Request& req, httplib::Response& res) {
    if (!NewAccounts.TryCreate(req.remote_addr, Now())) {
        res.status = 429;
        return res.set_content(JsonReply({{"error", "too_many_accounts"}}), JsonType);
    }
    Account account = Store->CreateAccount();
    res.set_content(JsonReply({{"uid", account.Uid}, {"auth", account.Auth}}), JsonType);
}

// Serves get, bind and unbind for the account named in the path. The caller's token is checked
// first, then the two social fields, and only then the method, so an unknown method with an empty
// social id is reported as bad_request.
void GameServer::Impl::Social(const httplib::Request& req, httplib::Response& res, const FormFields& fields) {
    auto reply = [&](int status, std::initializer_list<engine::RawNode::Entry> entries) {
        res.status = status;
        res.set_content(JsonReply(entries), JsonType);
    };
    // The route's pattern has two groups: the uid and the auth token, in that order.
    const std::string uid = req.matches[1];
    const std::string auth = req.matches[2];
    if (!Store->Authenticate(uid, auth))
        return reply(403, {{"error", "unauthorized"}});

    const std::string method = fields.Get("method");
    const std::string social = fields.Get("social");
    const std::string socialUid = fields.Get("social_uid");
    const std::string proof = fields.Get("social_auth_key");
    if (social.empty() || socialUid.empty())
        return reply(400, {{"error", "bad_request"}});

    if (method == "get") {
        BindingLookup found = Store->FindBinding(social, socialUid, proof);
        if (found.Status == BindingStatus::NotFound)
            return reply(200, {{"error", "notfound"}});
        // The caller already holds its own pair; only another account's needs the social proof.
        if (found.Uid == uid)
            return reply(200, {{"uid", uid}, {"auth", auth}});
        if (found.Status == BindingStatus::ProofMismatch)
            return reply(403, {{"error", "forbidden"}});
        // The caller receives a new token for the other account, not an existing one, so devices
        // already using that account are not signed out.
        return reply(200, {{"uid", found.Uid}, {"auth", Store->IssueToken(found.Uid)}});
    }
    if (method == "bind") {
        // Without a proof anybody who knows a social id could later claim the account.
        if (proof.empty())
            return reply(400, {{"error", "proof_required"}});
        if (Store->Bind(uid, social, socialUid, proof) == BindResult::BoundElsewhere)
            return reply(409, {{"error", "already_bound"}});
        // Success is an empty JSON object; clients tell it from a failure by the status and the
        // missing "error".
        return reply(200, {});
    }
    if (method == "unbind") {
        // Only a binding to another account is refused. NotBound counts as success, so a repeated
        // unbind also gets 200.
        if (Store->Unbind(uid, social, socialUid) == UnbindResult::BoundElsewhere)
            return reply(403, {{"error", "forbidden"}});
        return reply(200, {});
    }
    // Also reached when the method field is absent, since Get then returns an empty text.
    reply(400, {{"error", "unknown_method"}});
}

void GameServer::Impl::SaveSet(const httplib::Request& req, httplib::Response& res, const FormFields& fields) {
    const std::string uid = req.matches[1];
    if (!Store->Authenticate(uid, req.matches[2].str())) {
        res.status = 403;
        return res.set_content(JsonReply({{"result", "error"}, {"error", "unauthorized"}}), JsonType);
    }
    // Find tells a missing field from an empty one: "data=" stores an empty save, while a form
    // without data gets 400.
    auto data = fields.Find("data");
    if (!data) {
        res.status = 400;
        return res.set_content(JsonReply({{"result", "error"}, {"error", "bad_request"}}), JsonType);
    }
    if (Store->SetSave(uid, *data, Options.MaxStoredBytes) == SaveResult::StorageFull) {
        // Set together with a body, so the error handler leaves this reply as it is.
        res.status = 507;
        return res.set_content(JsonReply({{"result", "error"}, {"error", "storage_full"}}), JsonType);
    }
    res.set_content(JsonReply({{"result", "ok"}}), JsonType);
}

void GameServer::Impl::SaveGet(const httplib::Request& req, httplib::Response& res) {
    const std::string uid = req.matches[1];
    // The token is checked before the save is looked up, so a wrong token gets the same 403
    // whether or not a save exists.
    if (!Store->Authenticate(uid, req.matches[2].str())) {
        res.status = 403;
        return res.set_content(JsonReply({{"result", "error"}, {"error", "unauthorized"}}), JsonType);
    }
    // An account without a copy answers "ok" with empty data, which the game reads as "use the local save".
    res.set_content(JsonReply({{"result", "ok"}, {"data", Store->GetSave(uid).value_or(std::string())}}), JsonType);
}

// Must run before the port is bound, since the socket options set here are applied while httplib
// creates the socket.
void GameServer::Impl::SetUpRoutes() {
    // The same cap that ReadForm applies while it counts the bytes it receives.
    Http.set_payload_max_length(Options.MaxBodySize);
    const std::size_t workers = std::max<std::size_t>(Options.Workers, 1);
    // httplib takes ownership of the returned pool and shuts it down when the accept loop ends.
    Http.new_task_queue = [workers] { return new GrowingThreadPool(workers); };
    Http.set_read_timeout(Options.ReadTimeout);
    Http.set_write_timeout(Options.WriteTimeout);
    // An idle kept-alive connection also holds Stop() until this runs out.
    Http.set_keep_alive_timeout(static_cast<time_t>(Options.KeepAliveTimeout.count()));
    Http.set_keep_alive_max_count(std::max<std::size_t>(Options.KeepAliveMaxCount, 1));
    // httplib's default, SO_REUSEPORT, would let a second server share a busy port unnoticed.
    Http.set_socket_options([this](socket_t socket) {
        int yes = 1;
        // Lets a restarted server bind its port again while connections of the earlier run are
        // still in TIME_WAIT.
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        // Kept so that Start can call listen again with a longer backlog.
        ListenSocket = socket;
    });

    Get(ServerRoute::Config, Routes::Config, [this](httplib::Response& res) {
        // Read for each request, so a change through SetFaults shows in the next configuration
        // reply.
        ServerFaults faults = FaultsNow();
        res.set_content(Config->Build(Base, faults.Maintenance, faults.MinAppVersion), JsonType);
    });
    Get(ServerRoute::PatchNote, Routes::PatchNote,
        [this](httplib::Response& res) { res.set_content(PatchNote, JsonType); });
    Get(ServerRoute::Ping, Routes::Ping, [this](httplib::Response& res) {
        if (TakeFailedPing()) {
            // Headers promise a body that never comes: a transport failure, not a reply.
            res.set_content_provider(
                1, "text/plain", [](std::size_t, std::size_t, httplib::DataSink&) { return false; });
            return;
        }
        res.set_content(std::to_string(Now()), "text/plain");
    });
    Get(ServerRoute::Content, Routes::Content,
        [this](httplib::Response& res) { res.set_content(Blob, "application/octet-stream"); });

    const std::string battle(Routes::Battle);
    const std::string main(Routes::Main);
    // Cannot be taken by the social pattern below, which needs a second segment that is not empty,
    // while this path ends after "1/".
    Post(ServerRoute::Login, battle + "1/",
         [this](const httplib::Request& req, httplib::Response& res, const FormFields&) { Login(req, res); });
    Post(ServerRoute::Social, battle + "([^/]+)/([^/]+)",
         [this](const httplib::Request& req, httplib::Response& res, const FormFields& fields) {
             Social(req, res, fields);
         });
    Post(ServerRoute::Set, main + "([^/]+)/([^/]+)/set",
         [this](const httplib::Request& req, httplib::Response& res, const FormFields& fields) {
             SaveSet(req, res, fields);
         });
    Post(ServerRoute::Get, main + "([^/]+)/([^/]+)/get",
         [this](const httplib::Request& req, httplib::Response& res, const FormFields&) { SaveGet(req, res); });

    Http.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
        std::string what = "unknown failure";
        try {
            // Rethrowing is the way to reach the message inside an exception_ptr; anything not
            // derived from std::exception keeps the text "unknown failure".
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        // On the account routes the path contains the auth token, so it passes through
        // DescribePath instead of being logged as it came. The failure text goes to the log only;
        // the client just sees "internal".
        engine::Log::Error("server: " + EscapeForLog(DescribePath(req.path)) + " failed: " + EscapeForLog(what));
        res.status = 500;
        res.set_content(IsMainPath(req.path) ? JsonReply({{"result", "error"}, {"error", "internal"}})
                                             : JsonReply({{"error", "internal"}}),
                        JsonType);
    });
    // Every refusal carries a JSON body of the shape the route's client reads.
    Http.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request& req,
                                                                     httplib::Response& res) {
        // Keeps a handler's more precise reply: a refused login stays "too_many_accounts" and is
        // not replaced by the general "too_many_requests".
        if (!res.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        // Reached for replies without a body, such as the 404 for a path that no route matches.
        std::string error = ErrorName(res.status);
        res.set_content(IsMainPath(req.path) ? JsonReply({{"result", "error"}, {"error", error}})
                                             : JsonReply({{"error", error}}),
                        JsonType);
        return httplib::Server::HandlerResponse::Handled;
    }));
    if (Options.LogRequests) {
        Http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            engine::Log::Info("server: " + RequestLogLine(req.method, req.path, res.status));
        });
    }
}

GameServer::GameServer(GameServerOptions options) : _impl(std::make_unique<Impl>(std::move(options))) {}

GameServer::~GameServer() {
    // The server thread uses the Impl, so it has to be joined before that is destroyed; destroying
    // a joinable std::thread would also end the program.
    Stop();
}

void GameServer::Start() {
    Impl& impl = *_impl;
    // httplib keeps its routes for good, so a server object serves one run; a restart is a new object.
    if (impl.Started)
        throw std::logic_error("a server is started once");
    // Set before anything can fail, so an object whose Start threw cannot be started again either.
    impl.Started = true;
    // Files come before the socket: a bad file throws without a port having been opened.
    impl.LoadFiles();
    impl.SetUpRoutes();

    const std::string& host = impl.Options.Host;
    if (impl.Options.Port < 0 || impl.Options.Port > 65535)
        throw std::runtime_error("port out of range: " + std::to_string(impl.Options.Port));
    // Port 0 lets the system choose a free one, and BoundPort then holds the number chosen. Both
    // branches give -1 on failure.
    if (impl.Options.Port == 0)
        impl.BoundPort = impl.Http.bind_to_any_port(host);
    else
        impl.BoundPort = impl.Http.bind_to_port(host, impl.Options.Port) ? impl.Options.Port : -1;
    if (impl.BoundPort <= 0)
        throw std::runtime_error("cannot listen on " + host + ":" + std::to_string(impl.Options.Port));
    // httplib listens with a backlog of 5: a burst of connections (many slow clients at once)
    // would have the kernel drop new ones, a login among them, for a second at a time.
    if (impl.ListenSocket != INVALID_SOCKET)
        ::listen(impl.ListenSocket, static_cast<int>(std::max<std::size_t>(impl.Options.Workers, 128)));

    if (!impl.Options.PublicUrl.empty()) {
        impl.Base = impl.Options.PublicUrl;
        // Base has to end in '/', so one is added only when the given address lacks it.
        if (impl.Base.back() != '/')
            impl.Base.push_back('/');
    } else {
        // A wildcard address is good for listening but not for connecting, so the loopback address
        // is shown instead.
        bool anyAddress = host == "0.0.0.0" || host == "::";
        std::string shown = anyAddress ? "127.0.0.1" : host;
        // An IPv6 address contains colons itself; the brackets keep them apart from the one before
        // the port.
        if (shown.find(':') != std::string::npos)
            shown = "[" + shown + "]";
        // Uses the bound port, not the requested one, which may be 0.
        impl.Base = "http://" + shown + ":" + std::to_string(impl.BoundPort) + "/";
    }

    impl.ListenFinished = false;
    // Capturing impl by reference works because the Impl lives on the heap and Stop joins this
    // thread before it is destroyed.
    impl.Thread = std::thread([&impl] {
        impl.Http.listen_after_bind();
        // Stored after the accept loop has returned, whether through Stop or through an error,
        // which releases the wait in Start.
        impl.ListenFinished = true;
    });
    // stop() is ignored until the accept loop runs, so Start waits for it.
    while (!impl.Http.is_running() && !impl.ListenFinished)
        std::this_thread::yield();
    if (!impl.Http.is_running()) {
        // Joined before the throw, so that no finished but joinable thread is left on the object.
        impl.Thread.join();
        throw std::runtime_error("the server stopped while starting");
    }
}

// Does nothing when the server never started or was already stopped, so the destructor can call it
// in any state. Otherwise it returns only after the queued connections have been worked off.
void GameServer::Stop() {
    if (!_impl->Thread.joinable())
        return;
    _impl->Http.stop();
    _impl->Thread.join();
}

bool GameServer::IsRunning() const {
    // Both are needed: the thread stays joinable after its loop has ended by itself, until Stop
    // joins it.
    return _impl->Thread.joinable() && _impl->Http.is_running();
}

int GameServer::Port() const {
    // -1 before Start has bound a port; after Stop it still gives the last one.
    return _impl->BoundPort;
}

std::string GameServer::BaseUrl() const {
    return _impl->Base;
}

// Replaces the whole set, including the count of pings still to fail. A request that has already
// taken its copy finishes with the old faults.
void GameServer::SetFaults(ServerFaults faults) {
    std::lock_guard lock(_impl->FaultsMutex);
    _impl->CurrentFaults = std::move(faults);
}

ServerFaults GameServer::Faults() const {
    // FailPings in the result is what is left, as each failed ping lowers it.
    return _impl->FaultsNow();
}

}  // namespace server
