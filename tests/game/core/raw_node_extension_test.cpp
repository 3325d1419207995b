/*
 * Pins down how values are read from parsed JSON nodes and lists: scalars with a default, child
 * nodes, whole lists, and the in-place forms that hand out the parent's own pointers. The
 * recurring theme is that an absent entry, a null, a value of the wrong kind and a value out of
 * range are different cases, and that getters differ in which of these they tolerate. A table of
 * integer conversions comes first, then groups of tests by kind of getter, and the last test
 * compares the written node before and after reading.
 */
#include "game/core/raw_node_extension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>

#include "engine/base/errors.h"
#include "engine/json/json.h"

namespace {

using namespace game;
using engine::Json;

RawNodePtr Doc(const char* text) { return Json::ParseNode(text); }

// What a conversion may end in: a value, a number outside the range, text that is no number of
// that type, or a kind that cannot be converted at all, such as an object.
enum class Outcome { Value, Overflow, Format, Cast };

struct IntCase {
    // JSON source for the value, not its content, so a text case carries its own quotes. The
    // expected field counts only when the outcome is Value.
    const char* json;
    Outcome outcome;
    std::int32_t expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of IntCase.
// A failing case is then shown by its JSON and not as raw bytes.
void PrintTo(const IntCase& c, std::ostream* os) { *os << c.json; }

class GetIntConversion : public ::testing::TestWithParam<IntCase> {};

TEST_P(GetIntConversion, ConvertsOrFailsWithTheRightKind) {
    const auto& c = GetParam();
    // Places the case under "v", so 2.5 becomes {"v":2.5}. The default passed below is 5, which no
    // case expects, so a getter that wrongly fell back to it would be noticed.
    const auto node = Doc((std::string(R"({"v":)") + c.json + "}").c_str());
    switch (c.outcome) {
        case Outcome::Value: EXPECT_EQ(GetInt(node, "v", 5), c.expected); break;
        case Outcome::Overflow: EXPECT_THROW(GetInt(node, "v", 5), engine::OverflowError); break;
        case Outcome::Format: EXPECT_THROW(GetInt(node, "v", 5), engine::FormatError); break;
        case Outcome::Cast: EXPECT_THROW(GetInt(node, "v", 5), engine::InvalidCastError); break;
    }
}

// Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range is tested after
// rounding, so 2147483647.5 becomes 2147483648 and overflows. Text may have blanks around it and a
// sign, but a fraction, trailing letters or nothing at all is a format error, even though the
// number 1.5 would convert.
INSTANTIATE_TEST_SUITE_P(
    Table, GetIntConversion,
    ::testing::Values(IntCase{"null", Outcome::Value, 0}, IntCase{"2.5", Outcome::Value, 2},
                      IntCase{"3.5", Outcome::Value, 4}, IntCase{"-2.5", Outcome::Value, -2},
                      IntCase{"-3.5", Outcome::Value, -4}, IntCase{"2.4999", Outcome::Value, 2},
                      IntCase{"true", Outcome::Value, 1}, IntCase{"false", Outcome::Value, 0},
                      IntCase{"\" -17 \"", Outcome::Value, -17}, IntCase{"\"+8\"", Outcome::Value, 8},
                      IntCase{"2147483647", Outcome::Value, 2147483647},
                      IntCase{"-2147483648", Outcome::Value, INT32_MIN},
                      IntCase{"2147483648", Outcome::Overflow, 0}, IntCase{"-2147483649", Outcome::Overflow, 0},
                      IntCase{"2147483647.5", Outcome::Overflow, 0}, IntCase{"1e300", Outcome::Overflow, 0},
                      IntCase{"\"99999999999\"", Outcome::Overflow, 0}, IntCase{"\"1.5\"", Outcome::Format, 0},
                      IntCase{"\"\"", Outcome::Format, 0}, IntCase{"\"12abc\"", Outcome::Format, 0},
                      IntCase{"{}", Outcome::Cast, 0}, IntCase{"[]", Outcome::Cast, 0}));

TEST(RawNodeExtension, AbsentKeyGivesTheDefaultNullGivesZero) {
    const auto node = Doc(R"({"n":null})");
    EXPECT_EQ(GetInt(node, "x", 5), 5);
    EXPECT_EQ(GetLong(node, "x", 6), 6);
    EXPECT_EQ(GetFloat(node, "x", 1.5f), 1.5f);
    EXPECT_EQ(GetDouble(node, "x", 2.5), 2.5);
    EXPECT_TRUE(GetBool(node, "x", true));
    EXPECT_EQ(GetString(node, "x", "d"), "d");

    // A null counts as present, so the default is ignored and the zero of the type comes back.
    // Text has no such zero: GetString throws.
    EXPECT_EQ(GetInt(node, "n", 5), 0);
    EXPECT_EQ(GetLong(node, "n", 6), 0);
    EXPECT_EQ(GetFloat(node, "n", 1.5f), 0.0f);
    EXPECT_EQ(GetDouble(node, "n", 2.5), 0.0);
    EXPECT_FALSE(GetBool(node, "n", true));
    EXPECT_THROW(GetString(node, "n", "d"), engine::NullReferenceError);
}

TEST(RawNodeExtension, LongKeepsTheFull64BitRangeAndRoundsDoubles) {
    const auto node = Doc(R"({"max":9223372036854775807,"half":-0.5,"big":9.3e18})");
    // This value must be kept as an integer from the parser on, since a double cannot hold it
    // exactly and would round it up out of range. -0.5 is a half and rounds to the even 0, and
    // 9.3e18 lies just above the largest 64-bit value.
    EXPECT_EQ(GetLong(node, "max", 0), INT64_MAX);
    EXPECT_EQ(GetLong(node, "half", 1), 0);
    EXPECT_THROW(GetLong(node, "big", 0), engine::OverflowError);
    EXPECT_THROW(GetInt(node, "max", 0), engine::OverflowError);
}

TEST(RawNodeExtension, BooleanConversions) {
    const auto node = Doc(R"({"one":1,"zero":0.0,"t":"  TRUE ","f":"False","bad":"yes","half":0.5})");
    EXPECT_TRUE(GetBool(node, "one", false));
    EXPECT_FALSE(GetBool(node, "zero", true));
    EXPECT_TRUE(GetBool(node, "t", false));
    EXPECT_FALSE(GetBool(node, "f", true));
    // Any number other than zero is true, with no rounding first; GetInt would turn the same 0.5
    // into 0. Text is accepted only as true or false, in any letter case and with blanks around
    // it.
    EXPECT_TRUE(GetBool(node, "half", false));
    EXPECT_THROW(GetBool(node, "bad", false), engine::FormatError);
}

TEST(RawNodeExtension, TextAndNumberConversions) {
    const auto node = Doc(R"({"b":true,"i":42,"d":2.5,"s":" 1.25 ","bad":"x1","node":{}})");
    // Booleans are written with a capital letter, "True" and "False", which GetBool reads back
    // because it ignores case.
    EXPECT_EQ(GetString(node, "b", ""), "True");
    EXPECT_EQ(GetString(node, "i", ""), "42");
    EXPECT_EQ(GetString(node, "d", ""), "2.5");
    EXPECT_EQ(GetDouble(node, "s", 0), 1.25);
    EXPECT_EQ(GetFloat(node, "i", 0), 42.0f);
    EXPECT_EQ(GetDouble(node, "b", 0), 1.0);
    EXPECT_THROW(GetDouble(node, "bad", 0), engine::FormatError);
    EXPECT_THROW(GetString(node, "node", ""), engine::InvalidCastError);
    // A double narrows to the nearest float.
    EXPECT_EQ(GetFloat(Doc(R"({"v":0.1})"), "v", 0), 0.1f);
}

TEST(RawNodeExtension, NullNodeFails) {
    RawNodePtr none;
    // The default stands in for an absent entry, not for an absent node, and TryGetNode makes no
    // fresh node here either.
    EXPECT_THROW(GetInt(none, "a", 0), engine::NullReferenceError);
    EXPECT_THROW(TryGetNode(none, "a"), engine::NullReferenceError);
}

TEST(RawNodeExtension, ScalarGettersByPosition) {
    const auto list = Json::Parse(R"([7,"x"])").AsList();
    EXPECT_EQ(GetInt(list, 0, 9), 7);
    EXPECT_EQ(GetInt(list, 2, 9), 9);
    // Positions outside the list on either side, 2 and -1 for a list of two, count as absent and
    // give the default.
    EXPECT_EQ(GetInt(list, -1, 9), 9);
    EXPECT_EQ(GetString(list, 1, "d"), "x");
    EXPECT_EQ(GetString(list, 5, "d"), "d");
}

TEST(RawNodeExtension, NodeGetters) {
    const auto node = Doc(R"({"child":{"a":1},"null":null,"num":1})");
    EXPECT_EQ(GetNode(node, "child").get(), node->At("child").AsNode().get());  // the parent's own node
    // An entry that is null is a valid answer and reads as a null pointer; only an absent key or a
    // value of another kind throws.
    EXPECT_EQ(GetNode(node, "null"), nullptr);
    EXPECT_THROW(GetNode(node, "absent"), engine::KeyNotFoundError);
    EXPECT_THROW(GetNode(node, "num"), engine::InvalidCastError);

    EXPECT_EQ(TryGetNode(node, "null"), nullptr);
    EXPECT_THROW(TryGetNode(node, "num"), engine::InvalidCastError);
    // For an absent key TryGetNode returns a new empty node that is not attached to the parent.
    // Writing to it changes nothing in the parent, and the next call returns another empty one. A
    // null or wrong value is treated as in GetNode.
    auto fresh = TryGetNode(node, "absent");
    ASSERT_NE(fresh, nullptr);
    fresh->Set("added", 1);
    EXPECT_FALSE(node->Contains("absent"));
    EXPECT_NE(TryGetNode(node, "absent").get(), fresh.get());
    EXPECT_TRUE(TryGetNode(node, "absent")->Empty());

    const auto list = Json::Parse(R"([{"a":1},null,3])").AsList();
    EXPECT_EQ(GetNode(list, 0).get(), list->At(0).AsNode().get());
    EXPECT_EQ(GetNode(list, 1), nullptr);
    // The list has three entries, so position 3 is the first one past the end; position 2 exists
    // but holds a number and fails the cast instead.
    EXPECT_THROW(GetNode(list, 3), engine::ArgumentOutOfRangeError);
    EXPECT_THROW(GetNode(list, 2), engine::InvalidCastError);
    EXPECT_TRUE(TryGetNode(list, 7)->Empty());
}

TEST(RawNodeExtension, ListGettersConvertEachElement) {
    const auto node = Doc(R"({"f":[1,2.5,true],"s":["a",null,3,false],"b":[0,255],"bb":[256],
                            "i":[1,"2",2.5],"nodes":[{},null],"bad_nodes":[1],"null":null,"num":4})");
    EXPECT_EQ(GetFloatList(node, "f"), (std::vector<float>{1.0f, 2.5f, 1.0f}));
    // Inside a list a null becomes empty text, unlike GetString, which throws on a null entry.
    EXPECT_EQ(GetStringList(node, "s"), (std::vector<std::string>{"a", "", "3", "False"}));
    EXPECT_EQ(GetByteList(node, "b"), (std::vector<std::uint8_t>{0, 255}));
    // Bytes are checked against their range and do not wrap: 255 passes and 256 fails.
    EXPECT_THROW(GetByteList(node, "bb"), engine::OverflowError);
    EXPECT_EQ(GetIntList(node, "i"), (std::vector<std::int32_t>{1, 2, 2}));
    EXPECT_EQ(GetDoubleList(node, "f"), (std::vector<double>{1.0, 2.5, 1.0}));
    EXPECT_EQ(GetBoolList(node, "b"), (std::vector<bool>{false, true}));
    EXPECT_EQ(GetLongList(node, "b"), (std::vector<std::int64_t>{0, 255}));

    const auto nodes = GetNodeList(node, "nodes");
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_NE(nodes[0], nullptr);
    EXPECT_EQ(nodes[1], nullptr);
    EXPECT_THROW(GetNodeList(node, "bad_nodes"), engine::InvalidCastError);

    // Only an absent list reads as empty; a null in its place and a value that is no list fail,
    // each with its own error.
    EXPECT_TRUE(GetIntList(node, "absent").empty());
    EXPECT_THROW(GetIntList(node, "null"), engine::NullReferenceError);
    EXPECT_THROW(GetIntList(node, "num"), engine::InvalidCastError);
    EXPECT_THROW(GetNodeList(node, "null"), engine::NullReferenceError);
}

// The in-place forms hand out the very pointers the copying ones copy, and refuse what they
// refuse with the same error and text.
TEST(RawNodeExtension, InPlaceNodeReadsAgreeWithTheCopyingOnes) {
    const auto node = Doc(R"({"child":{"a":1},"null":null,"num":1,"nodes":[{},null,{"b":2}],
                            "bad_nodes":[{},1],"list_null":null,"not_list":{}})");
    // Runs a read and turns its result into text: the dynamic type of the error with its message,
    // or "no error". Comparing two such texts checks the type and the wording at once.
    const auto what = [](const std::function<void()>& read) {
        try {
            read();
        } catch (const engine::Error& error) {
            return std::string(typeid(error).name()) + ": " + error.what();
        }
        return std::string("no error");
    };
    for (const auto* key : {"child", "null", "num", "absent"}) {
        EXPECT_EQ(what([&] { GetNodeRef(node, key); }), what([&] { GetNode(node, key); })) << key;
        // These forms take the value itself and not a key, so "absent" has nothing to hand them
        // and is tested by the keyed pair only.
        if (node->Contains(key)) {
            const auto& value = node->At(key);
            EXPECT_EQ(what([&] { NodeRefOrNull(value); }), what([&] { NodeOrNull(value); })) << key;
        }
    }
    EXPECT_EQ(GetNodeRef(node, "child").get(), node->At("child").AsNode().get());
    // Compares the addresses of the shared pointers themselves, not of the nodes they point to.
    // What comes back is a reference into the parent, so it must not be used after that entry is
    // gone.
    EXPECT_EQ(&GetNodeRef(node, "child"), &node->At("child").AsNode()) << "not a copy";
    EXPECT_EQ(GetNodeRef(node, "null"), nullptr);
    EXPECT_EQ(NodeRefOrNull(node->At("null")), nullptr);

    // For "bad_nodes" the view must fail as the copying form does, so the elements are checked
    // when the view is requested and not when one is read.
    for (const auto* key : {"nodes", "bad_nodes", "list_null", "not_list", "num"})
        EXPECT_EQ(what([&] { GetNodeListView(node, key); }), what([&] { GetNodeList(node, key); })) << key;
    // An absent list gives a null view and not an empty one, so a caller must test it before
    // asking for its size.
    EXPECT_EQ(GetNodeListView(node, "absent"), nullptr);
    // A plain pointer to the list inside node: it owns nothing and is valid only while node keeps
    // that list.
    const auto* view = GetNodeListView(node, "nodes");
    ASSERT_EQ(view, node->At("nodes").AsList().get());
    const auto copied = GetNodeList(node, "nodes");
    ASSERT_EQ(view->Size(), copied.size());
    for (std::size_t i = 0; i < copied.size(); ++i) EXPECT_EQ(NodeRefOrNull(view->At(i)), copied[i]) << i;
    EXPECT_EQ(what([] { GetNodeListView(nullptr, "nodes"); }), what([] { GetNodeList(nullptr, "nodes"); }));
}

TEST(RawNodeExtension, ListGettersByPosition) {
    const auto list = Json::Parse(R"([[1,2],[0.5,"1.5"],["a",null]])").AsList();
    EXPECT_EQ(GetIntList(list, 0), (std::vector<std::int32_t>{1, 2}));
    EXPECT_TRUE(GetIntList(list, 3).empty());
    // Past the end gives an empty list, but a negative position throws, unlike the scalar getters,
    // which answer -1 with the default. The single-entry list further down shows that a position
    // equal to the size already counts as past the end.
    EXPECT_THROW(GetIntList(list, -1), engine::ArgumentOutOfRangeError);
    EXPECT_EQ(GetFloatList(list, 1), (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(GetStringList(list, 2), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(GetStringList(list, 9).empty());
    const auto one = Json::Parse("[[1]]").AsList();
    EXPECT_TRUE(GetIntList(one, 1).empty());
}

TEST(RawNodeExtension, RawListAccessReturnsTheParentsOwnList) {
    const auto node = Doc(R"({"list":[1],"null":null,"num":2})");
    // The list is shared with the parent, so the element added through it shows up there. For an
    // absent key the caller gets a new list that the parent does not hold, and additions to it are
    // not stored.
    auto own = GetObjectList(node, "list");
    own->Add(2);
    EXPECT_EQ(node->At("list").AsList()->Size(), 2u);
    auto fresh = GetObjectList(node, "absent");
    ASSERT_NE(fresh, nullptr);
    fresh->Add(1);
    EXPECT_FALSE(node->Contains("absent"));
    EXPECT_EQ(GetObjectList(node, "null"), nullptr);
    // GetObjectList answers a value that is no list with null, just as it does a null entry.
    // GetArray below is the strict form: it accepts null but throws on an absent key, a wrong kind
    // or a position past the end.
    EXPECT_EQ(GetObjectList(node, "num"), nullptr);

    EXPECT_EQ(GetArray(node, "list").get(), own.get());
    EXPECT_EQ(GetArray(node, "null"), nullptr);
    EXPECT_THROW(GetArray(node, "absent"), engine::KeyNotFoundError);
    EXPECT_THROW(GetArray(node, "num"), engine::InvalidCastError);
    const auto outer = Json::Parse("[[1],2]").AsList();
    EXPECT_EQ(GetArray(outer, 0)->Size(), 1u);
    EXPECT_THROW(GetArray(outer, 1), engine::InvalidCastError);
    EXPECT_THROW(GetArray(outer, 2), engine::ArgumentOutOfRangeError);
}

TEST(RawNodeExtension, SmallUtilities) {
    // The first three numbers are used and further ones ignored; fewer than three is an error and
    // is not filled up with zeros.
    EXPECT_EQ(GetVector3({1, 2, 3, 4}), engine::Vector3(1, 2, 3));
    EXPECT_THROW(GetVector3({1, 2}), engine::ArgumentOutOfRangeError);
    EXPECT_TRUE(IsZero("0"));
    // Compares the text itself and not its numeric value, so only a single "0" counts.
    EXPECT_FALSE(IsZero("00"));
    EXPECT_FALSE(IsZero(""));
}

TEST(RawNodeExtension, GettersNeverChangeTheNode) {
    const auto node = Doc(R"({"a":"x","l":[1]})");
    const auto before = Json::Write(node);
    // The reads cover a conversion that fails and three absent keys whose getters make up a
    // result. If one of them stored its fallback in the node, the text written afterwards would
    // differ.
    EXPECT_ANY_THROW(GetInt(node, "a", 0));
    (void)TryGetNode(node, "b");
    (void)GetIntList(node, "c");
    (void)GetObjectList(node, "d");
    EXPECT_EQ(Json::Write(node), before);
}

}  // namespace
