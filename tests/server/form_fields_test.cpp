/*
 * Checks form decoding and the account store directly, without starting a server: url-encoded
 * bodies against a table of expected lookups, the text form of uids, and the bytes a store leaves
 * in its database file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "server/account_store.h"
#include "server/form_fields.h"

namespace server {
namespace {

TEST(FormFields, DecodesUrlEncodedBodies) {
    struct Case {
        std::string Body;
        std::string Name;
        std::optional<std::string> Expected;
    };
    // A plus sign becomes a space and %2B a plus, the first of two equal names wins, and a broken
    // escape such as %zz stays as written.
    const Case cases[] = {
        {"data=abc", "data", "abc"},
        {"data=a%2Bb%2F%3D%3D", "data", "a+b/=="},
        {"data=a+b", "data", "a b"},
        {"method=get&data=x", "method", "get"},
        {"data=first&data=second", "data", "first"},
        {"data=", "data", ""},
        {"data", "data", ""},
        {"&&data=z&&", "data", "z"},
        {"data=%zz%4", "data", "%zz%4"},
        {"data=%E2%82%AC", "data", "\xE2\x82\xAC"},
        {"da%74a=n", "data", "n"},
        {"", "data", std::nullopt},
        {"other=1", "data", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormFields::ParseUrlEncoded(c.Body).Find(c.Name), c.Expected) << c.Body;
}

TEST(AccountStore, UidTextHasOneSpelling) {
    EXPECT_EQ(AccountStore::ParseUid("100001"), 100001);
    EXPECT_EQ(AccountStore::ParseUid("0"), 0);
    // The 19-digit entry would fit a signed 64-bit integer, yet it must be refused too.
    for (const char* bad : {"", "0100001", "-1", "+1", "1 ", "12a", "1234567890123456789", "1e5"})
        EXPECT_EQ(AccountStore::ParseUid(bad), std::nullopt) << bad;
}

TEST(AccountStore, TokensAreStoredAsDigestsOnly) {
    std::string path = ::testing::TempDir() + "vorx_account_store_test-" + std::to_string(getpid()) + ".sqlite3";
    std::remove(path.c_str());
    Account account;
    {
        // The store is destroyed before the file is read, so the search sees what remains on disk.
        AccountStore store(path);
        account = store.CreateAccount();
        store.Bind(account.Uid, "google", "g-1", "secret-proof");
        EXPECT_TRUE(store.Authenticate(account.Uid, account.Auth));
    }
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // An unreadable or empty file would let both searches below pass without checking anything.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find(account.Auth), std::string::npos);
    EXPECT_EQ(bytes.find("secret-proof"), std::string::npos);
    std::remove(path.c_str());
}

}  // namespace
}  // namespace server
