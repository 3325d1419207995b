/*
 * Builds small WAV files in memory, byte by byte, and checks that the reader accepts the sound
 * ones and refuses the broken ones with a telling message. The helpers nest: sample and format
 * bodies are wrapped into tagged chunks, and the chunks are joined behind a RIFF header whose size
 * is filled in last. Tests for broken input start from a valid file and spoil one thing, so the
 * expected message points at a single check. The last two tests leave memory and work on real
 * files, one in a temporary directory and one over the clips in the source tree.
 */
#include "engine/audio/wav_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/source_tree.h"
#include "tests/support/temp_path.h"

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low 16 bits, low byte first, and drops anything above them: 0xFFFE becomes FE FF.
void Put16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
    // The low half goes first so that all four bytes come out little-endian: 44100 (0xAC44) gives
    // 44 AC 00 00.
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Overwrites four bytes that already exist and never grows the buffer, so at + 3 must lie inside
// it.
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The tag must have at least four characters, which is why "fmt " carries a trailing space.
Bytes Chunk(const char* tag, const Bytes& body) {
    Bytes b(tag, tag + 4);
    Put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    // The pad byte keeps the next chunk on an even offset but isn't counted in the size written
    // above: a body of 3 bytes records size 3 and takes 4 + 4 + 3 + 1 = 12 bytes.
    if (body.size() % 2) b.push_back(0);
    return b;
}

// The defaults agree with each other: one channel of 16 bits gives an align of 2, and 8000 frames
// of 2 bytes give a byteRate of 16000. A test that changes one field has to adjust the dependent
// ones too, unless the mismatch is what it tests.
struct Fmt {
    std::uint32_t tag = 1, channels = 1, rate = 8000, byteRate = 16000, align = 2, bits = 16;
};
// Field order and widths are the layout of the chunk itself: 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
Bytes FmtBody(const Fmt& f) {
    Bytes b;
    Put16(b, f.tag);
    Put16(b, f.channels);
    Put32(b, f.rate);
    Put32(b, f.byteRate);
    Put16(b, f.align);
    Put16(b, f.bits);
    return b;
}

Bytes Samples(std::initializer_list<std::int16_t> values) {
    Bytes b;
    // The cast to unsigned keeps the two's complement bits, so -2 is stored as FE FF.
    for (const std::int16_t v : values) Put16(b, static_cast<std::uint16_t>(v));
    return b;
}

Bytes Riff(std::initializer_list<Bytes> chunks) {
    Bytes b{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const Bytes& c : chunks) b.insert(b.end(), c.begin(), c.end());
    // The size field counts what follows it, hence the 8 bytes less for the tag and the field. It
    // can only be set once all chunks are in.
    Set32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
    return b;
}

// Comes to 52 bytes: 12 of RIFF header, 24 of fmt chunk and 16 of data chunk. Tests below spoil
// bytes at fixed offsets, so they depend on this layout.
Bytes GoodFile() { return Riff({Chunk("fmt ", FmtBody({})), Chunk("data", Samples({0, 1000, -1000, 32767}))}); }

TEST(WavFileTest, ReadsPcmAndSkipsOtherChunks) {
    // With the padding ignored, the reader would look for the next tag one byte early. The chunk
    // appears before fmt, between fmt and data, and after data.
    const Bytes list = Chunk("LIST", {'a', 'b', 'c'});  // odd length: padded
    Fmt stereo;
    stereo.channels = 2;
    stereo.rate = 44100;
    stereo.byteRate = 44100 * 4;
    stereo.align = 4;
    const Bytes file =
        Riff({list, Chunk("fmt ", FmtBody(stereo)), list, Chunk("data", Samples({1, -2, 300, -32768})), list});
    const AudioClipPtr clip = WavFile::Parse(file, "stereo");
    EXPECT_EQ(clip->Name(), "stereo");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 44100);
    // Four samples over two channels make two frames, and the length below is counted in frames
    // too.
    EXPECT_EQ(clip->FrameCount(), 2u);
    EXPECT_EQ(clip->Samples(), (std::vector<std::int16_t>{1, -2, 300, -32768}));
    EXPECT_DOUBLE_EQ(clip->Length(), 2.0 / 44100);
}

TEST(WavFileTest, ReadsExtensiblePcmAndEmptyData) {
    // The body grows to 16 + 24 = 40 bytes. The extension size of 22 covers what comes after it: 2
    // + 4 + 2 + 14.
    Bytes ext = FmtBody({.tag = 0xFFFE});
    Put16(ext, 22);      // extension size
    Put16(ext, 16);      // valid bits
    Put32(ext, 4);       // channel mask
    Put16(ext, 1);       // sub-format: PCM, then the rest of the GUID
    // Zeros stand in the rest of the GUID and the clip is still expected to load, so the
    // sub-format has to be recognised by its first two bytes.
    for (int i = 0; i < 14; ++i) ext.push_back(0);
    const AudioClipPtr clip = WavFile::Parse(Riff({Chunk("fmt ", ext), Chunk("data", {})}), "ext");
    // A data chunk of size zero is a valid clip without frames, unlike a file with no data chunk,
    // which the header cases refuse.
    EXPECT_EQ(clip->FrameCount(), 0u);
    EXPECT_EQ(clip->Length(), 0);
}

TEST(WavFileTest, EncodeAndParseRoundTrip) {
    const AudioClip clip("tone", 22050, 2, {0, 1, -1, 32767, -32768, 12345});
    const AudioClipPtr back = WavFile::Parse(WavFile::Encode(clip), "tone");
    EXPECT_EQ(back->SampleRate(), clip.SampleRate());
    EXPECT_EQ(back->Channels(), clip.Channels());
    EXPECT_EQ(back->Samples(), clip.Samples());
    // Six samples take 12 bytes; the 44 before them are 12 for the RIFF header, 24 for a 16-byte
    // fmt chunk and 8 for the data chunk's header.
    EXPECT_EQ(WavFile::Encode(clip).size(), 44u + 12u);
}

// Each case builds its bytes on demand and names a fragment of the message it expects. The
// fragment matters: without it a file refused by an earlier check would pass for the wrong reason.
TEST(WavFileTest, BrokenHeadersAreFormatErrors) {
    struct Case {
        const char* name;
        std::function<Bytes()> make;
        const char* message;
    };
    // The data chunk is valid for the default format, so what gets reported should be the fmt
    // field the case changed.
    const auto withFmt = [](Fmt f) { return Riff({Chunk("fmt ", FmtBody(f)), Chunk("data", Samples({1, 2}))}); };
    const Case cases[] = {
        {"empty", [] { return Bytes{}; }, "too short"},
        {"short", [] { return Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V'}; }, "too short"},
        {"not riff", [] { Bytes b = GoodFile(); b[3] = 'X'; return b; }, "not a RIFF"},
        {"not wave", [] { Bytes b = GoodFile(); b[11] = 'X'; return b; }, "not a WAVE"},
        {"riff size past the end", [] { Bytes b = GoodFile(); Set32(b, 4, 0xFFFFFFFFu); return b; }, "RIFF size"},
        {"riff size too small", [] { Bytes b = GoodFile(); Set32(b, 4, 2); return b; }, "RIFF size"},
        {"no chunks", [] { return Riff({}); }, "no fmt chunk"},
        {"fmt too short", [] { return Riff({Chunk("fmt ", {1, 0, 1, 0}), Chunk("data", {})}); }, "fmt chunk too short"},
        {"float samples", [&] { return withFmt({.tag = 3}); }, "not PCM"},
        {"extensible too short", [&] { return withFmt({.tag = 0xFFFE}); }, "extensible"},
        {"8-bit", [&] { return withFmt({.byteRate = 8000, .align = 1, .bits = 8}); }, "16-bit"},
        {"no channels", [&] { return withFmt({.channels = 0, .byteRate = 0, .align = 0}); }, "mono or stereo"},
        {"six channels", [&] { return withFmt({.channels = 6, .byteRate = 96000, .align = 12}); }, "mono or stereo"},
        {"rate zero", [&] { return withFmt({.rate = 0, .byteRate = 0}); }, "sample rate"},
        {"rate absurd", [&] { return withFmt({.rate = 100000000, .byteRate = 200000000}); }, "sample rate"},
        {"block align", [&] { return withFmt({.align = 4}); }, "block align"},
        {"byte rate", [&] { return withFmt({.byteRate = 1}); }, "byte rate"},
        {"data before fmt", [] { return Riff({Chunk("data", Samples({1})), Chunk("fmt ", FmtBody({}))}); },
         "data before fmt"},
        {"two fmt", [] { return Riff({Chunk("fmt ", FmtBody({})), Chunk("fmt ", FmtBody({}))}); }, "two fmt"},
        {"no data", [] { return Riff({Chunk("fmt ", FmtBody({}))}); }, "no data chunk"},
        {"data past the end",
         [] {
             Bytes b = GoodFile();
             // The last 12 bytes are the data chunk's size field and its four samples, so this
             // offset, 52 - 12 = 40, is the size. The chunk then claims 1000 bytes where 8 remain.
             Set32(b, b.size() - 12, 1000);
             return b;
         },
         "chunk larger"},
        {"half a stereo frame",
         [] {
             // Three samples are 6 bytes, one and a half frames of 4 bytes each.
             return Riff({Chunk("fmt ", FmtBody({.channels = 2, .byteRate = 32000, .align = 4})),
                          Chunk("data", Samples({1, 2, 3}))});
         },
         "whole sample frames"},
        {"truncated chunk header",
         [] {
             Bytes b = Riff({Chunk("fmt ", FmtBody({}))});
             b.insert(b.end(), {'J', 'U', 'N', 'K'});
             // The RIFF size has to take in the four stray bytes, so that the chunk walk reaches a
             // tag with no size behind it.
             Set32(b, 4, static_cast<std::uint32_t>(b.size() - 8));
             return b;
         },
         "truncated chunk header"},
    };
    for (const Case& c : cases) {
        try {
            WavFile::Parse(c.make(), "broken.wav");
            // Records the failure and lets the loop go on to the remaining cases. An exception of
            // another type isn't caught here and fails the whole test.
            ADD_FAILURE() << c.name << ": parsed";
        } catch (const FormatError& e) {
            EXPECT_NE(std::strstr(e.what(), c.message), nullptr) << c.name << ": " << e.what();
            // The name handed to Parse must show up in the message, so that a bad file can be
            // found from the error alone.
            EXPECT_NE(std::strstr(e.what(), "broken.wav"), nullptr) << c.name;
        }
    }
}

TEST(WavFileTest, NoPrefixOrByteFlipCrashesTheReader) {
    const Bytes good = GoodFile();
    // The full length is left out of the loop, because the uncut file is valid. Cuts from 8 bytes
    // on still carry a RIFF size of 44, which promises more than is there.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_THROW(WavFile::Parse(std::span(good.data(), n), "cut"), FormatError) << n;
    // Every single-byte corruption either still reads or is a FormatError; the sanitizers watch the rest.
    for (std::size_t at = 0; at < good.size(); ++at) {
        for (const std::uint8_t value : {std::uint8_t{0}, std::uint8_t{0x7F}, std::uint8_t{0xFF}}) {
            Bytes bad = good;
            // The new value may equal the old one, and a changed sample is still a sample, so
            // parsing without an error is an accepted outcome here.
            bad[at] = value;
            try {
                WavFile::Parse(bad, "flip");
            } catch (const FormatError&) {
            }
        }
    }
}

TEST(WavFileTest, LoadAndSaveFiles) {
    const auto dir = test_support::ProcessTempPath("wav_test");
    std::filesystem::create_directories(dir);
    const AudioClip clip("saved", 8000, 1, {5, -5, 7});
    WavFile::Save(clip, dir / "saved.wav");
    EXPECT_EQ(WavFile::Load(dir / "saved.wav")->Samples(), clip.Samples());
    // Only the base error type is required, since a file that can't be opened isn't a format
    // problem.
    EXPECT_THROW(WavFile::Load(dir / "missing.wav"), Error);
    std::filesystem::remove_all(dir);
}

TEST(WavFileTest, RepositoryClipsAreSmallAndReadable) {
    const std::filesystem::path dir = engine::SourceTree() / "content" / "audio";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // The comparison is case-sensitive and the listing doesn't descend into subdirectories.
        if (entry.path().extension() != ".wav") continue;
        ++count;
        EXPECT_LT(entry.file_size(), 100u * 1024u) << entry.path();
        const AudioClipPtr clip = WavFile::Load(entry.path());
        EXPECT_GT(clip->Length(), 0.0) << entry.path();
        EXPECT_LT(clip->Length(), 10.0) << entry.path();
    }
    // Without a minimum count, a directory with no clips in it would pass with nothing checked.
    EXPECT_GE(count, 5);
}

}  // namespace
}  // namespace engine
