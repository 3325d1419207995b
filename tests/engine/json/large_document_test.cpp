// A document large enough that its parts are read on several threads must read exactly as one
// read in order: same entries in the same order, repeated keys replaced where they first stood,
// the first error in document order, and nodes that outlive the document and take writes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/json/json.h"

namespace {

using engine::Json;
using engine::RawNode;
using engine::RawNodePtr;
using engine::RawValue;

// A content-like table entry: nested nodes, a list, short, long and non-ASCII texts, numbers.
std::string EntryText(const std::string& id, int n) {
    return "{\"id\":\"" + id + "\",\"title\":\"Entr\u00e9e " + std::to_string(n) +
           " \u2603 a title long enough for the document's own memory\",\"level\":" + std::to_string(n % 50) +
           ",\"weight\":" + std::to_string(n) + ".5,\"enabled\":" + (n % 2 ? "true" : "false") +
           ",\"extra\":null,\"tags\":[\"t" + std::to_string(n % 7) + "\",\"\U0001F600 emoji tag\"," + std::to_string(n) +
           "],\"stats\":{\"health\":" + std::to_string(n * 3) + ",\"damage\":1e2,\"nested\":{\"deep\":[[" +
           std::to_string(-n) + "]]}}}";
}

// The text of a document and what reading it in order gives: each field applied with Set, which
// replaces a repeated key's value in place, as the reader does.
struct Document {
    std::string text = "{";
    RawNodePtr expected = RawNode::Make();

    void Field(RawNode& into, std::string& text, const std::string& key, const std::string& valueText) {
        if (text.back() != '{') text += ',';
        text += "\"" + key + "\":" + valueText;
        into.Set(key, Json::Parse(valueText));
    }
    // A section of count entries, with the given ids repeated at its end.
    void Section(const std::string& name, int count, const std::vector<int>& repeated = {}) {
        auto section = RawNode::Make();
        std::string sectionText = "{";
        for (int i = 0; i < count; ++i) Field(*section, sectionText, name + "_" + std::to_string(i), EntryText(name, i));
        for (int i : repeated) Field(*section, sectionText, name + "_" + std::to_string(i), EntryText(name + " again", -i));
        sectionText += "}";
        if (text.back() != '{') text += ',';
        text += "\"" + name + "\":" + sectionText;
        expected->Set(name, section);
    }
    void Close() { text += "}"; }
};

Document MakeDocument() {
    Document document;
    document.Section("weapons", 1500, {0, 700, 1499});
    document.Section("tiny", 2);
    document.Section("items", 2500, {1, 1250});
    // Long texts straight under a section: their bytes live in whichever part read them.
    {
        std::string notes = "{";
        auto expected = RawNode::Make();
        for (int i = 0; i < 3000; ++i)
            document.Field(*expected, notes, "note_" + std::to_string(i),
                           "\"note number " + std::to_string(i) + ", caf\u00e9 \u2603, longer than sixteen bytes\"");
        notes += "}";
        document.text += ",\"notes\":" + notes;
        document.expected->Set("notes", expected);
    }
    document.Field(*document.expected, document.text, "list", "[" + EntryText("listed", 1) + "," + EntryText("listed", 2) + "]");
    // A whole section repeated: the first is replaced where it stood.
    document.Section("weapons", 1200, {5});
    document.Section("avatars", 2000);
    document.Close();
    return document;
}

const Document& Large() {
    static const Document document = MakeDocument();
    return document;
}

TEST(LargeDocument, ReadsAsInOrderWithRepeatedKeysReplacedInPlace) {
    const auto& document = Large();
    ASSERT_GT(document.text.size(), 1u << 20);
    const auto root = Json::ParseNode(document.text);
    EXPECT_TRUE(engine::DeepEquals(root, document.expected));
    EXPECT_EQ(Json::Write(root), Json::Write(document.expected));

    std::string sections;
    for (const auto& [key, value] : *root) sections += key + " ";
    EXPECT_EQ(sections, "weapons tiny items notes list avatars ");
    const auto& weapons = *root->At("weapons").AsNode();
    EXPECT_EQ(weapons.Size(), 1200u);
    EXPECT_EQ(weapons.IndexOf("weapons_5"), 5);
    EXPECT_EQ(weapons.At("weapons_5").AsNode()->At("id").AsString(), "weapons again");
    EXPECT_EQ(weapons.At("weapons_6").AsNode()->At("weight").AsDouble(), 6.5);
    const auto& items = *root->At("items").AsNode();
    EXPECT_EQ(items.Size(), 2500u);
    EXPECT_EQ(items.IndexOf("items_1250"), 1250);
    EXPECT_EQ(items.At("items_1250").AsNode()->At("level").AsInteger(), 0);
    EXPECT_EQ(items.At("items_1250").AsNode()->At("stats").AsNode()->At("health").AsInteger(), -3750);
    EXPECT_EQ(root->At("notes").AsNode()->At("note_2999").AsString(),
              "note number 2999, caf\u00e9 \u2603, longer than sixteen bytes");
}

TEST(LargeDocument, TheFirstOutOfRangeIntegerInDocumentOrderIsTheError) {
    struct Case {
        const char* name;
        std::string text;
        std::string reported;
    };
    const auto& base = Large().text;
    auto replaced = [&](std::string text, const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const auto deepLate = "\"stats\":{\"health\":5997";
    const auto deeper = "\"deep\":[[-1999]]";
    const std::vector<Case> cases = {
        {"deep in the last section, another after it",
         replaced(replaced(base, deepLate, "\"stats\":{\"health\":9223372036854775809"), deeper, "\"deep\":[[9223372036854775810]]"),
         "9223372036854775809"},
        {"in a value a repeated key replaces, before one in a later section",
         replaced(replaced(base, "\"level\":0,\"weight\":700.5", "\"level\":18446744073709551615,\"weight\":700.5"), deeper,
                  "\"deep\":[[9223372036854775810]]"),
         "18446744073709551615"},
    };
    for (const auto& c : cases) {
        try {
            Json::ParseNode(c.text);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const engine::OverflowError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reported), std::string::npos) << c.name << ": " << error.what();
        }
    }
}

// The save storage hands out a parsed document's own nodes and writes into them after the parse.
TEST(LargeDocument, PartsOutliveTheDocumentTakeWritesAndCopyDeeply) {
    auto root = Json::ParseNode(Large().text);
    const auto notes = root->At("notes").AsNode();
    const auto entry = root->At("avatars").AsNode()->At("avatars_1999").AsNode();
    const auto tags = entry->At("tags").AsList();
    const auto copy = root->DeepCopy();
    const auto written = Json::Write(root);
    root->At("items").AsNode()->Set("items_0", RawNode::Make({{"replaced", "a text set after the parse, long enough"}}));
    root.reset();

    EXPECT_EQ(notes->At("note_1500").AsString(), "note number 1500, caf\u00e9 \u2603, longer than sixteen bytes");
    EXPECT_EQ(tags->At(1).AsString(), "\U0001F600 emoji tag");
    for (int i = 0; i < 100; ++i) notes->Set("note_" + std::to_string(i), "rewritten after the parse, " + std::to_string(i));
    notes->Set("note_added", RawValue(entry));
    entry->Set("title", "a title set after the parse, long enough for the heap");
    entry->At("stats").AsNode()->Set("armor", 4);
    tags->Add("a tag added after the parse");
    EXPECT_EQ(notes->IndexOf("note_42"), 42);
    EXPECT_EQ(notes->At("note_42").AsString(), "rewritten after the parse, 42");
    EXPECT_EQ(notes->At("note_added").AsNode()->At("title").AsString(), "a title set after the parse, long enough for the heap");
    EXPECT_EQ(entry->At("stats").AsNode()->IndexOf("armor"), 3);
    EXPECT_EQ(tags->Size(), 4u);

    EXPECT_EQ(Json::Write(copy), written);
    EXPECT_EQ(copy->At("items").AsNode()->At("items_0").AsNode()->At("id").AsString(), "items");
    EXPECT_EQ(copy->At("avatars").AsNode()->At("avatars_1999").AsNode()->At("stats").AsNode()->Size(), 3u);
}

}  // namespace
