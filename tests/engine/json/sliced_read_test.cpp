// A document read in slices at once must read exactly as one read whole: the same nodes in the
// same order, a repeated key's last value at its first place, and the same first error. Small
// slices and scan chunks cut these small documents everywhere a cut may fall.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/json/json.h"
#include "engine/json/slice_reader.h"

namespace {

using engine::Json;
using engine::RawValue;
using engine::SliceLayout;

// What reading the text whole gives: its compact text, or its error.
struct Outcome {
    std::string written;
    std::string error;
    RawValue value;
};

Outcome ReadWhole(const std::string& text) {
    Outcome outcome;
    try {
        outcome.value = Json::Parse(text);
        outcome.written = Json::Write(outcome.value);
    } catch (const engine::Error& error) {
        outcome.error = error.what();
    }
    return outcome;
}

const std::vector<SliceLayout> Layouts = {{1, 64}, {12, 64}, {40, 128}, {100000, 64}};

// Valid documents, with a root container of at least two entries.
const std::vector<std::string> Valid = {
    R"({"a":1,"b":2.5,"c":"text","d":true,"e":null,"f":-7})",
    R"({"sec":{"x":1,"y":{"z":[1,2,{"w":3}]},"t":"a text longer than sixteen bytes"},"next":[1,2,3],"last":{}})",
    R"([1,[2,3],{"a":[4,5]},"six",[],{}])",
    R"([[1,2,3,4,5,6,7,8],[9,10,11,12],[{"k":"v"},{"k":"w"}]])",
    // Brackets, commas, quotes and backslashes inside strings.
    R"({"s":{"a":"{[,]}","b":"\"quoted, {not} [a] bracket\"","c":"\\","d":"\\\"","e":"\\\\"},"t":"]}],"})",
    R"({"k\"ey":{"a,b":1,"c\\":2},"u":"\u00e9\u2603 caf\u00e9","v":"\ud83d\ude00"})",
    // A repeated root key, a repeated split member, and keys repeated across a member's slices.
    R"({"a":1,"b":{"x":1,"y":2},"a":{"p":1},"c":3,"b":{"x":5,"z":6,"x":7}})",
    R"({"m":{"k0":0,"k1":1,"k2":2,"k3":3,"k4":4,"k5":5,"k6":6,"k7":7,"k8":8,"k9":9,"k10":10,"k11":11,"k12":12,"k13":13,"k2":"again","k0":{"deep":true}},"n":1})",
    // Whitespace everywhere JSON allows it.
    " \n\t{ \"a\" : { \"x\" : [ 1 , 2 ] , \"y\" : { } } ,\r\n \"b\" : [ { } , [ ] , \"z\" ] , \"c\" : 1 } \n ",
    // Long texts straight under a split member and the root.
    R"({"notes":{"n1":"the first note, longer than sixteen bytes","n2":"the second note, longer than sixteen bytes"},"x":"a long text at the root of the document"})",
};

// Texts that are not JSON, each failing somewhere a slice may begin or end.
const std::vector<std::string> Malformed = {
    R"({"a":1,})", R"({"a":1,,"b":2})", R"({,"a":1})", R"({"a":1 "b":2})", R"({"a":{"x":1,}})",
    R"({"a":{"x":1,,"y":2},"b":1})", R"({"a":{,"x":1},"b":1})", R"({"a":[1,2}})", R"({"a":{"x":1]})",
    R"({"a":1])", R"([1,2})", R"({"a":1}})", R"({"a":1}{"b":2})", R"({"a":1} x)", R"(x {"a":1,"b":2})",
    R"({"a":1,"b":"unclosed})", R"({"a":1,"b":2)", R"({"a":\"b","c":1})", R"({"a":1,"b":{"x":1} 2})",
    R"({"a":1,"b":2 {"x":1}})", R"({"a" {"x":1,"y":2},"b":1})", R"({"a":{"x":1,"y":2}{"z":3},"b":1})",
    R"({"a":tru,"b":1})", "{\"a\":\"\xff\",\"b\":1}", R"({"a":1,"b":[1 2]})", R"({"a":1, })", R"({ ,"a":1})",
    R"({"a":{"x":1, },"b":1})", R"([1,,2])", R"([,1])", R"({"a":123456789012345678901234567890,"b":1})",
};

// Integers beyond the signed range, in more than one slice: the first in document order fails.
const std::vector<std::string> OutOfRange = {
    R"({"a":1,"b":{"x":18446744073709551615,"y":[9223372036854775808]},"c":9223372036854775809})",
    R"({"a":{"x":1,"y":2},"a":{"x":9223372036854775808},"b":[1,9223372036854775809]})",
    R"([1,[2,9223372036854775810],{"k":9223372036854775811}])",
};

// Each text with 0 to 70 bytes of whitespace before it, so that every byte falls on every place
// of a scan chunk: quotes and backslash runs at a chunk's edge.
std::vector<std::string> Shifted(const std::vector<std::string>& texts) {
    std::vector<std::string> shifted;
    for (const auto& text : texts)
        for (std::size_t pad = 0; pad <= 70; ++pad) shifted.push_back(std::string(pad, ' ') + text);
    return shifted;
}

TEST(SlicedRead, ValidDocumentsReadAsWhole) {
    for (const auto& text : Shifted(Valid)) {
        const auto whole = ReadWhole(text);
        ASSERT_EQ(whole.error, "") << text;
        for (const auto& layout : Layouts) {
            RawValue sliced;
            const bool read = engine::ReadInSlices(sliced, text, layout);
            // A document that would fill one slice is left to the whole read; slices of a byte cut
            // every one of these.
            if (!read) {
                EXPECT_NE(layout.sliceBytes, 1u) << text;
                continue;
            }
            EXPECT_TRUE(engine::DeepEquals(sliced, whole.value)) << text << " in slices of " << layout.sliceBytes;
            EXPECT_EQ(Json::Write(sliced), whole.written) << text << " in slices of " << layout.sliceBytes;
        }
    }
}

TEST(SlicedRead, MalformedTextsAreLeftToTheWholeRead) {
    for (const auto& text : Shifted(Malformed)) {
        ASSERT_NE(ReadWhole(text).error, "") << text;
        for (const auto& layout : Layouts) {
            RawValue sliced = "untouched";
            EXPECT_FALSE(engine::ReadInSlices(sliced, text, layout)) << text << " in slices of " << layout.sliceBytes;
            EXPECT_EQ(sliced.AsString(), "untouched") << text;
        }
    }
}

TEST(SlicedRead, TheFirstIntegerOutOfRangeInDocumentOrderIsTheError) {
    for (const auto& text : OutOfRange) {
        const auto whole = ReadWhole(text);
        ASSERT_NE(whole.error, "") << text;
        for (const auto& layout : {Layouts[0], Layouts[1]}) {
            RawValue sliced;
            try {
                engine::ReadInSlices(sliced, text, layout);
                ADD_FAILURE() << text << ": no error in slices of " << layout.sliceBytes;
            } catch (const engine::OverflowError& error) {
                EXPECT_EQ(error.what(), whole.error) << text << " in slices of " << layout.sliceBytes;
            }
        }
    }
}

// Parsed in slices, a document's nodes are its own as a whole read's are: they outlive it and
// take writes.
TEST(SlicedRead, NodesOutliveTheDocumentAndTakeWrites) {
    const std::string text = Valid[9];
    RawValue sliced;
    ASSERT_TRUE(engine::ReadInSlices(sliced, text, Layouts[0]));
    const auto notes = sliced.AsNode()->At("notes").AsNode();
    sliced = RawValue();
    EXPECT_EQ(notes->At("n2").AsString(), "the second note, longer than sixteen bytes");
    notes->Set("n1", "a note set after the parse, long enough for the heap");
    notes->Set("n3", 3);
    EXPECT_EQ(Json::Write(notes), R"({"n1":"a note set after the parse, long enough for the heap",)"
                                  R"("n2":"the second note, longer than sixteen bytes","n3":3})");
}

}  // namespace
