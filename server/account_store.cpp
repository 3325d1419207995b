/*
 * Keeps accounts, their login tokens, social bindings and saves in one SQLite database. Public
 * calls turn the textual uid into a number, take the mutex and run short prepared statements on
 * the single shared connection. Tokens and binding proofs are stored only as SHA-256 digests, so
 * the plain token exists just in the value returned to the caller. A running byte total of the
 * saves is read at opening and updated with each stored save, which spares the quota check a scan
 * of the table.
 */
#include "server/account_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "server/secrets.h"

namespace server {
namespace {

// One prepared statement; every value from a request reaches SQLite through a bound parameter.
class Statement {
public:
    // The length is passed along, so the SQL needs no terminating zero. If preparing fails, the
    // destructor does not run, but SQLite has left the statement null and nothing leaks.
    Statement(sqlite3* db, std::string_view sql) : _db(db) {
        if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &_statement, nullptr) != SQLITE_OK)
            Fail("prepare");
    }
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::int64_t value) {
        Check(sqlite3_bind_int64(_statement, index, value), "bind");
        return *this;
    }
    Statement& Bind(int index, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so a caller may bind a temporary such as a
        // fresh digest.
        Check(sqlite3_bind_text64(_statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
              "bind");
        return *this;
    }
    Statement& Bind(int index, const Digest& digest) {
        Check(sqlite3_bind_blob(_statement, index, digest.data(), static_cast<int>(digest.size()), SQLITE_TRANSIENT),
              "bind");
        return *this;
    }

    // True while a row is available.
    bool Step() {
        // Writes need this call too: a statement that is only bound changes nothing. Any code but
        // a row or the end, including a busy database, throws.
        int code = sqlite3_step(_statement);
        if (code == SQLITE_ROW)
            return true;
        if (code == SQLITE_DONE)
            return false;
        Fail("step");
    }

    std::int64_t Int(int column) const { return sqlite3_column_int64(_statement, column); }
    std::string Text(int column) const {
        // The text is fetched before its byte count, as SQLite may convert the value on the first
        // call. SQL NULL becomes an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statement, column));
        return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(_statement, column)))
                    : std::string();
    }
    // A NULL or a blob of the wrong length gives no digest, which callers treat as a failed match.
    std::optional<Digest> DigestAt(int column) const {
        const void* blob = sqlite3_column_blob(_statement, column);
        if (!blob || sqlite3_column_bytes(_statement, column) != static_cast<int>(Digest{}.size()))
            return std::nullopt;
        Digest digest{};
        std::copy_n(static_cast<const std::uint8_t*>(blob), digest.size(), digest.begin());
        return digest;
    }

private:
    void Check(int code, const char* what) {
        if (code != SQLITE_OK)
            Fail(what);
    }
    [[noreturn]] void Fail(const char* what) {
        // SQLite's message describes the latest failed call on the connection, so it is read
        // before anything else uses the connection.
        throw std::runtime_error(std::string("database ") + what + " failed: " + sqlite3_errmsg(_db));
    }

    sqlite3* _db;
    sqlite3_stmt* _statement = nullptr;
};

// Run in order at each opening. The foreign key switch belongs to the connection and is not saved
// in the file, so it must be set each time; the other statements leave existing tables alone.
constexpr std::string_view Schema[] = {
    "PRAGMA foreign_keys = ON",
    "CREATE TABLE IF NOT EXISTS accounts (id INTEGER PRIMARY KEY, created INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS tokens (account INTEGER NOT NULL REFERENCES accounts(id), digest BLOB NOT NULL)",
    "CREATE INDEX IF NOT EXISTS tokens_by_account ON tokens (account)",
    "CREATE TABLE IF NOT EXISTS bindings (social TEXT NOT NULL, social_uid TEXT NOT NULL,"
    " account INTEGER NOT NULL REFERENCES accounts(id), proof BLOB NOT NULL, PRIMARY KEY (social, social_uid))",
    "CREATE TABLE IF NOT EXISTS saves (account INTEGER PRIMARY KEY REFERENCES accounts(id),"
    " data TEXT NOT NULL, updated INTEGER NOT NULL)",
};

std::int64_t Now() {
    return static_cast<std::int64_t>(std::time(nullptr));
}

// Created (or tightened) before SQLite opens it; SQLite gives its journal the database's mode.
void MakePrivateFile(const std::string& path) {
    // In-memory, temporary and URI names are left to SQLite, since they are not plain paths to
    // create here.
    if (path == ":memory:" || path.empty() || path.rfind("file:", 0) == 0)
        return;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw std::runtime_error("cannot open the database " + path + ": " + std::strerror(errno));
    // The mode given to open applies only to a new file, so an existing one is tightened here.
    int failed = ::fchmod(fd, S_IRUSR | S_IWUSR);
    // Saved at once because close may overwrite errno.
    int error = errno;
    ::close(fd);
    if (failed != 0)
        throw std::runtime_error("cannot make the database " + path + " private: " + std::strerror(error));
}

}  // namespace

AccountStore::AccountStore(const std::string& path) {
    MakePrivateFile(path);
    // NOMUTEX leaves locking of the connection to the caller, so every use of it after
    // construction must hold _mutex.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &_db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually returns a handle even when opening fails; it supplies the message and
        // still has to be closed.
        std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        _db = nullptr;
        throw std::runtime_error("cannot open the database " + path + ": " + message);
    }
    try {
        // Waits up to 2000 milliseconds for another connection's lock before a statement fails as
        // busy.
        sqlite3_busy_timeout(_db, 2000);
        for (std::string_view sql : Schema)
            Execute(sql);
        // The cast makes LENGTH count bytes rather than characters, to agree with data.size() in
        // SetSave: "é" in UTF-8 counts as 2. With no saves, SUM is NULL and COALESCE gives 0.
        Statement total(_db, "SELECT COALESCE(SUM(LENGTH(CAST(data AS BLOB))), 0) FROM saves");
        if (total.Step())
            _storedBytes = static_cast<std::uint64_t>(total.Int(0));
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the connection is closed
        // here.
        sqlite3_close(_db);
        _db = nullptr;
        throw;
    }
}

AccountStore::~AccountStore() {
    sqlite3_close(_db);
}

// Steps to the end because a statement may return rows, which are dropped.
void AccountStore::Execute(std::string_view sql) {
    Statement statement(_db, sql);
    while (statement.Step()) {
    }
}

std::optional<std::int64_t> AccountStore::ParseUid(std::string_view uid) {
    // One spelling per account: no sign, no leading zero.
    if (uid.empty() || uid.size() > 18 || (uid.size() > 1 && uid[0] == '0'))
        return std::nullopt;
    // At most 18 digits get here, and the largest such number fits in 64 bits, so the sum cannot
    // overflow. "42" goes 4, then 4 * 10 + 2 = 42; "042" was refused above.
    std::int64_t value = 0;
    for (char c : uid) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The caller must hold _mutex. The token is added beside the account's earlier ones, which stay
// valid.
std::string AccountStore::AddToken(std::int64_t account) {
    std::string token = Secrets::RandomToken();
    Statement(_db, "INSERT INTO tokens (account, digest) VALUES (?1, ?2)")
        .Bind(1, account)
        .Bind(2, Secrets::Sha256(token))
        .Step();
    return token;
}

Account AccountStore::CreateAccount() {
    std::lock_guard lock(_mutex);
    // Takes the write lock at once, so no other connection can add an account between reading
    // MAX(id) and inserting. It stands outside the try because a failed BEGIN leaves nothing to
    // roll back.
    Execute("BEGIN IMMEDIATE");
    try {
        // In an empty table MAX(id) is NULL, and so is NULL + 1, so the first account gets
        // FirstAccountId; after a highest id of 41 the next is 42.
        Statement insert(_db, "INSERT INTO accounts (id, created) VALUES "
                              "(COALESCE((SELECT MAX(id) FROM accounts) + 1, ?1), ?2)");
        insert.Bind(1, FirstAccountId).Bind(2, Now()).Step();
        // Read before AddToken, whose own insert would replace the last row id.
        std::int64_t id = sqlite3_last_insert_rowid(_db);
        std::string token = AddToken(id);
        Execute("COMMIT");
        return Account{std::to_string(id), std::move(token)};
    } catch (...) {
        // The result is ignored so that a failed rollback cannot hide the first error.
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

bool AccountStore::Authenticate(std::string_view uid, std::string_view auth) {
    auto account = ParseUid(uid);
    if (!account || auth.empty())
        return false;
    // Hashed before the lock is taken, to keep the locked part short.
    Digest given = Secrets::Sha256(auth);
    std::lock_guard lock(_mutex);
    Statement select(_db, "SELECT digest FROM tokens WHERE account = ?1");
    select.Bind(1, *account);
    bool matched = false;
    while (select.Step()) {
        auto stored = select.DigestAt(0);
        // Every token is compared, so the time taken does not tell which one matched.
        if (stored && Secrets::ConstantTimeEquals(*stored, given))
            matched = true;
    }
    return matched;
}

// Throws for a malformed uid. A well-formed uid without an account fails in the insert, through
// the foreign key.
std::string AccountStore::IssueToken(std::string_view uid) {
    auto account = ParseUid(uid);
    if (!account)
        throw std::invalid_argument("not an account id");
    std::lock_guard lock(_mutex);
    return AddToken(*account);
}

BindingLookup AccountStore::FindBinding(std::string_view social, std::string_view socialUid,
                                        std::string_view proof) {
    Digest given = Secrets::Sha256(proof);
    std::lock_guard lock(_mutex);
    Statement select(_db, "SELECT account, proof FROM bindings WHERE social = ?1 AND social_uid = ?2");
    select.Bind(1, social).Bind(2, socialUid);
    if (!select.Step())
        return {};
    auto stored = select.DigestAt(1);
    // A wrong proof still reports the account id, so callers must check the status before using
    // it.
    if (!stored || !Secrets::ConstantTimeEquals(*stored, given))
        return BindingLookup{BindingStatus::ProofMismatch, std::to_string(select.Int(0))};
    return BindingLookup{BindingStatus::Found, std::to_string(select.Int(0))};
}

BindResult AccountStore::Bind(std::string_view uid, std::string_view social, std::string_view socialUid,
                              std::string_view proof) {
    auto account = ParseUid(uid);
    if (!account)
        throw std::invalid_argument("not an account id");
    std::lock_guard lock(_mutex);
    // One statement covers three cases. A new pair is inserted; a pair of the same account gets
    // the new proof; a pair of another account fails the WHERE and stays as it was. If account 7
    // holds the pair, a call for 7 changes one row, while a call for 8 changes none and yields
    // BoundElsewhere.
    Statement upsert(_db, "INSERT INTO bindings (social, social_uid, account, proof) VALUES (?1, ?2, ?3, ?4) "
                          "ON CONFLICT (social, social_uid) DO UPDATE SET proof = excluded.proof "
                          "WHERE account = excluded.account");
    upsert.Bind(1, social).Bind(2, socialUid).Bind(3, *account).Bind(4, Secrets::Sha256(proof)).Step();
    return sqlite3_changes(_db) > 0 ? BindResult::Bound : BindResult::BoundElsewhere;
}

UnbindResult AccountStore::Unbind(std::string_view uid, std::string_view social, std::string_view socialUid) {
    auto account = ParseUid(uid);
    if (!account)
        throw std::invalid_argument("not an account id");
    std::lock_guard lock(_mutex);
    Statement select(_db, "SELECT account FROM bindings WHERE social = ?1 AND social_uid = ?2");
    select.Bind(1, social).Bind(2, socialUid);
    if (!select.Step())
        return UnbindResult::NotBound;
    if (select.Int(0) != *account)
        return UnbindResult::BoundElsewhere;
    // The account is named again in the condition, so the delete itself can remove only this
    // account's binding.
    Statement(_db, "DELETE FROM bindings WHERE social = ?1 AND social_uid = ?2 AND account = ?3")
        .Bind(1, social)
        .Bind(2, socialUid)
        .Bind(3, *account)
        .Step();
    return UnbindResult::Unbound;
}

// Replaces the account's whole save. A limit of 0 means no limit.
SaveResult AccountStore::SetSave(std::string_view uid, std::string_view data, std::uint64_t maxStoredBytes) {
    auto account = ParseUid(uid);
    if (!account)
        throw std::invalid_argument("not an account id");
    std::lock_guard lock(_mutex);
    std::uint64_t previous = 0;
    {
        // The inner block ends this read before the write below; an account without a save counts
        // as 0 bytes.
        Statement size(_db, "SELECT LENGTH(CAST(data AS BLOB)) FROM saves WHERE account = ?1");
        size.Bind(1, *account);
        if (size.Step())
            previous = static_cast<std::uint64_t>(size.Int(0));
    }
    // The old save is part of the total, so the subtraction comes first: 1000 stored, 300 old and
    // 500 new give 1200. Under a limit of 1100 that is refused, but a save no larger than the old
    // one is accepted even when the total is over the limit.
    std::uint64_t after = _storedBytes - previous + data.size();
    if (maxStoredBytes > 0 && data.size() > previous && after > maxStoredBytes)
        return SaveResult::StorageFull;
    Statement(_db, "INSERT INTO saves (account, data, updated) VALUES (?1, ?2, ?3) "
                   "ON CONFLICT (account) DO UPDATE SET data = excluded.data, updated = excluded.updated")
        .Bind(1, *account)
        .Bind(2, data)
        .Bind(3, Now())
        .Step();
    // Set only after the write, so a statement that throws leaves the total unchanged.
    _storedBytes = after;
    return SaveResult::Stored;
}

std::uint64_t AccountStore::StoredBytes() {
    std::lock_guard lock(_mutex);
    return _storedBytes;
}

// A malformed uid gives no value here instead of throwing, the same answer as for an account
// without a save.
std::optional<std::string> AccountStore::GetSave(std::string_view uid) {
    auto account = ParseUid(uid);
    if (!account)
        return std::nullopt;
    std::lock_guard lock(_mutex);
    Statement select(_db, "SELECT data FROM saves WHERE account = ?1");
    select.Bind(1, *account);
    if (!select.Step())
        return std::nullopt;
    return select.Text(0);
}

}  // namespace server
