/*
 * Converts between WAV bytes and AudioClip, for 16-bit PCM in mono or stereo. Load reads a file
 * into memory and passes it to Parse, which walks the chunks, takes the format from the fmt chunk
 * and returns at the first data chunk. Encode writes the plain 44-byte header followed by the
 * samples, and Save puts that into a file. Malformed or unsupported content raises a FormatError
 * through Reader::Fail, while failed file access raises a plain Error.
 */
#include "engine/audio/wav_file.h"

#include <fstream>
#include <optional>
#include <string>

#include "engine/base/errors.h"

namespace engine {
namespace {

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatExtensible = 0xFFFE;
constexpr int MaxSampleRate = 384000;

// Reads little-endian values at absolute offsets and fails instead of reading past the end. It
// holds only a view of the bytes and a reference to the name, so both must outlive it.
class Reader {
public:
    Reader(std::span<const std::uint8_t> bytes, const std::string& name) : _bytes(bytes), _name(name) {}

    [[noreturn]] void Fail(const std::string& what) const { throw FormatError("wav " + _name + ": " + what); }

    // An offset past the end gives 0 rather than letting the unsigned subtraction wrap.
    std::size_t Remaining(std::size_t at) const { return at <= _bytes.size() ? _bytes.size() - at : 0; }

    std::uint16_t U16(std::size_t at) const {
        if (Remaining(at) < 2) Fail("truncated");
        return static_cast<std::uint16_t>(_bytes[at] | (_bytes[at + 1] << 8));
    }
    std::uint32_t U32(std::size_t at) const {
        if (Remaining(at) < 4) Fail("truncated");
        // Each byte is widened before the shift, so the top one cannot land in the sign bit of an
        // int.
        return static_cast<std::uint32_t>(_bytes[at]) | (static_cast<std::uint32_t>(_bytes[at + 1]) << 8) |
               (static_cast<std::uint32_t>(_bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(_bytes[at + 3]) << 24);
    }
    // The array of five is four characters and the terminator, which is not compared. The space in
    // "fmt " therefore counts.
    bool Tag(std::size_t at, const char (&tag)[5]) const {
        if (Remaining(at) < 4) Fail("truncated");
        for (int i = 0; i < 4; ++i)
            if (_bytes[at + i] != static_cast<std::uint8_t>(tag[i])) return false;
        return true;
    }

private:
    std::span<const std::uint8_t> _bytes;
    const std::string& _name;
};

struct Format {
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
};

// Here at is the first byte of the chunk's body, past its tag and size. Bytes beyond the fields
// read are ignored.
Format ReadFormat(const Reader& reader, std::size_t at, std::uint32_t size) {
    if (size < 16) reader.Fail("fmt chunk too short");
    std::uint16_t tag = reader.U16(at);
    const std::uint16_t channels = reader.U16(at + 2);
    const std::uint32_t sampleRate = reader.U32(at + 4);
    const std::uint32_t byteRate = reader.U32(at + 8);
    const std::uint16_t blockAlign = reader.U16(at + 12);
    const std::uint16_t bits = reader.U16(at + 14);
    if (tag == FormatExtensible) {
        // The sub-format GUID starts with the plain format tag.
        if (size < 40) reader.Fail("extensible fmt chunk too short");
        tag = reader.U16(at + 24);
    }
    if (tag != FormatPcm) reader.Fail("not PCM (format " + std::to_string(tag) + ")");
    if (bits != 16) reader.Fail("only 16-bit samples are supported, not " + std::to_string(bits));
    if (channels != 1 && channels != 2)
        reader.Fail("only mono or stereo is supported, not " + std::to_string(channels));
    // The upper limit also makes the cast to int lossless and keeps the byte rate product below
    // within 32 bits.
    if (sampleRate == 0 || sampleRate > MaxSampleRate) reader.Fail("bad sample rate " + std::to_string(sampleRate));
    // Two bytes for each channel, so 2 or 4. Parse can then divide by the block align without
    // meeting zero. Stereo at 44100 needs a byte rate of 176400.
    if (blockAlign != channels * 2) reader.Fail("block align does not match the channels");
    if (byteRate != sampleRate * blockAlign) reader.Fail("byte rate does not match the sample rate");
    return {channels, static_cast<int>(sampleRate), blockAlign};
}

}  // namespace

AudioClipPtr WavFile::Parse(std::span<const std::uint8_t> bytes, const std::string& name) {
    const Reader reader(bytes, name);
    if (bytes.size() < 12) reader.Fail("too short for a RIFF header");
    if (!reader.Tag(0, "RIFF")) reader.Fail("not a RIFF file");
    if (!reader.Tag(8, "WAVE")) reader.Fail("not a WAVE file");
    const std::uint32_t riffSize = reader.U32(4);
    // The RIFF size leaves out the first 8 bytes but counts the WAVE tag, hence the minimum of 4.
    // A 244-byte file may state at most 236. Stating less is allowed, and the bytes after that are
    // ignored.
    if (riffSize < 4 || riffSize > bytes.size() - 8) reader.Fail("RIFF size does not match the file");
    const std::size_t end = 8 + static_cast<std::size_t>(riffSize);

    std::optional<Format> format;
    std::size_t at = 12;
    // A missing final pad byte can leave at one past end, so the test is for less than, not for
    // inequality.
    while (at < end) {
        if (end - at < 8) reader.Fail("truncated chunk header");
        const bool isFormat = reader.Tag(at, "fmt ");
        const bool isData = reader.Tag(at, "data");
        const std::uint32_t size = reader.U32(at + 4);
        const std::size_t body = at + 8;
        // Comparing with the room left avoids adding an unchecked size to an offset. The header
        // check above ensures that body does not pass end.
        if (size > end - body) reader.Fail("chunk larger than the file");
        if (isFormat) {
            if (format) reader.Fail("two fmt chunks");
            format = ReadFormat(reader, body, size);
        } else if (isData) {
            // The block align is needed to check the data, so fmt has to come first. Chunks of
            // other kinds are skipped wherever they stand before the data.
            if (!format) reader.Fail("data before fmt");
            if (size % static_cast<std::uint32_t>(format->blockAlign) != 0)
                reader.Fail("data does not hold whole sample frames");
            // A data chunk of size 0 passes the check and gives a clip without samples.
            std::vector<std::int16_t> samples(size / 2);
            for (std::size_t i = 0; i < samples.size(); ++i)
                samples[i] = static_cast<std::int16_t>(reader.U16(body + 2 * i));
            return std::make_shared<const AudioClip>(name, format->sampleRate, format->channels, std::move(samples));
        }
        // Chunks are padded to an even length; the pad byte may be missing at the very end.
        at = body + size + (size & 1u);
    }
    // Reached only when the walk ends without a data chunk, so the message depends on whether a
    // format was seen.
    reader.Fail(format ? "no data chunk" : "no fmt chunk");
}

AudioClipPtr WavFile::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error("cannot read audio clip " + path.string());
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg reports failure as -1, which must be caught before the cast to an unsigned type below.
    if (size < 0) throw Error("cannot read audio clip " + path.string());
    // Checked before the vector is allocated, so an oversized file costs no memory.
    if (static_cast<std::uintmax_t>(size) > MaxFileSize) throw FormatError("wav " + path.string() + ": file too large");
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // An empty file skips the read and goes on to Parse, which rejects it as too short.
    if (!bytes.empty() && !in.read(reinterpret_cast<char*>(bytes.data()), size))
        throw Error("cannot read audio clip " + path.string());
    return Parse(bytes, path.string());
}

std::vector<std::uint8_t> WavFile::Encode(const AudioClip& clip) {
    const std::uint32_t dataSize = static_cast<std::uint32_t>(clip.Samples().size() * 2);
    const std::uint16_t channels = static_cast<std::uint16_t>(clip.Channels());
    const std::uint32_t rate = static_cast<std::uint32_t>(clip.SampleRate());
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataSize);
    const auto tag = [&](const char (&t)[5]) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    const auto u16 = [&](std::uint16_t v) {
        // The low byte goes first, and u32 likewise writes its low half first, matching Reader.
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    const auto u32 = [&](std::uint32_t v) {
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v >> 16));
    };
    tag("RIFF");
    // 36 is 4 bytes for the WAVE tag, 24 for the fmt chunk and 8 for the data header. With 100
    // mono samples the data takes 200 bytes, this field holds 236 and the file has 244.
    u32(36 + dataSize);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(FormatPcm);
    u16(channels);
    u32(rate);
    u32(rate * channels * 2);
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    tag("data");
    u32(dataSize);
    // The cast keeps the bit pattern, so -1 is written as FF FF and Parse turns it back into -1.
    // Two bytes for each sample keep the chunk even, so no pad byte is needed.
    for (const std::int16_t sample : clip.Samples()) u16(static_cast<std::uint16_t>(sample));
    return out;
}

void WavFile::Save(const AudioClip& clip, const std::filesystem::path& path) {
    // Encoding comes before opening, because opening truncates a file that already exists.
    const std::vector<std::uint8_t> bytes = Encode(clip);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw Error("cannot write audio clip " + path.string());
}

}  // namespace engine
