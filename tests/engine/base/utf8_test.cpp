/*
 * Checks the conversion between UTF-8 and UTF-16 in both directions and the refusal of malformed
 * input. The tables sit on the borders where the sequence length changes and just outside what is
 * allowed.
 */
#include "engine/base/utf8.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/errors.h"

namespace engine {
namespace {

TEST(Utf8Test, ConvertsEverySequenceLengthBothWays) {
    // U+1F600 shows how a pair is made: less 0x10000 it is 0xF600, whose upper bits 0x3D give D83D
    // and whose lower ten bits 0x200 give DE00. The last case passes its lengths explicitly, as
    // the text would otherwise end at the zero.
    const std::pair<std::string_view, std::u16string_view> cases[] = {
        {"", u""},
        {"plain", u"plain"},
        {"\x7f", u"\x7f"},
        {"\xc2\x80", u"\x0080"},              // smallest two-byte
        {"\xc3\xa9t\xc3\xa9", u"\x00e9t\x00e9"},
        {"\xe0\xa0\x80", u"\x0800"},          // smallest three-byte
        {"\xe2\x82\xac", u"\x20ac"},
        {"\xef\xbf\xbf", u"\xffff"},
        {"\xf0\x90\x80\x80", u"\xd800\xdc00"},  // smallest four-byte: a surrogate pair
        {"\xf0\x9f\x98\x80", u"\xd83d\xde00"},
        {"\xf4\x8f\xbf\xbf", u"\xdbff\xdfff"},  // U+10FFFF
        {std::string_view("a\0b", 3), std::u16string_view(u"a\0b", 3)},
    };
    for (const auto& [utf8, utf16] : cases) {
        EXPECT_EQ(Utf8::ToUtf16(utf8), utf16) << utf8;
        EXPECT_EQ(Utf8::FromUtf16(utf16), utf8) << utf8;
        EXPECT_TRUE(Utf8::IsValid(utf8)) << utf8;
    }
}

TEST(Utf8Test, MalformedUtf8IsRefused) {
    const std::string_view cases[] = {
        "\x80",              // continuation without a lead
        "a\xbf",             // continuation without a lead after ASCII
        "\xc0\xaf",          // overlong "/"
        "\xe0\x80\xaf",      // overlong "/"
        "\xf0\x80\x80\xaf",  // overlong "/"
        "\xed\xa0\x80",      // encoded high surrogate
        "\xed\xbf\xbf",      // encoded low surrogate
        "\xf4\x90\x80\x80",  // above U+10FFFF
        "\xe2\x82",          // truncated at the end
        "\xe2\x82x",         // truncated by ASCII
        "\xf8\x88\x80\x80\x80",  // five-byte form
        "\xff",
        "\xfe",
    };
    for (const auto text : cases) {
        // The text isn't valid UTF-8, so it is printed in escaped form.
        EXPECT_FALSE(Utf8::IsValid(text)) << testing::PrintToString(text);
        EXPECT_THROW(Utf8::Validate(text), FormatError) << testing::PrintToString(text);
        EXPECT_THROW(Utf8::ToUtf16(text), FormatError) << testing::PrintToString(text);
    }
}

TEST(Utf8Test, ErrorNamesTheOffsetOfTheBadSequence) {
    try {
        // Two letters and a two-byte character take offsets 0 to 3, so the truncated sequence
        // starts at byte 4. Counting characters would give 3.
        Utf8::Validate("ab\xc3\xa9\xe2\x82");
        FAIL() << "no error";
    } catch (const FormatError& error) {
        EXPECT_NE(std::string(error.what()).find("byte 4"), std::string::npos) << error.what();
    }
}

TEST(Utf8Test, UnpairedSurrogatesAreRefused) {
    // Covers a half on its own, a high half followed by a letter, the halves in the wrong order,
    // and a stray high half in front of a valid pair.
    const std::u16string_view cases[] = {
        u"\xd800", u"\xdc00", u"a\xd83d", u"\xd83d" u"a", u"\xde00\xd83d", u"\xd83d\xd83d\xde00",
    };
    for (const auto text : cases) EXPECT_THROW(Utf8::FromUtf16(text), FormatError);
}

}  // namespace
}  // namespace engine
