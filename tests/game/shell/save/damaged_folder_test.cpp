/*
 * Starts the game on save folders damaged in different ways and checks which profile is loaded and
 * which files survive. Each test writes five slots and an index, applies one FolderCase and
 * snapshots the slots that must not change. It then opens the managers, lets the first save run
 * and compares the files. A last Init reads the folder again to prove that the save written after
 * the damage can be found.
 */
#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/base64.h"
#include "engine/base/md5.h"
#include "save_test_support.h"

namespace game {
namespace {

using testing::ShellManagersFixture;

// Binary mode keeps each "\n" as one byte on all platforms, which the byte-for-byte comparisons
// and the split at the checksum line depend on.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// Builds the JSON of a small valid profile. Record("u5", 905) has uid "u5", auth "key-u5" and
// last_save_ts 905.000000.
std::string Record(const std::string& uid, double lastSaveTs) {
    return R"({"player":{"first_launch_ts":100.0,"uid":")" + uid + R"(","auth":"key-)" + uid +
           R"(","name":"n","last_save_ts":)" + std::to_string(lastSaveTs) + "}}";
}

// Slot i holds the profile "u<i>" saved at 900 + i: "u5" is the newest.
std::string SlotName(int i) { return "/aforr10000" + std::to_string(i) + "0.sdat"; }

// Puts newlines between the names and none at the end: {5, 1} gives "/aforr1000050.sdat", a
// newline, then "/aforr1000010.sdat".
std::string Join(const std::vector<int>& slots) {
    std::string text;
    for (int i : slots) text += (text.empty() ? "" : "\n") + SlotName(i);
    return text;
}

// A folder as a run of the game leaves it, then damaged.
struct Folder {
    engine::DataFolder& data;
    std::filesystem::path Path(const std::string& name) const { return data.Resolve(name); }
    void Slot(int i, const std::string& text) const { WriteFile(Path(SlotName(i)), text); }
    void Index(const std::string& text) const { WriteFile(Path("/asn.fdat"), text); }
};

// An empty loadedUid means that a new player is expected. The kept lists follow from which slot
// the first save overwrites: the oldest one, slot 1, when all five load, or slot 5 when the newest
// is rejected and so counts as the oldest.
struct FolderCase {
    const char* name;
    std::function<void(const Folder&)> damage;
    std::string loadedUid;
    // Slots whose files are byte for byte the same after the start and its first save.
    std::vector<int> kept;
    // Files that must be gone after the start.
    std::vector<std::string> removed = {};
};

// An LZ4 literal of the newest save changed: the block still expands, to another document.
void FlipLiteral(const Folder& folder) {
    const auto text = engine::Files::ReadAllText(folder.Path(SlotName(5)));
    // The checksum line after the newline is put back unchanged, so it no longer matches the
    // altered save line.
    const auto end = text.find('\n');
    auto bytes = engine::Base64::Decode(text.substr(0, end));
    bytes[12] ^= 0x01;
    folder.Slot(5, engine::Base64::Encode(bytes) + text.substr(end));
}

// The list is built on the first call, so the suite registration below does not depend on the
// order in which globals are initialised.
const std::vector<FolderCase>& Cases() {
    static const std::vector<FolderCase> cases = {
        {"intact", [](const Folder&) {}, "u5", {2, 3, 4, 5}},
        {"index missing", [](const Folder& f) { std::filesystem::remove(f.Path("/asn.fdat")); }, "u5", {2, 3, 4, 5}},
        {"index empty", [](const Folder& f) { f.Index(""); }, "u5", {2, 3, 4, 5}},
        {"index is a folder",
         [](const Folder& f) {
             // The file has to go before a folder can take its name. The entry "x" keeps the
             // folder from being empty, so a plain remove cannot clear it away.
             std::filesystem::remove(f.Path("/asn.fdat"));
             std::filesystem::create_directories(f.Path("/asn.fdat") / "x");
         },
         "u5",
         {2, 3, 4, 5}},
        {"index is garbage", [](const Folder& f) { f.Index(std::string("\x01\x02 nothing\n\xff", 13)); }, "u5",
         {2, 3, 4, 5}},
        {"index names the three oldest", [](const Folder& f) { f.Index(Join({3, 1, 2})); }, "u5", {2, 3, 4, 5}},
        {"index older than the last slot write", [](const Folder& f) { f.Index(Join({4, 5, 1, 2, 3})); }, "u5",
         {2, 3, 4, 5}},
        {"an unindexed newer slot",
         [](const Folder& f) {
             // With six slots on disk the ring takes the five newest, 2 to 6. The first save
             // overwrites slot 2, and slot 1 stays untouched outside the ring.
             f.Slot(6, SaveCodec::EncodeSlot(Record("u6", 906)));
         },
         "u6",
         {1, 3, 4, 5, 6}},
        {"newest is {}", [](const Folder& f) { f.Slot(5, SaveCodec::EncodeSlot("{}")); }, "u4", {1, 2, 3, 4}},
        {"newest has an empty profile",
         [](const Folder& f) { f.Slot(5, SaveCodec::EncodeSlot(R"({"player":{}})")); },
         "u4",
         {1, 2, 3, 4}},
        {"newest uid is null",
         [](const Folder& f) { f.Slot(5, SaveCodec::EncodeSlot(R"({"player":{"uid":null,"name":"n"}})")); },
         "u4",
         {1, 2, 3, 4}},
        {"newest uid is a number",
         [](const Folder& f) { f.Slot(5, SaveCodec::EncodeSlot(R"({"player":{"uid":5,"auth":"a"}})")); },
         "u4",
         {1, 2, 3, 4}},
        {"newest resources are text",
         [](const Folder& f) {
             f.Slot(5, SaveCodec::EncodeSlot(R"({"player":{"uid":"u5","auth":"a","resources":"gold"}})"));
         },
         "u4",
         {1, 2, 3, 4}},
        {"newest is over 16 MiB",
         [](const Folder& f) {
             // Growing the file to one byte past the limit tests the size check right at its edge.
             std::filesystem::resize_file(f.Path(SlotName(5)), CryptoManager::MaxSlotBytes + 1);
         },
         "u4",
         {1, 2, 3, 4}},
        {"newest fails its checksum", FlipLiteral, "u4", {1, 2, 3, 4}},
        {"newest is a folder",
         [](const Folder& f) {
             std::filesystem::remove(f.Path(SlotName(5)));
             std::filesystem::create_directories(f.Path(SlotName(5)) / "x");
         },
         "u4",
         {1, 2, 3, 4}},
        {"newest written before slots had checksums",
         [](const Folder& f) { f.Slot(5, SaveCodec::Encode(Record("u5", 905))); },
         "u5",
         {2, 3, 4, 5}},
        {"leftovers of a killed run",
         [](const Folder& f) {
             // The temporary index holds a valid slot name, so the case also shows that its
             // content is not used: "u5" is loaded and not "u1".
             WriteFile(f.Path(SlotName(1) + ".tmp4242.7"), "torn");
             WriteFile(f.Path("/asn.fdat.tmp4242.8"), "torn");
             WriteFile(f.Path("/tmp_asn.fdat"), SlotName(1));
         },
         "u5",
         {2, 3, 4, 5},
         {SlotName(1) + ".tmp4242.7", "/asn.fdat.tmp4242.8", "/tmp_asn.fdat"}},
        {"every slot damaged",
         [](const Folder& f) {
             // "@" is not in the Base64 alphabet, so no slot decodes and the start falls back to a
             // new player with an empty uid.
             for (int i = 1; i <= 5; ++i) f.Slot(i, "@@@@");
         },
         "",
         {}},
    };
    return cases;
}

class DamagedFolder : public ShellManagersFixture, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(DamagedFolder, LoadsTheNewestProfileThatBuildsAndKeepsTheSlotsItDoesNotWrite) {
    const auto& c = GetParam();
    const Folder f{folder};
    // Written oldest first, so that file times agree with the saves' own.
    for (int i = 1; i <= 5; ++i) f.Slot(i, SaveCodec::EncodeSlot(Record("u" + std::to_string(i), 900 + i)));
    // The head of the index is the newest save and the second name is the next to be overwritten,
    // so the first save after an intact start goes to slot 1.
    f.Index(Join({5, 1, 2, 3, 4}));
    c.damage(f);
    // Taken after the damage, so the comparison covers what the start and its save do and not the
    // damage itself.
    std::map<int, std::string> before;
    for (int i : c.kept) before[i] = engine::Files::ReadAllText(f.Path(SlotName(i)));

    Open();
    EXPECT_EQ(players.Self()->Uid(), c.loadedUid);
    for (const auto& name : c.removed) EXPECT_FALSE(std::filesystem::exists(f.Path(name))) << name;
    Frame();
    ASSERT_TRUE(crypto.IsSaveRunning()) << "the start saves at once";
    FinishSave();
    for (const auto& [i, text] : before) EXPECT_EQ(engine::Files::ReadAllText(f.Path(SlotName(i))), text) << i;
    // True just for the case that puts a folder in place of slot 5; its content must survive, so
    // the save has to go elsewhere.
    if (std::filesystem::is_directory(f.Path(SlotName(5)))) {
        EXPECT_TRUE(std::filesystem::exists(f.Path(SlotName(5)) / "x")) << "the folder in the slot's place";
    }

    // The next start finds what this one saved.
    crypto.Init(nullptr);
    EXPECT_EQ(GetString(TryGetNode(crypto.GetData(references), "player"), "uid", "<none>"), c.loadedUid);
}

INSTANTIATE_TEST_SUITE_P(States, DamagedFolder, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<FolderCase>& info) {
                             // Test names may not hold spaces or punctuation, so "newest is {}"
                             // becomes "newest_is___". The cast is needed because isalnum is
                             // undefined for negative char values.
                             std::string name;
                             for (const char ch : std::string(info.param.name))
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

}  // namespace
}  // namespace game
