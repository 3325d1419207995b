#include "engine/base/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/errors.h"

namespace engine {
namespace {

std::vector<std::uint8_t> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64Test, KnownVectorsBothWays) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(plain), encoded) << plain;
        EXPECT_EQ(Base64::Decode(encoded), BytesOf(plain)) << encoded;
    }
}

TEST(Base64Test, EveryByteValueRoundTrips) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<std::uint8_t>(255 - i));
    const std::string encoded = Base64::Encode(bytes);
    EXPECT_EQ(encoded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    EXPECT_EQ(Base64::Decode(encoded), bytes);
}

TEST(Base64Test, MalformedTextIsFormatError) {
    const std::string_view cases[] = {
        "Zm9",       // not a whole group
        "Zm9vY",     // not a whole group
        "Zm9v\n",    // line break
        "Zm 9",      // space
        "Zm9!",      // outside the alphabet
        "Zm-v",      // URL-safe alphabet is not this one
        "Z===",      // one character cannot make a byte
        "====",      // only padding
        "Zg==Zm8=",  // padding in the middle
        "Z=9v",      // padding inside a group
        std::string_view("Zm\0v", 4),
    };
    for (const auto text : cases) EXPECT_THROW(Base64::Decode(text), FormatError) << text;
}

}  // namespace
}  // namespace engine
