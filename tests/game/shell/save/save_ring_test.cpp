/*
 * Tests the ring of five save slots and its index file: creation, rotation, save timing, recovery
 * from damage and retries after failed writes. The head of the ring names the newest save, and
 * each save goes to the second name, which then becomes the head while the old head moves to the
 * end. Tests drive this with Open, Frame and FinishSave, then read the files directly. Calling
 * Init again stands for a restart, since it reads the folder anew, and LoadedName shows which
 * profile that start would use.
 */
#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/base64.h"
#include "save_test_support.h"

namespace game {
namespace {

using testing::LogCapture;
using testing::ShellManagersFixture;

// Splits at newlines and keeps empty pieces: "a\n" gives "a" and "", and an empty text gives one
// empty line, so the first element exists for any input.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        // find returns npos on the last line; min turns that into the text's end, and start then
        // moves past the size and ends the loop.
        const auto end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The reverse of Lines: newlines between the names and none after the last, which is the exact
// form the index file is compared with.
std::string Join(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : "\n") + name;
    return text;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

using SaveRingTest = ShellManagersFixture;

TEST_F(SaveRingTest, FirstStartMakesFiveEmptySlotsAndTheIndexAndLoadsACopyOfTheTemplate) {
    crypto.Init(nullptr);
    const auto ring = crypto.Ring();
    ASSERT_EQ(ring.size(), 5u);
    for (std::size_t i = 0; i < ring.size(); ++i) {
        SCOPED_TRACE(ring[i]);
        // Six free digits are followed by the slot's position, so the slot at position 3 could be
        // "/aforr1234563.sdat". The last digit keeps the five names distinct even if the others
        // were to repeat.
        EXPECT_TRUE(std::regex_match(ring[i], std::regex("/aforr[0-9]{6}" + std::to_string(i) + "\\.sdat")));
        ASSERT_TRUE(engine::Files::Exists(Slot(ring[i])));
        EXPECT_EQ(engine::Files::ReadAllText(Slot(ring[i])), "");
        // Other users of the system must not be able to read a slot.
        EXPECT_EQ(std::filesystem::status(Slot(ring[i])).permissions() & std::filesystem::perms::others_read,
                  std::filesystem::perms::none);
    }
    EXPECT_EQ(Index(), Join(ring));

    const auto document = crypto.GetData(references);
    const auto player = references.GetNode("player");
    // Equal text but different nodes: the new player is a copy. The change made below would
    // otherwise reach the template, and later new players would start from it.
    EXPECT_EQ(engine::Json::Write(document), engine::Json::Write(player));
    EXPECT_NE(document, player) << "the template itself was handed out";
    document->Set("player", RawNode::Make({{"name", "changed"}}));
    EXPECT_EQ(GetString(TryGetNode(references.GetNode("player"), "player"), "name", ""), "Hero");
}

TEST_F(SaveRingTest, ShortIndexGivesWayToAFullPreviousIndexWithoutRewriting) {
    const std::vector<std::string> five = {"/aforr1111110.sdat", "/aforr1111111.sdat", "/aforr1111112.sdat",
                                           "/aforr1111113.sdat", "/aforr1111114.sdat"};
    // An older index kept full paths; the name from "/aforr" on is the slot.
    const std::string shortIndex = "/aforr2222220.sdat\n/some/old/path/aforr2222221.sdat\nx\n/aforr2222222.sdat";
    // Three of the four lines yield a slot name and "x" does not, so this index falls short of
    // five and the previous one is used.
    WriteFile(folder.Resolve("/asn.fdat"), shortIndex);
    WriteFile(folder.Resolve("/old_asn.fdat"), Join(five));
    crypto.Init(nullptr);
    EXPECT_EQ(crypto.Ring(), five);
    // Reading must not repair the files: both indexes keep their bytes, including the unusable
    // line.
    EXPECT_EQ(Index(), shortIndex);
    EXPECT_EQ(Index("/old_asn.fdat"), Join(five));
}

TEST_F(SaveRingTest, FullPathLinesAreCutToTheSlotName) {
    WriteFile(folder.Resolve("/asn.fdat"),
              "/data/user/0/files/aforr3333330.sdat\n/aforr3333331.sdat\nC:/x/aforr3333332.sdat\n"
              "/aforr3333333.sdat\n/aforr3333334.sdat");
    crypto.Init(nullptr);
    // Whatever stands before "/aforr" is dropped, be it a Unix path or one with a drive letter,
    // and the order of the lines is kept.
    EXPECT_EQ(crypto.Ring(), (std::vector<std::string>{"/aforr3333330.sdat", "/aforr3333331.sdat",
                                                       "/aforr3333332.sdat", "/aforr3333333.sdat",
                                                       "/aforr3333334.sdat"}));
}

TEST_F(SaveRingTest, FirstSaveWritesTheSecondSlotAndTheIndexRotates) {
    Open();
    const auto before = crypto.Ring();
    Frame();
    ASSERT_TRUE(crypto.IsSaveRunning()) << "both marks start set: the first frame saves";
    FinishSave();
    // The head counts as the newest save even while all slots are empty, so the first write goes
    // to the second name.
    EXPECT_NE(engine::Files::ReadAllText(Slot(before[1])), "");
    for (std::size_t i : {0u, 2u, 3u, 4u}) EXPECT_EQ(engine::Files::ReadAllText(Slot(before[i])), "");
    const std::vector<std::string> rotated = {before[1], before[2], before[3], before[4], before[0]};
    EXPECT_EQ(crypto.Ring(), rotated);
    EXPECT_EQ(Index(), Join(rotated));
    // The previous index keeps the order from before the save, which gives the next start a full
    // list to fall back on if the current one is short.
    EXPECT_EQ(Index("/old_asn.fdat"), Join(before));
    EXPECT_FALSE(engine::Files::Exists(folder.Resolve("/tmp_asn.fdat")));

    // Each save takes the next slot; after five every slot holds a save and the newest leads.
    std::vector<std::string> heads = {crypto.Ring()[0]};
    // Four more saves go to before[2], before[3], before[4] and before[0], which completes one
    // turn of the ring.
    for (int i = 0; i < 4; ++i) {
        SaveNamed("p" + std::to_string(i));
        heads.push_back(crypto.Ring()[0]);
        EXPECT_EQ(Lines(Index())[0], heads.back());
    }
    // Both lists are sorted because the question is whether each slot led once, not in which
    // order.
    std::sort(heads.begin(), heads.end());
    auto all = before;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(heads, all);
    EXPECT_EQ(LoadedName(), "p3");
}

TEST_F(SaveRingTest, PlainSaveWaitsMoreThanThreeSecondsAndAnImportantOneGoesAtOnce) {
    Open();
    Frame();
    FinishSave();
    const double start = clock.now;
    auto& gold = players.Self()->Resources()["gold"];
    // Runs one frame and reports whether a save began. A started save is finished here, so that
    // the next call does not see it still running.
    auto saveStarts = [&] {
        Frame();
        const bool started = crypto.IsSaveRunning();
        if (started) FinishSave();
        return started;
    };

    gold.SetAmount(1);
    EXPECT_TRUE(players.IsNeedSave());
    EXPECT_FALSE(players.IsNeedImportantSave());
    clock.now = start + 2.5;
    EXPECT_FALSE(saveStarts());
    clock.now = start + 3.0;
    EXPECT_FALSE(saveStarts()) << "3 s exactly is not more than 3 s";
    clock.now = start + 3.001;
    EXPECT_TRUE(saveStarts());
    EXPECT_FALSE(players.IsNeedSave());

    gold.SetAmount(2);
    // One second is less than the plain pause, so the second change alone starts nothing. The
    // important mark then does, on a frame with the same clock.
    clock.now += 1;
    EXPECT_FALSE(saveStarts());
    players.ImportantChangePlayer();
    EXPECT_TRUE(saveStarts()) << "an important save waits for nothing";
    // The important save also carries the plain change to gold that was still waiting; -1 would
    // mean that the amount is missing.
    EXPECT_EQ(GetDouble(TryGetNode(TryGetNode(TryGetNode(crypto.GetData(references), "player"), "resources"), "gold"),
                        "amount", -1),
              2);
}

TEST_F(SaveRingTest, DisposeTurnsAutosaveOff) {
    Open();
    // Both save marks start set, so without Dispose the frame below would start a save.
    crypto.Dispose();
    Frame();
    EXPECT_FALSE(crypto.IsSaveRunning());
}

// One way to spoil a slot file, applied in place to the path it is given.
struct Damage {
    const char* name;
    void (*apply)(const std::filesystem::path& slot);
};

// Cuts the text to its first half. An empty slot stays empty, so this can be run over a ring that
// is not yet full.
void Truncate(const std::filesystem::path& slot) {
    const auto text = engine::Files::ReadAllText(slot);
    WriteFile(slot, text.substr(0, text.size() / 2));
}

// A slot's save line and what follows it (its checksum line).
std::pair<std::string, std::string> SplitSlot(const std::filesystem::path& slot) {
    const auto text = engine::Files::ReadAllText(slot);
    // A slot without a newline is all save line, and the second part is then empty.
    const auto end = std::min(text.find('\n'), text.size());
    return {text.substr(0, end), text.substr(end)};
}

// Flips one bit of the stored bytes and writes them back as a well-formed file.
void FlipBit(const std::filesystem::path& slot, std::size_t at) {
    const auto [line, rest] = SplitSlot(slot);
    auto bytes = engine::Base64::Decode(line);
    // An offset past the end lands on the last byte. The save line must decode to at least one
    // byte, or the size minus one would wrap around.
    bytes[std::min(at, bytes.size() - 1)] ^= 0x10;
    WriteFile(slot, engine::Base64::Encode(bytes) + rest);
}

// Hits the last byte but one of the decoded line, so the line must decode to two bytes or more.
// The checksum line is written back as it was.
void FlipLengthBit(const std::filesystem::path& slot) {
    FlipBit(slot, engine::Base64::Decode(SplitSlot(slot).first).size() - 2);
}
void FlipBlockBit(const std::filesystem::path& slot) { FlipBit(slot, 0); }
void Empty(const std::filesystem::path& slot) { WriteFile(slot, ""); }
// "@" lies outside the Base64 alphabet, so decoding has to fail although the original text follows
// unchanged.
void NotBase64(const std::filesystem::path& slot) { WriteFile(slot, "@@@@" + engine::Files::ReadAllText(slot)); }
// The text decodes and is valid JSON, but player is a list. The slot has to be rejected for its
// content and not for its encoding.
void NotAProfile(const std::filesystem::path& slot) {
    WriteFile(slot, game::SaveCodec::Encode(R"({"player": [1, 2]})"));
}

TEST_F(SaveRingTest, DamagedNewestSlotLoadsThePreviousProfile) {
    const std::vector<Damage> damages = {{"truncated", Truncate},       {"length bit flipped", FlipLengthBit},
                                         {"block bit flipped", FlipBlockBit}, {"emptied", Empty},
                                         {"not Base64", NotBase64},     {"no profile", NotAProfile}};
    Open();
    Frame();
    FinishSave();
    SaveNamed("first");
    // Each round leaves "first" as the newest intact save, so the next "second" again has it right
    // behind to fall back on.
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        SaveNamed("second");
        ASSERT_EQ(LoadedName(), "second");
        const std::string newest = crypto.Ring()[0];
        damage.apply(Slot(newest));
        // A new capture for each case, so the message found below belongs to this slot and this
        // damage.
        LogCapture log;
        crypto.Init(nullptr);
        EXPECT_EQ(LoadedName(), "first");
        EXPECT_TRUE(log.Contains("save slot " + newest + " skipped"));
        // The damaged slot is the oldest now; the next saves go on around the ring.
        SaveNamed("first");
    }
}

TEST_F(SaveRingTest, EveryDamagedSlotFallsBackToANewPlayer) {
    Open();
    Frame();
    FinishSave();
    // One slot holds a save and the other four are still empty. Cutting them all leaves nothing to
    // load, so the template's "Hero" appears.
    for (const auto& name : crypto.Ring()) Truncate(Slot(name));
    crypto.Init(nullptr);
    EXPECT_EQ(LoadedName(), "Hero");
}

TEST_F(SaveRingTest, TemporaryFilesOfAnInterruptedWriteAreIgnored) {
    Open();
    Frame();
    FinishSave();
    SaveNamed("first");
    const auto ring = crypto.Ring();
    // A write of the next slot and of the index cut off before their renames.
    const std::string torn = game::SaveCodec::Encode(R"({"player":{"name":"torn"}})").substr(0, 20);
    WriteFile(Slot(ring[1]).string() + ".tmp4242.0", torn);
    // This index would make the next slot the head. Since it was never renamed into place, the
    // ring must stay as the real index has it.
    WriteFile(folder.Resolve("/tmp_asn.fdat"), ring[1] + "\n" + ring[0]);
    crypto.Init(nullptr);
    EXPECT_EQ(crypto.Ring(), ring);
    EXPECT_EQ(LoadedName(), "first");
    // The next save completes over the leftovers.
    SaveNamed("second");
    // Init reads from disk, so this shows that the save and its index were completed despite files
    // left from the earlier write.
    crypto.Init(nullptr);
    EXPECT_EQ(LoadedName(), "second");
}

TEST_F(SaveRingTest, IndexLinesOutsideTheRingAreIgnored) {
    Open();
    Frame();
    FinishSave();
    SaveNamed("first");
    const auto ring = crypto.Ring();
    const auto outside = scratch.path / "escape.sdat";
    // A well-formed save, so if a bad line were followed the loaded name would be "evil" and the
    // test would notice.
    const std::string evil = game::SaveCodec::Encode(R"({"player":{"name":"evil"}})");
    WriteFile(outside, evil);
    // Some lines climb out of the folder with "..", the others break the pattern of a slot name.
    // "/aforr12.sdat/../.." begins like a proper name, so a line must match as a whole and not
    // just at its start.
    const std::vector<std::string> badLines = {"/aforr1/../../escape.sdat", "/../escape.sdat", "/aforr12.sdat/../..",
                                               "/aforr.sdat",               "/etc/passwd",     "/aforr12x.sdat"};
    for (const auto& bad : badLines) {
        SCOPED_TRACE(bad);
        // The bad line comes first, where the newest save is named. It must be dropped without
        // moving the real names from their places.
        std::vector<std::string> lines = {bad};
        lines.insert(lines.end(), ring.begin(), ring.end());
        WriteFile(folder.Resolve("/asn.fdat"), Join(lines));
        LogCapture log;
        crypto.Init(nullptr);
        EXPECT_EQ(crypto.Ring(), ring);
        EXPECT_EQ(LoadedName(), "first");
        EXPECT_TRUE(log.Contains("save index line ignored"));
    }
    SaveNamed("second");
    EXPECT_EQ(engine::Files::ReadAllText(outside), evil);
    // The two entries are the data folder and escape.sdat itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path), {}), 2) << "a file was made outside";
}

TEST_F(SaveRingTest, AFolderInPlaceOfTheNextSlotIsLeftAloneAndTheSaveGoesToAFreshName) {
    Open();
    Frame();
    FinishSave();
    SaveNamed("first");
    const auto ring = crypto.Ring();
    // The next slot cannot be replaced: a folder stands in its place.
    std::filesystem::remove(Slot(ring[1]));
    // The entry inside keeps the folder from being empty, so it cannot be swapped for a file by a
    // rename.
    std::filesystem::create_directories(Slot(ring[1]) / "blocker");
    LogCapture log;
    players.Self()->NameProperty().SetValue("second");
    players.ImportantChangePlayer();
    Frame();
    FinishSave();
    EXPECT_TRUE(log.Contains("save failed"));
    const auto after = crypto.Ring();
    EXPECT_EQ(after[0], ring[0]) << "the head still names the newest save";
    // Only the name that failed is exchanged: a new one takes position 1, and the names from
    // position 2 on stay where they were.
    EXPECT_EQ(std::count(after.begin(), after.end(), ring[1]), 0) << "the folder's name left the ring";
    EXPECT_EQ(std::vector<std::string>(after.begin() + 2, after.end()),
              std::vector<std::string>(ring.begin() + 2, ring.end()));
    EXPECT_EQ(Index(), Join(after));
    // The mark survives the failure. If it were cleared, the retry below would never start and the
    // change would be lost.
    EXPECT_TRUE(players.IsNeedImportantSave());

    // The first pause is 1 s: after 0.5 s nothing may start, and 0.6 s more brings the total to
    // 1.1 s.
    Frame(0.5);
    EXPECT_FALSE(crypto.IsSaveRunning()) << "the retry waits";
    Frame(0.6);
    ASSERT_TRUE(crypto.IsSaveRunning());
    FinishSave();
    EXPECT_EQ(crypto.Ring()[0], after[1]);
    EXPECT_TRUE(std::filesystem::is_directory(Slot(ring[1]) / "blocker"));
    crypto.Init(nullptr);
    EXPECT_EQ(LoadedName(), "second");
    // The folder still matches the slot pattern by name, so a start that looks through the
    // directory must not take it back into the ring.
    const auto reopened = crypto.Ring();
    EXPECT_EQ(std::count(reopened.begin(), reopened.end(), ring[1]), 0);
}

TEST_F(SaveRingTest, AFailingDiskIsRetriedWithAGrowingPauseAndTheRingStaysAsItWas) {
    Open();
    Frame();
    FinishSave();
    SaveNamed("first");
    const auto ring = crypto.Ring();
    // Nothing can be written: a file stands where the data folder was.
    const auto moved = scratch.path / "moved";
    // With a plain file at the root's path each write below it fails, whichever slot name is
    // tried, and the real data waits untouched in "moved".
    std::filesystem::rename(folder.Root(), moved);
    WriteFile(folder.Root(), "not a folder");
    LogCapture log;
    players.Self()->NameProperty().SetValue("second");
    players.ImportantChangePlayer();
    std::vector<double> attempts;
    // Ten seconds in frames of 0.1 s. Attempts fall at about 0, 1, 3 and 7 s, and a further
    // doubling puts the next near 15 s, past the end of the loop.
    for (double t = 0; t < 10; t += 0.1) {
        Frame(0.1);
        if (!crypto.IsSaveRunning()) continue;
        attempts.push_back(t);
        FinishSave();
        // No name is exchanged here, unlike with a folder in a slot's place, because the fault is
        // not tied to one slot.
        EXPECT_EQ(crypto.Ring(), ring);
    }
    ASSERT_EQ(attempts.size(), 4u) << "one attempt a frame";
    // Pauses of 1, 2 and 4 s between the attempts.
    for (std::size_t i = 1; i < attempts.size(); ++i)
        EXPECT_NEAR(attempts[i] - attempts[i - 1], 1 << (i - 1), 0.15) << i;
    // One line for each failed attempt; frames that merely wait must not log.
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const std::string& line) { return line.find("save failed") != std::string::npos; }),
              4);

    // The file has to be removed first, since a folder cannot be renamed onto it.
    std::filesystem::remove(folder.Root());
    std::filesystem::rename(moved, folder.Root());
    // Up to 10 s more of frames, enough for the rest of an 8 s pause that began at about 7 s.
    for (int i = 0; i < 100 && !crypto.IsSaveRunning(); ++i) Frame(0.1);
    ASSERT_TRUE(crypto.IsSaveRunning());
    FinishSave();
    // The save lands in the slot that was next before the failures, so the failed attempts did not
    // advance the ring.
    EXPECT_EQ(crypto.Ring()[0], ring[1]);
    crypto.Init(nullptr);
    EXPECT_EQ(LoadedName(), "second");
}

TEST_F(SaveRingTest, DeleteAllMakesFiveFreshSlots) {
    Open();
    Frame();
    FinishSave();
    const auto before = crypto.Ring();
    crypto.DeleteAll();
    const auto after = crypto.Ring();
    ASSERT_EQ(after.size(), 5u);
    // The index on disk already matches the new ring when DeleteAll returns, with no save needed
    // in between.
    EXPECT_EQ(Index(), Join(after));
    EXPECT_EQ(LoadedName(), "Hero");
}

}  // namespace
}  // namespace game
