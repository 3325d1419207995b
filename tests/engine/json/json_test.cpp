/*
 * Checks the JSON reader and writer together with the values they work on. Parse takes any JSON
 * value and ParseNode only an object; both give a tree of RawValue, RawNode and lists, which Write
 * and WritePretty turn back into text. Many tests go round this loop and compare the result with
 * DeepEquals or as text. The later ones release the document first, since values taken from it
 * must remain whole and writable on their own.
 */
#include "engine/json/json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/errors.h"

namespace {

using engine::Json;
using engine::RawKind;

TEST(Json, KeepsDocumentOrderThroughReadAndWrite) {
    const std::string text = R"({"z":1,"a":{"y":[1,2.5,"s",true,null],"b":{}},"m":-3})";
    const auto node = Json::ParseNode(text);
    std::string keys;
    for (const auto& [key, value] : *node) keys += key;
    // Neither sorted nor hashed order would give "zam", only the order of the text.
    EXPECT_EQ(keys, "zam");
    EXPECT_EQ(Json::Write(node), text);
}

TEST(Json, WritesCompactAndIndentedLayouts) {
    // Text is both the input and the expected compact output, so each case is already written
    // without spaces. In Pretty, empty lists and objects stay on one line and each level indents
    // by two spaces.
    struct Case {
        std::string Text;
        std::string Pretty;
    };
    const Case cases[] = {
        {R"({})", "{}"},
        {R"([])", "[]"},
        {R"("a\"b")", R"("a\"b")"},
        {R"(-1.5)", "-1.5"},
        {R"({"a":[],"b":{},"c":[1,{"d":null}]})",
         "{\n  \"a\": [],\n  \"b\": {},\n  \"c\": [\n    1,\n    {\n      \"d\": null\n    }\n  ]\n}"},
        {R"([[true],false])", "[\n  [\n    true\n  ],\n  false\n]"},
    };
    for (const Case& c : cases) {
        const auto value = Json::Parse(c.Text);
        EXPECT_EQ(Json::Write(value), c.Text);
        EXPECT_EQ(Json::WritePretty(value), c.Pretty) << c.Text;
        EXPECT_TRUE(engine::DeepEquals(Json::Parse(Json::WritePretty(value)), value)) << c.Text;
    }
}

TEST(Json, NumbersWithPointOrExponentAreDoublesOthersIntegers) {
    // The spelling decides, not the value: 3.0 and 3e0 are whole but stay doubles, while -0 has
    // neither point nor exponent and is an integer.
    const auto node = Json::ParseNode(R"({"i":3,"d":3.0,"e":3e0,"E":3E0,"n":-0})");
    EXPECT_EQ(node->At("i").Kind(), RawKind::Integer);
    EXPECT_EQ(node->At("d").Kind(), RawKind::Double);
    EXPECT_EQ(node->At("e").Kind(), RawKind::Double);
    EXPECT_EQ(node->At("E").Kind(), RawKind::Double);
    EXPECT_EQ(node->At("n").Kind(), RawKind::Integer);
}

TEST(Json, DoublesAlwaysReadBackAsDoubles) {
    // 1.0 is the critical one: written as a bare 1 it would come back as an integer.
    auto node = engine::RawNode::Make({{"a", 1.0}, {"b", 0.1}, {"c", 1e300}, {"d", 2.5f}});
    const auto back = Json::ParseNode(Json::Write(node));
    for (const auto& [key, value] : *back) EXPECT_EQ(value.Kind(), RawKind::Double) << key;
    // Compared exactly, so the writer has to put out enough digits to restore the same double.
    EXPECT_EQ(back->At("b").AsDouble(), 0.1);
    EXPECT_EQ(back->At("c").AsDouble(), 1e300);
    EXPECT_EQ(static_cast<float>(back->At("d").AsDouble()), 2.5f);
}

TEST(Json, NonFiniteDoublesAreWrittenAsNull) {
    // JSON has no spelling for NaN or infinity, so the kind is lost here: these read back as null.
    auto node = engine::RawNode::Make({{"nan", std::nan("")}, {"inf", HUGE_VAL}});
    EXPECT_EQ(Json::Write(node), R"({"nan":null,"inf":null})");
}

TEST(Json, RepeatedKeyKeepsLastValueAtFirstPosition) {
    const auto node = Json::ParseNode(R"({"a":1,"b":2,"a":3})");
    EXPECT_EQ(node->Size(), 2u);
    EXPECT_EQ(node->At("a").AsInteger(), 3);
    EXPECT_EQ(node->begin()->first, "a");
}

// Small objects are read without a lookup per key and merged afterwards: every pattern of repeats
// must end as setting the fields one by one does.
TEST(Json, RepeatedKeysInSmallObjectsEndAsSetOneByOne) {
    const std::vector<std::vector<std::pair<std::string, std::string>>> cases = {
        {{"a", "1"}, {"a", "2"}},
        {{"a", "1"}, {"b", "2"}, {"a", "3"}, {"c", "4"}, {"b", "5"}},
        {{"x", "1"}, {"y", "2"}, {"z", "3"}, {"z", "[4]"}, {"z", "{\"w\":5}"}, {"x", "null"}},
        {{"same_len_1", "1"}, {"same_len_2", "2"}, {"same_len_1", "\"a text longer than sixteen bytes\""}, {"d", "4"}},
        {{"", "1"}, {"k", "2"}, {"", "3"}},
        {{"p", "1"}, {"q", "2"}, {"r", "3"}, {"s", "4"}, {"t", "5"}, {"u", "6"}, {"v", "7"}, {"w", "8"}, {"x", "9"},
         {"y", "10"}, {"z", "11"}, {"p", "12"}},
    };
    for (const auto& fields : cases) {
        std::string text = "{";
        // The reference result, built with one Set per field in the order of the text.
        engine::RawNode expected;
        for (const auto& [key, value] : fields) {
            // The text starts as "{", so a size above 1 means a field is already there and a comma
            // is needed.
            text += (text.size() > 1 ? ",\"" : "\"") + key + "\":" + value;
            expected.Set(key, Json::Parse(value));
        }
        text += "}";
        const auto node = Json::ParseNode(text);
        EXPECT_EQ(Json::Write(node), Json::Write(engine::RawValue(std::make_shared<engine::RawNode>(expected)))) << text;
        // Lookup is checked apart from the written order. For a, b, a, c, b the keys must be found
        // at 0, 1 and 2, with the values 3, 5 and 4.
        for (const auto& [key, value] : expected) EXPECT_EQ(node->IndexOf(key), expected.IndexOf(key)) << text << " " << key;
    }
}

TEST(Json, RepeatedKeysInALargeObjectKeepTheirLastValuesAtFirstPositions) {
    std::string text = "{";
    // 40 different keys, each followed by a comma, so that the repeats can follow directly. They
    // hit the first, a middle and the last key: 43 fields, 40 entries.
    for (int i = 0; i < 40; ++i) text += "\"key_number_" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += R"("key_number_0":"last","key_number_17":[],"key_number_39":null})";
    const auto node = Json::ParseNode(text);
    ASSERT_EQ(node->Size(), 40u);
    EXPECT_EQ(node->begin()->first, "key_number_0");
    EXPECT_EQ(node->begin()->second.AsString(), "last");
    EXPECT_EQ(node->IndexOf("key_number_17"), 17);
    EXPECT_TRUE(node->At("key_number_17").IsList());
    EXPECT_TRUE(node->At("key_number_39").IsNull());
    EXPECT_EQ(node->At("key_number_38").AsInteger(), 38);
}

TEST(Json, EscapesRoundTrip) {
    auto node = engine::RawNode::Make({{"s", "quote \" backslash \\ newline \n tab \t unicode \xC3\xA9 \x01"}});
    EXPECT_TRUE(engine::DeepEquals(Json::ParseNode(Json::Write(node)), node));
}

TEST(Json, IntegerRange) {
    EXPECT_EQ(Json::ParseNode(R"({"x":9223372036854775807})")->At("x").AsInteger(), INT64_MAX);
    // The digits alone are one more than INT64_MAX and fit only with the minus sign, so the sign
    // has to be part of the range check.
    EXPECT_EQ(Json::ParseNode(R"({"x":-9223372036854775808})")->At("x").AsInteger(), INT64_MIN);
    // Too large an integer is an error; it does not quietly become a double.
    EXPECT_THROW(Json::ParseNode(R"({"x":9223372036854775808})"), engine::OverflowError);
    EXPECT_THROW(Json::ParseNode(R"({"x":123456789012345678901234567890})"), engine::OverflowError);
}

TEST(Json, MalformedTextIsAFormatError) {
    // The last text holds the byte 0xFF, which never occurs in UTF-8.
    for (const char* text : {"", "{", R"({"a":})", R"({"a":1,})", "[1 2]", R"({"a":tru})", "\"\xff\""})
        EXPECT_THROW(Json::Parse(text), engine::FormatError) << text;
    // Valid JSON, but its root is a list and ParseNode needs an object.
    EXPECT_THROW(Json::ParseNode("[1]"), engine::FormatError);
}

// A string with spare capacity is read in place: whatever lies past its end must change neither
// the value nor the error.
TEST(Json, BytesPastAStringsEndChangeNothing) {
    const char* texts[] = {"12", "-1.5", "true", R"("ab")", R"({"a":1})", R"({"a":[1,2]})",
                           R"({"a":12)", R"({"a":"ab)", R"("ab)", "[1,2", "tru", "", "9223372036854775807"};
    // Each tail would change some text if it were read: digits lengthen 12, a quote and brace
    // close an open string, e5 turns an integer into a double.
    for (const std::string_view tail : {"345", "\"}", "]}", "e5", "0000000000"}) {
        for (const std::string_view text : texts) {
            std::string spare;
            // Room for the longest case, 20 tails of 10 bytes, so the appends do not move the
            // buffer.
            spare.reserve(text.size() + 256);
            spare.assign(text);
            for (int i = 0; i < 20; ++i) spare.append(tail);
            // Shrinking keeps the buffer. The terminator overwrites the first byte of the tails
            // and the rest stays behind it: "12" with "345" leaves 12, a zero byte, then 45345 and
            // so on.
            spare.resize(text.size());
            std::string plain;
            std::string spareError;
            engine::RawValue fromPlain;
            engine::RawValue fromSpare;
            try {
                fromPlain = Json::Parse(text);
            } catch (const engine::Error& error) {
                plain = error.what();
            }
            try {
                fromSpare = Json::Parse(spare);
            } catch (const engine::Error& error) {
                spareError = error.what();
            }
            EXPECT_EQ(spareError, plain) << text << " + " << tail;
            // When both parses fail, both values are still in their default state and the error
            // texts above do the comparing.
            EXPECT_TRUE(engine::DeepEquals(fromSpare, fromPlain)) << text << " + " << tail;
        }
    }
}

// A parsed document's nodes share its memory; each must stay whole however it leaves the document.
TEST(Json, ParsedNodesOutliveTheirDocumentAndTakeWrites) {
    std::string wide = R"({"small":{"a":1,"text":"a text longer than any short string"},"wide":{)";
    for (int i = 0; i < 20; ++i) wide += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    wide += R"(},"list":[1,"two",{"three":3}]})";
    auto root = Json::ParseNode(wide);
    auto small = root->At("small").AsNode();
    auto large = root->At("wide").AsNode();
    auto list = root->At("list").AsList();
    // Copied before small is changed, so the writes below must not show in it.
    engine::RawNode copied = *small;
    engine::RawNode moved = std::move(*root->At("list").AsList()->At(2).AsNode());
    // Gives up the last handle on the root; the parts taken above have to keep what memory they
    // need.
    root.reset();

    for (int i = 0; i < 40; ++i) small->Set("grown_key_beyond_the_parsed_room_" + std::to_string(i), i);
    EXPECT_TRUE(small->Remove("a"));
    EXPECT_EQ(small->At("text").AsString(), "a text longer than any short string");
    // "a" and "text" stood at 0 and 1, so key 39 was at 41, and removing "a" moves it down to 40.
    EXPECT_EQ(small->IndexOf("grown_key_beyond_the_parsed_room_39"), 40);
    large->Set("k3", "replaced");
    large->Set("k20", 20);
    // Setting an existing key keeps its position; k20 is new and goes to the end.
    EXPECT_EQ(large->IndexOf("k3"), 3);
    EXPECT_EQ(large->At("k20").AsInteger(), 20);
    for (int i = 0; i < 30; ++i) list->Add(i);
    list->RemoveAt(0);
    EXPECT_EQ(list->At(0).AsString(), "two");
    // 3 parsed entries + 30 added - 1 removed = 32.
    EXPECT_EQ(list->Size(), 32u);

    EXPECT_EQ(copied.At("text").AsString(), "a text longer than any short string");
    EXPECT_EQ(copied.At("a").AsInteger(), 1);
    EXPECT_EQ(moved.At("three").AsInteger(), 3);
    moved.Set("four", 4);
    EXPECT_EQ(moved.Size(), 2u);
}

TEST(Json, NestingIsLimited) {
    auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The limit is inclusive: exactly MaxDepth levels are still read.
    EXPECT_NO_THROW(Json::Parse(nested(Json::MaxDepth)));
    EXPECT_THROW(Json::Parse(nested(Json::MaxDepth + 1)), engine::FormatError);
    // Nesting far past the limit must end in the same error and not exhaust the call stack.
    EXPECT_THROW(Json::Parse(nested(100000)), engine::FormatError);
}

}  // namespace

// Texts of every length a value keeps in a different place (in itself, in the document, on the
// heap) must survive copies and moves out of a document that is then freed.
TEST(Json, ParsedTextsOutliveTheirDocumentWhenCopiedOrMoved) {
    // The lengths lie on both sides of 16 bytes, with an empty, a multi-byte and a very long text
    // besides.
    const std::vector<std::string> texts = {
        "", "short", std::string(16, 'x'), std::string(17, 'y'), "caf\u00e9 \u2603 \U0001F600 twenty bytes+", std::string(4000, 'z')};
    std::string text = "{";
    for (std::size_t i = 0; i < texts.size(); ++i) text += (i ? ",\"t" : "\"t") + std::to_string(i) + "\":\"" + texts[i] + "\"";
    text += R"(,"list":[)";
    for (std::size_t i = 0; i < texts.size(); ++i) text += (i ? ",\"" : "\"") + texts[i] + "\"";
    text += "]}";

    auto root = Json::ParseNode(text);
    std::vector<engine::RawValue> copies;
    std::vector<engine::RawValue> moves;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        copies.push_back(root->At("t" + std::to_string(i)));
        // Taken from the list, not from the fields, so that moving a text out cannot disturb the
        // one copied just before.
        moves.push_back(std::move(root->At("list").AsList()->At(static_cast<std::ptrdiff_t>(i))));
    }
    engine::RawValue assigned;
    assigned = root->At("t3");
    // A value assigned from inside itself: the child is read before the parent goes.
    engine::RawValue self = root;
    self = self.AsNode()->At("t5");
    // No node handle is left after this, only text values, so each of them must reach its bytes
    // without the document's nodes.
    root.reset();

    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(copies[i].AsString(), texts[i]) << i;
        EXPECT_EQ(moves[i].AsString(), texts[i]) << i;
    }
    EXPECT_EQ(assigned.AsString(), texts[3]);
    EXPECT_EQ(self.AsString(), texts[5]);

    // A document that is one long text has no node to hold its arena.
    for (const auto& alone : texts) {
        engine::RawValue parsed;
        // Assigned from a temporary that is gone by the next line.
        parsed = Json::Parse("\"" + alone + "\"");
        EXPECT_EQ(parsed.AsString(), alone);
    }
}

// A text set into a parsed node later is the node's own: the caller's string may go at once.
TEST(Json, TextsSetIntoAParsedNodeAreItsOwn) {
    auto root = Json::ParseNode(R"({"name":"a parsed name longer than sixteen","n":1})");
    {
        std::string later = "a text set after the parse, long enough for the heap";
        root->Set("name", later);
        root->Set("added", std::string_view(later).substr(0, 20));
        // The same length keeps the buffer and overwrites it in place, so a node that only pointed
        // at the caller's bytes would now show '#'.
        later.assign(later.size(), '#');
    }
    EXPECT_EQ(root->At("name").AsString(), "a text set after the parse, long enough for the heap");
    EXPECT_EQ(root->At("added").AsString(), "a text set after the");
    // The new text takes the old one's place, while "added" goes behind "n".
    EXPECT_EQ(root->IndexOf("name"), 0);
    EXPECT_EQ(Json::Write(root), R"({"name":"a text set after the parse, long enough for the heap","n":1,"added":"a text set after the"})");
    const auto copy = root->DeepCopy();
    // The deep copy is read only after its source is gone, so it cannot lean on the source's
    // texts.
    root.reset();
    EXPECT_EQ(copy->At("added").AsString(), "a text set after the");
}
