/*
 * Runs the vorx-content tool as a child process and checks its exit code, its output and the files
 * it leaves behind. The fixture finds the tool through an environment variable and gives each test
 * an empty work folder; Run sends the child's output to files there and returns it as an Outcome.
 * The tests pack and unpack a document, feed the tool damaged or wrongly shaped input, and compare
 * its error line with the words it has to mention. Faulty documents are made either from empty
 * tables or from a copy of the repository's content with one value replaced.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/source_tree.h"
#include "engine/json/json.h"
#include "game/core/references.h"

// POSIX leaves this declaration to the program. It is passed on so that the child gets the same
// environment as the test.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The exit code stays -1 when the tool could not be started or was ended by a signal.
struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Binary, so that blobs come back byte for byte. A file that cannot be opened reads as an empty
// string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces what the file held. The stream is closed on return, so the data is written out before a
// tool is run on it.
void WriteAll(const fs::path& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

class VorxContentTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test goes on without a tool.
    void SetUp() override {
        const char* binDir = std::getenv("VORX_BIN_DIR");
        ASSERT_NE(binDir, nullptr) << "VORX_BIN_DIR names the folder of the built tools";
        _tool = fs::path(binDir) / "vorx-content";
        ASSERT_TRUE(fs::exists(_tool)) << _tool;
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep runs that happen at the same time out of each
        // other's folder.
        _dir = fs::path(testing::TempDir()) / ("vorx_content_" + std::to_string(::getpid()) + "_" + test->name());
        // An earlier process with the same id may have left this folder behind, and FilesBesides
        // would report its files.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }

    void TearDown() override { fs::remove_all(_dir); }

    fs::path Path(const std::string& name) const { return _dir / name; }

    // Starts the tool with these arguments and waits for it to end. Output goes to files and not
    // pipes: a full pipe would block the child while this process sits in waitpid without reading.
    Outcome Run(const std::vector<std::string>& args) const {
        std::vector<std::string> all{_tool.string()};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of all, which must not change or go away before the
        // spawn.
        for (auto& arg : all) argv.push_back(arg.data());
        argv.push_back(nullptr);

        const std::string outPath = (_dir / "stdout.txt").string();
        const std::string errPath = (_dir / "stderr.txt").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        Outcome outcome;
        // The tool is started by its path, without a search of PATH. The error is the return
        // value, not errno.
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The -1 returned here would satisfy a test that expects a failing exit code, so the added
        // failure is what makes the test fail.
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << _tool;
            return outcome;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = ReadAll(outPath);
        outcome.err = ReadAll(errPath);
        // Removed so that FilesBesides sees just what the tool and the test wrote.
        fs::remove(outPath);
        fs::remove(errPath);
        return outcome;
    }

    // Files in the work folder other than the ones the test wrote itself.
    std::vector<std::string> FilesBesides(const std::vector<std::string>& expected) const {
        // The order of a directory listing is not fixed; the callers only compare the result with
        // an empty list.
        std::vector<std::string> others;
        for (const auto& entry : fs::directory_iterator(_dir)) {
            const std::string name = entry.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end()) others.push_back(name);
        }
        return others;
    }

    // The shape of a reported failure: a non-zero exit code and one line that starts with the
    // tool's name and ends in a newline. The ASSERT leaves only this function, so the calling test
    // carries on.
    static void ExpectOneErrorLine(const Outcome& outcome) {
        EXPECT_NE(outcome.exitCode, 0);
        // Needed before the newline check: for an empty text size() - 1 wraps round to npos, which
        // is also what find returns, and the two would compare equal.
        ASSERT_FALSE(outcome.err.empty());
        // With position 0, rfind only tries the very start, which makes this a prefix test.
        EXPECT_EQ(outcome.err.rfind("vorx-content: ", 0), 0u) << outcome.err;
        // The first newline must be the last character, so a second line or a missing line end
        // fails.
        EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
    }

    fs::path _tool;
    fs::path _dir;
};

// Holds values a careless format would change: 9007199254740993 is 2^53 + 1, which a double cannot
// hold, 2.0 stands beside whole numbers, and there are escapes, a surrogate pair and empty
// containers. The keys are not in alphabetical order, so sorting them would show.
const std::string Document = R"({
  "zeta": {"type": "melee", "damage": 12, "range": 1.5, "big": 9007199254740993, "neg": -4.0e-3},
  "alpha": [1, 2.0, "two", true, false, null, {"b": {}, "a": []}],
  "middle": {"\u00e9t\u00e9": "\ud83d\ude00 \"quoted\" \\ back", "empty": ""}
})";

TEST_F(VorxContentTest, PackThenUnpackGivesTheSameDocument) {
    WriteAll(Path("in.json"), Document);
    const Outcome pack = Run({"pack", Path("in.json").string(), Path("blob.bin").string()});
    ASSERT_EQ(pack.exitCode, 0) << pack.err;
    EXPECT_EQ(pack.err, "");
    const Outcome unpack = Run({"unpack", Path("blob.bin").string(), Path("out.json").string()});
    ASSERT_EQ(unpack.exitCode, 0) << unpack.err;

    // Compared as parsed documents, since the spacing and number spelling of the text may differ
    // after a round trip.
    const auto original = engine::Json::ParseNode(Document);
    const auto back = engine::Json::ParseNode(ReadAll(Path("out.json")));
    EXPECT_TRUE(engine::DeepEquals(original, back)) << ReadAll(Path("out.json"));
    // The order of the top-level keys is checked on its own, against the order in which Document
    // writes them.
    std::vector<std::string> keys;
    for (const auto& [key, value] : *back) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "middle"}));
    // Also fails if the tool leaves a temporary file beside its output.
    EXPECT_EQ(FilesBesides({"in.json", "blob.bin", "out.json"}), std::vector<std::string>{});
}

TEST_F(VorxContentTest, DamagedBlobIsRefusedAndNothingIsWritten) {
    WriteAll(Path("in.json"), Document);
    ASSERT_EQ(Run({"pack", Path("in.json").string(), Path("blob.bin").string()}).exitCode, 0);
    const std::string blob = ReadAll(Path("blob.bin"));
    // Keeps the offsets below in range: with at least 9 bytes, size() - 4 is 5 or more, so the
    // trailer bytes are also distinct from the first byte.
    ASSERT_GT(blob.size(), 8u);

    std::vector<std::pair<std::string, std::string>> damaged = {
        {"truncated by one", blob.substr(0, blob.size() - 1)},
        {"truncated by half", blob.substr(0, blob.size() / 2)},
        {"trailer only", blob.substr(blob.size() - 4)},
        {"empty", ""},
        {"not a blob", Document},
    };
    // Flips the format can always see: the first token, and each trailer byte.
    for (std::size_t at : {std::size_t{0}, blob.size() - 4, blob.size() - 3, blob.size() - 2, blob.size() - 1}) {
        std::string flipped = blob;
        // Flipping one bit with an exclusive or changes the byte whatever its value was, as 0x41
        // becomes 0x51.
        flipped[at] = static_cast<char>(flipped[at] ^ 0x10);
        damaged.emplace_back("bit flipped at " + std::to_string(at), flipped);
    }
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(what);
        // Each round overwrites the same file, so the list of expected files stays the same for
        // every kind of damage.
        WriteAll(Path("bad.bin"), bytes);
        const Outcome outcome = Run({"unpack", Path("bad.bin").string(), Path("out.json").string()});
        ExpectOneErrorLine(outcome);
        EXPECT_NE(outcome.err.find("bad.bin is not a content blob"), std::string::npos) << outcome.err;
        // out.json is not in the list: a refused blob must not leave even an empty or partial
        // output.
        EXPECT_EQ(FilesBesides({"in.json", "blob.bin", "bad.bin"}), std::vector<std::string>{});
    }
}

// The tool may not truncate its output before the input has proved readable, or the previous text
// would be lost.
TEST_F(VorxContentTest, FailureLeavesAnExistingOutputAlone) {
    WriteAll(Path("out.json"), "previous");
    WriteAll(Path("bad.bin"), "garbage that is not a blob");
    ExpectOneErrorLine(Run({"unpack", Path("bad.bin").string(), Path("out.json").string()}));
    EXPECT_EQ(ReadAll(Path("out.json")), "previous");
}

// Covers an unknown command, too few and too many paths, a missing input, a document that is an
// array, broken JSON, and an output folder that does not exist.
TEST_F(VorxContentTest, BadArgumentsAndInputsGiveOneLine) {
    WriteAll(Path("list.json"), "[1, 2]");
    WriteAll(Path("broken.json"), R"({"a": )");
    WriteAll(Path("in.json"), Document);
    const std::vector<std::vector<std::string>> cases = {
        {"frobnicate", "a", "b"},
        {"pack", Path("in.json").string()},
        {"unpack", Path("in.json").string(), Path("x").string(), Path("y").string()},
        {"pack", Path("missing.json").string(), Path("x.bin").string()},
        {"pack", Path("list.json").string(), Path("x.bin").string()},
        {"pack", Path("broken.json").string(), Path("x.bin").string()},
        {"pack", Path("in.json").string(), Path("no_such_dir/x.bin").string()},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        ExpectOneErrorLine(Run(args));
        // Neither an output nor a leftover may appear, whichever step the case fails at.
        EXPECT_EQ(FilesBesides({"list.json", "broken.json", "in.json"}), std::vector<std::string>{});
    }
}

// Both forms of the command are looked for in the error output; the one-line rule of the other
// failures is not applied here.
TEST_F(VorxContentTest, NoArgumentsPrintsUsage) {
    const Outcome outcome = Run({});
    EXPECT_NE(outcome.exitCode, 0);
    EXPECT_NE(outcome.err.find("vorx-content pack IN.json OUT.bin"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find("vorx-content unpack IN.bin OUT.json"), std::string::npos) << outcome.err;
}

// The same content is checked first as JSON and then packed, and both reports must be equal to the
// last byte. As the two runs read different paths, the report cannot contain the name of its
// input.
TEST_F(VorxContentTest, CheckOpensTheGamesContentAsDocumentAndAsBlob) {
    const std::string content = (engine::SourceTree() / "content/content.json").string();
    const Outcome text = Run({"check", content});
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("requirements: "), std::string::npos) << text.out;
    ASSERT_EQ(Run({"pack", content, Path("content.bin").string()}).exitCode, 0);
    const Outcome blob = Run({"check", Path("content.bin").string()});
    EXPECT_EQ(blob.exitCode, 0) << blob.err;
    EXPECT_EQ(blob.out, text.out);
}

// Every table section empty, but for the given sections and without the one named.
std::string TablesWith(const std::string& sections, const std::string& without = "") {
    const auto document = game::RawNode::Make();
    // The names come from the game's own list, so a table added there is also present here without
    // a change to the tests.
    for (const auto& table : game::References::TableKeys())
        if (table != without) document->Set(table, game::RawNode::Make());
    const auto replaced = engine::Json::ParseNode(sections);
    // Set last, so a given section takes the place of the empty one. TablesWith("{}", "states")
    // replaces nothing and just lacks states.
    for (const auto& [key, value] : *replaced) document->Set(key, value);
    return engine::Json::Write(document);
}

TEST_F(VorxContentTest, CheckNamesTheTableEntryAndCauseOfAFault) {
    // Among the faults are an unknown type, a missing table, a transition to a node that is not
    // defined, and two external behaviours that refer to each other.
    const struct {
        std::string document;
        // Each word is searched for separately, so the message may be reworded as long as it still
        // names these.
        std::vector<std::string> mentioned;
    } cases[] = {
        {TablesWith(R"({"requirements":{"gate":{"type":"nope"}}})"), {"requirements", "gate", "nope"}},
        {TablesWith(R"({"states":{"hide":{"type":"in_bush_not_visible"}}})"), {"states", "hide", "requirement"}},
        {TablesWith("{}", "states"), {"states"}},
        {TablesWith(R"({"effects":{"heal":{"type":"tick","reward":{"type":"empty"}}}})"),
         {"effects", "heal", "attach_reward"}},
        {TablesWith(R"({"effects":{"heal":{"type":"tick","reward":{}}}})"), {"effects", "heal"}},
        {TablesWith(R"({"requirements":[]})"), {"requirements"}},
        {TablesWith(R"({"behaviours":{"bot":{"type":"state_machine","start_node":"idle","nodes":{"idle":{)"
                    R"("transitions":{"chase":{"type":"true"}},"behaviour_tree":{"type":"null"}}}}}})"),
         {"behaviours", "bot", "chase"}},
        {TablesWith(R"({"behaviours":{"a":{"type":"external","id":"b"},"b":{"type":"external","id":"a"}}})"),
         {"behaviours", "\"a\"", "itself"}},
        {"not json", {"not a content document"}},
    };
    for (const auto& c : cases) {
        WriteAll(Path("doc.json"), c.document);
        const Outcome outcome = Run({"check", Path("doc.json").string()});
        ExpectOneErrorLine(outcome);
        for (const auto& word : c.mentioned) EXPECT_NE(outcome.err.find(word), std::string::npos) << outcome.err;
    }
}

// Each case takes the repository's content and replaces one whole top-level section, so the rest
// of the document is as the game uses it.
TEST_F(VorxContentTest, CheckRefusesWhatStartUpCannotOpenNamingTheTableAndKey) {
    const auto content = engine::Json::ParseNode(ReadAll(engine::SourceTree() / "content/content.json"));
    const struct {
        const char* key;
        const char* value;
        // Names are mostly expected with their quotes, so that the bare word elsewhere in the
        // message does not count as a match.
        std::vector<std::string> mentioned;
    } cases[] = {
        {"resources", "null", {"\"resources\"", "null"}},
        {"resources", "[1]", {"\"resources\""}},
        {"resources", R"({"gold": {"type": "no_such_kind"}})", {"\"resources\"", "\"gold\"", "no_such_kind"}},
        {"player", "null", {"\"player\"", "null"}},
        {"player", "5", {"\"player\""}},
        {"player", R"({"player": 5})", {"\"player\""}},
        {"player", R"({"player": {"uid": 7}})", {"\"player\"", "uid"}},
        {"player", R"({"player": {"resources": "gold"}})", {"\"player\""}},
        {"scene_views", R"({"lobby": {"type": "nope", "param": null}})", {"\"scene_views\"", "\"lobby\"", "nope"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + ": " + c.value);
        // A fresh copy for each case; otherwise the faults would pile up and an earlier one could
        // be reported in place of the one under test.
        auto document = content->DeepCopy();
        // Parse and not ParseNode, because the values include null, a plain number and an array.
        document->Set(c.key, engine::Json::Parse(c.value));
        WriteAll(Path("doc.json"), engine::Json::Write(document));
        const Outcome outcome = Run({"check", Path("doc.json").string()});
        ExpectOneErrorLine(outcome);
        for (const auto& word : c.mentioned) EXPECT_NE(outcome.err.find(word), std::string::npos) << outcome.err;
    }
}

TEST_F(VorxContentTest, CheckRefusesWrongShapedGoodsNamingSectionEntryAndKey) {
    // An entry without the braces of its table, to be joined into the case below whose stack has
    // the same id, gun.
    const std::string weapon = R"("gun":{"speed_modifier":1,"attack_action":{"type":"simple"}})";
    const struct {
        std::string sections;
        // The path down to the fault. Where the cells are "0" and "a", for instance, the message
        // has to name "a", the key that is not a number.
        std::vector<std::string> mentioned;
    } cases[] = {
        {R"({"weapons":{"axe":{"attack_range":2}}})", {"weapons", "axe", "attack_action"}},
        {R"({"weapons":{"axe":{"attack_action":{"type":"simple"},"damage_tree":[[1,[2]]]}}})",
         {"weapons", "axe", "damage_tree"}},
        {R"({"items":{"gun":{"type":"laser"}}})", {"items", "gun", "laser"}},
        {R"({"inventory_stacks":{"wood":{"type":"limited","max_amount":"lots"}}})",
         {"inventory_stacks", "wood", "max_amount"}},
        {R"({"inventory_stacks":{"wood":{"type":"heap"}}})", {"inventory_stacks", "wood", "heap"}},
        {R"({"weapons":{)" + weapon + R"(},"inventory_stacks":{"gun":{"type":"weapon"}}})", {"inventory_stacks", "gun"}},
        {R"({"inventories":{"bag":{"cells":{"0":{"type":"simple","writable":"no"}}}}})",
         {"inventories", "bag", "\"0\"", "writable"}},
        {R"({"inventories":{"worn":{"cells":{"0":{"type":"equip"},"a":{"type":"equip"}}}}})",
         {"inventories", "worn", "\"a\""}},
        {R"({"inventories":{"bag":{"slots":{}}}})", {"inventories", "bag", "cells"}},
    };
    for (const auto& c : cases) {
        // TablesWith fills in the other tables as empty ones, so a case lists only the sections it
        // is about.
        WriteAll(Path("doc.json"), TablesWith(c.sections));
        const Outcome outcome = Run({"check", Path("doc.json").string()});
        ExpectOneErrorLine(outcome);
        for (const auto& word : c.mentioned) EXPECT_NE(outcome.err.find(word), std::string::npos) << outcome.err;
    }
}

// Replaces a single key deep inside an entry of the repository's content. The cases rely on
// entries such as bot_gunner, fall_b and supply_crate being in that content, so renaming one there
// means changing it here.
TEST_F(VorxContentTest, CheckRefusesWrongShapedKindsViewsAndUsesNamingTableEntryAndKey) {
    const auto content = engine::Json::ParseNode(ReadAll(engine::SourceTree() / "content/content.json"));
    const struct {
        const char* table;
        const char* entry;
        const char* key;
        const char* value;
        std::vector<std::string> mentioned;
    } cases[] = {
        {"avatars", "bot_gunner", "inventory_items", R"([["medkit", 1]])", {"inventory_items"}},
        {"avatars", "bot_gunner", "equip_items", R"(["pistol"])", {"equip_items"}},
        {"avatars", "bot_gunner", "default_weapon", R"("bow")", {"default_weapon", "bow"}},
        {"avatars", "bot_gunner", "behaviour", R"({"type": "dance"})", {"behaviour", "dance"}},
        {"avatars", "bot_gunner", "kill_reward", "null", {"kill_reward"}},
        {"avatars", "bot_gunner", "stats", R"({"health": "full"})", {"stats", "health"}},
        {"avatars_view", "bot_gunner", "name", R"({"type": "shout"})", {"name", "shout"}},
        {"death_animation_views", "fall_b", "forces", R"({"spine": [1, 2]})", {"spine"}},
        {"inventory_stack_view", "knife", "bodypart", R"("hand")", {"bodypart"}},
        {"inventory_stacks", "berries", "use_behaviour", R"({"type": "composite", "behaviours": [{}]})",
         {"use_behaviour"}},
        {"inventory_stacks", "supply_crate", "use_behaviour", R"({"type": "probability_reward", "items": 3})",
         {"use_behaviour", "items"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.entry + " " + c.key);
        auto document = content->DeepCopy();
        // Walks from the table to the entry and sets the key in place within the copy. The third
        // case, for example, gives avatars, bot_gunner, default_weapon the value "bow".
        game::GetNode(game::GetNode(document, c.table), c.entry)->Set(c.key, engine::Json::Parse(c.value));
        WriteAll(Path("doc.json"), engine::Json::Write(document));
        const Outcome outcome = Run({"check", Path("doc.json").string()});
        ExpectOneErrorLine(outcome);
        // Table and entry are required for every case, so the lists above hold only the key and
        // the cause.
        EXPECT_NE(outcome.err.find(std::string("\"") + c.table + "\""), std::string::npos) << outcome.err;
        EXPECT_NE(outcome.err.find(std::string("\"") + c.entry + "\""), std::string::npos) << outcome.err;
        for (const auto& word : c.mentioned) EXPECT_NE(outcome.err.find(word), std::string::npos) << outcome.err;
    }
}

TEST_F(VorxContentTest, TypesListsEveryFamilyInRegistrationOrder) {
    const Outcome outcome = Run({"types"});
    ASSERT_EQ(outcome.exitCode, 0);
    // The newline is part of the match, so a further type at the end of this family would fail the
    // test.
    EXPECT_NE(outcome.out.find("IComprasion: lesser equal\n"), std::string::npos) << outcome.out;
    // Alphabetical order would put IRequirement before IResource, so a sorted listing fails here.
    EXPECT_LT(outcome.out.find("IResource:"), outcome.out.find("IRequirement:"));
    EXPECT_LT(outcome.out.find("IAmount:"), outcome.out.find("IText:"));
}

}  // namespace
