#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace server {

// A server account as handed to its device: the uid and one of its auth tokens.
struct Account {
    std::string Uid;
    std::string Auth;
};

enum class BindingStatus { NotFound, ProofMismatch, Found };

struct BindingLookup {
    BindingStatus Status = BindingStatus::NotFound;
    std::string Uid;
};

enum class BindResult { Bound, BoundElsewhere };
enum class UnbindResult { Unbound, NotBound, BoundElsewhere };
enum class SaveResult { Stored, StorageFull };

// Accounts, their tokens, social bindings and cloud saves in SQLite. Tokens and social proofs are
// kept as SHA-256 digests. Every method is safe to call from several server threads; failures of
// the database itself are std::runtime_error.
class AccountStore {
public:
    // path is a file name or ":memory:"; the schema is created when missing. A database file is
    // made readable and writable by its owner only, also one that existed before.
    explicit AccountStore(const std::string& path);
    ~AccountStore();
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    Account CreateAccount();
    // True when uid names an account and auth is one of its tokens.
    bool Authenticate(std::string_view uid, std::string_view auth);
    // A further token for an existing account (a restore on another device); its older tokens stay valid.
    std::string IssueToken(std::string_view uid);

    // The account the social account is bound to, when the proof matches the one given at binding.
    BindingLookup FindBinding(std::string_view social, std::string_view socialUid, std::string_view proof);
    // Binds the social account to uid; a social account bound to another server account stays there.
    BindResult Bind(std::string_view uid, std::string_view social, std::string_view socialUid,
                    std::string_view proof);
    UnbindResult Unbind(std::string_view uid, std::string_view social, std::string_view socialUid);

    // Refused when the saves of all accounts together would then hold more than maxStoredBytes
    // (0: no limit); replacing a save counts only the growth.
    SaveResult SetSave(std::string_view uid, std::string_view data, std::uint64_t maxStoredBytes = 0);
    // Bytes held by all saves together.
    std::uint64_t StoredBytes();
    std::optional<std::string> GetSave(std::string_view uid);

    // The numeric form of a uid text; empty for anything but 1 to 18 decimal digits.
    static std::optional<std::int64_t> ParseUid(std::string_view uid);

private:
    // Account ids start high so that no uid reads like the login path's "1".
    static constexpr std::int64_t FirstAccountId = 100001;

    std::string AddToken(std::int64_t account);
    void Execute(std::string_view sql);

    sqlite3* _db = nullptr;
    std::mutex _mutex;
    std::uint64_t _storedBytes = 0;
};

}  // namespace server
