/*
 * Unpacks deflate data, bare or in a zlib wrapper, into a byte vector of limited size.
 * Inflate::Zlib checks the header, hands the rest to Inflate::Raw and then compares the Adler-32
 * sum that follows the compressed data. Raw runs a Decoder, which reads block after block until
 * one is marked last. Fixed and dynamic blocks differ only in how they get their two Huffman
 * tables; both then go through Codes. All blocks append to one output, so a match may reach back
 * into earlier blocks.
 */
#include "engine/render/png/inflate.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/base/errors.h"

namespace engine {

namespace {

constexpr int MaxBits = 15;

// counts[n] is the number of codes n bits long, and symbols lists the coded symbols by length,
// then by value. Together they define a canonical code without storing the codes themselves.
struct Huffman {
    std::array<std::uint16_t, MaxBits + 1> counts{};
    std::array<std::uint16_t, 288> symbols{};
};

// Length symbols count from 257 here, and the value of the extra bits is added to the base. Symbol
// 265 is entry 8: base 11 with one extra bit, so length 11 or 12.
constexpr std::array<std::uint16_t, 29> LengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                      31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> LengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Works like the lengths: distance symbol 4 has base 5 and one extra bit, so distance 5 or 6.
constexpr std::array<std::uint16_t, 30> DistanceBase = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                                        33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                                        1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> DistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                        6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

class Decoder {
public:
    Decoder(std::span<const std::uint8_t> in, std::size_t maxOutput) : _in(in), _maxOutput(maxOutput) {}

    std::vector<std::uint8_t> Run() {
        bool last = false;
        while (!last) {
            last = Bits(1) != 0;
            switch (Bits(2)) {
                case 0: Stored(); break;
                case 1: Fixed(); break;
                case 2: Dynamic(); break;
                default: Fail("invalid block type");
            }
        }
        // Moves the output away, so a Decoder serves for one run.
        return std::move(_out);
    }

    // Bits loads a byte only when it needs one, so fewer than eight bits are ever left over. A
    // last byte used in part therefore counts as consumed, and the position is where byte-aligned
    // data after the stream begins.
    std::size_t Consumed() const { return _pos; }

private:
    [[noreturn]] static void Fail(const char* what) { throw FormatError(std::string("Corrupt deflate data: ") + what); }

    // Takes bits from the low end of each byte and keeps the rest for the next call. From 0xB5
    // (binary 10110101), Bits(1) gives 1, Bits(2) then gives 2, and 10110 stays buffered. Asking
    // for 0 bits returns 0 and reads nothing, which the extra-bit tables rely on.
    int Bits(int need) {
        std::uint32_t value = _bitBuffer;
        while (_bitCount < need) {
            if (_pos >= _in.size())
                Fail("unexpected end");
            value |= std::uint32_t{_in[_pos++]} << _bitCount;
            _bitCount += 8;
        }
        _bitBuffer = value >> need;
        _bitCount -= need;
        return static_cast<int>(value & ((1u << need) - 1));
    }

    void Emit(std::uint8_t byte) {
        if (_out.size() >= _maxOutput)
            Fail("more data than expected");
        _out.push_back(byte);
    }

    void Stored() {
        // A stored block starts on a byte boundary. The buffer holds only the tail of the byte
        // before _pos, so clearing it is enough to align.
        _bitBuffer = 0;
        _bitCount = 0;
        if (_pos + 4 > _in.size())
            Fail("unexpected end");
        const unsigned len = _in[_pos] | (_in[_pos + 1] << 8);
        const unsigned nlen = _in[_pos + 2] | (_in[_pos + 3] << 8);
        _pos += 4;
        // The length is followed by its ones' complement, both low byte first: 5 is stored as 05
        // 00 FA FF.
        if (len != (~nlen & 0xffffu))
            Fail("stored block length check");
        if (_pos + len > _in.size())
            Fail("unexpected end");
        // The bytes are copied in one go without Emit, so the output limit needs its own test.
        if (_out.size() + len > _maxOutput)
            Fail("more data than expected");
        _out.insert(_out.end(), _in.begin() + static_cast<std::ptrdiff_t>(_pos),
                    _in.begin() + static_cast<std::ptrdiff_t>(_pos + len));
        _pos += len;
    }

    // Canonical code from code lengths; over-subscribed codes are corrupt.
    static void Build(Huffman& h, const std::uint8_t* lengths, int n, bool allowIncomplete) {
        h.counts.fill(0);
        for (int i = 0; i < n; ++i)
            ++h.counts[lengths[i]];
        // With no codes at all the table stays empty and Decode fails on first use. That lets a
        // block of literals alone carry an empty distance table.
        if (h.counts[0] == n)
            return;
        // Counts the codes still free at each length; it doubles with every added bit. Lengths 1,
        // 2, 2 give 2 - 1 = 1, then 2 - 2 = 0: complete.
        int left = 1;
        for (int len = 1; len <= MaxBits; ++len) {
            left <<= 1;
            left -= h.counts[len];
            if (left < 0)
                Fail("over-subscribed code");
        }
        // A lone one-bit code cannot be complete, so the format allows it.
        const bool single = n - h.counts[0] == 1 && h.counts[1] == 1;
        if (left > 0 && !allowIncomplete && !single)
            Fail("incomplete code");
        // Where each length's symbols start in the sorted list. Lengths {2, 1, 2} give offsets 0
        // for one bit and 1 for two bits, hence symbols {1, 0, 2} with codes 0, 10 and 11.
        std::array<std::uint16_t, MaxBits + 1> offsets{};
        for (int len = 1; len < MaxBits; ++len)
            offsets[len + 1] = offsets[len] + h.counts[len];
        for (int i = 0; i < n; ++i)
            if (lengths[i] != 0)
                h.symbols[offsets[lengths[i]]++] = static_cast<std::uint16_t>(i);
    }

    // Reads the code one bit at a time, highest bit first. first is the lowest code of the current
    // length and index the place of its symbol. With symbols {1, 0, 2} from lengths {2, 1, 2}, the
    // bits 1, 1 fail at length 1, move first to 2 and index to 1, and then code 3 picks symbols[1
    // + 1] = 2.
    int Decode(const Huffman& h) {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= MaxBits; ++len) {
            code |= Bits(1);
            const int count = h.counts[len];
            if (code - count < first)
                return h.symbols[index + (code - first)];
            index += count;
            first += count;
            first <<= 1;
            code <<= 1;
        }
        Fail("invalid code");
    }

    void Codes(const Huffman& lengthCode, const Huffman& distanceCode) {
        for (;;) {
            int symbol = Decode(lengthCode);
            if (symbol < 256) {
                Emit(static_cast<std::uint8_t>(symbol));
                continue;
            }
            if (symbol == 256)
                return;
            symbol -= 257;
            // The fixed code also has symbols 286 and 287, which stand for no length and would run
            // past the tables.
            if (symbol >= 29)
                Fail("invalid length symbol");
            const int length = LengthBase[symbol] + Bits(LengthExtra[symbol]);
            const int distSymbol = Decode(distanceCode);
            if (distSymbol >= 30)
                Fail("invalid distance symbol");
            const std::size_t distance = DistanceBase[distSymbol] + Bits(DistanceExtra[distSymbol]);
            // The bases start at 1, so with this test the index below always falls inside the
            // output.
            if (distance > _out.size())
                Fail("distance too far back");
            // Copied byte by byte because the source may overlap what is being written: distance 1
            // with length 5 repeats the last byte five times.
            for (int i = 0; i < length; ++i)
                Emit(_out[_out.size() - distance]);
        }
    }

    void Fixed() {
        std::array<std::uint8_t, 288 + 30> lengths{};
        int i = 0;
        for (; i < 144; ++i) lengths[i] = 8;
        for (; i < 256; ++i) lengths[i] = 9;
        for (; i < 280; ++i) lengths[i] = 7;
        for (; i < 288; ++i) lengths[i] = 8;
        for (; i < 288 + 30; ++i) lengths[i] = 5;
        Huffman lengthCode, distanceCode;
        Build(lengthCode, lengths.data(), 288, true);
        // Thirty of the 32 five-bit codes are used, so this code is incomplete by design. Reading
        // one of the other two fails in Decode.
        Build(distanceCode, lengths.data() + 288, 30, true);
        Codes(lengthCode, distanceCode);
    }

    void Dynamic() {
        // The lengths arrive in this order so that the rarely used ones at the end can be left
        // out; those not sent stay 0.
        static constexpr std::array<std::uint8_t, 19> order = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5,
                                                               11, 4, 12, 3, 13, 2, 14, 1, 15};
        const int nlen = Bits(5) + 257;
        const int ndist = Bits(5) + 1;
        const int ncode = Bits(4) + 4;
        // The five-bit fields can express up to 288 and 32, more than there are valid symbols. The
        // limits also keep the total at 316 or less, within the 320 entries below.
        if (nlen > 286 || ndist > 30)
            Fail("bad counts");
        std::array<std::uint8_t, 320> lengths{};
        for (int i = 0; i < ncode; ++i)
            lengths[order[i]] = static_cast<std::uint8_t>(Bits(3));
        Huffman codeLengthCode;
        Build(codeLengthCode, lengths.data(), 19, false);
        // The same array is filled again from the start. Its old contents are already in
        // codeLengthCode, and at least 258 new entries overwrite them.
        int index = 0;
        while (index < nlen + ndist) {
            int symbol = Decode(codeLengthCode);
            if (symbol < 16) {
                lengths[index++] = static_cast<std::uint8_t>(symbol);
                continue;
            }
            std::uint8_t repeated = 0;
            int times = 0;
            // Symbol 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros and 18
            // writes 11 to 138. A run may cross from the length table into the distance table, as
            // both are read as one list.
            if (symbol == 16) {
                if (index == 0)
                    Fail("repeat with no first length");
                repeated = lengths[index - 1];
                times = 3 + Bits(2);
            } else if (symbol == 17) {
                times = 3 + Bits(3);
            } else {
                times = 11 + Bits(7);
            }
            if (index + times > nlen + ndist)
                Fail("too many lengths");
            while (times-- > 0)
                lengths[index++] = repeated;
        }
        // Codes returns only on symbol 256, so a table without it could end only in an error.
        if (lengths[256] == 0)
            Fail("no end-of-block code");
        Huffman lengthCode, distanceCode;
        Build(lengthCode, lengths.data(), nlen, false);
        Build(distanceCode, lengths.data() + nlen, ndist, false);
        Codes(lengthCode, distanceCode);
    }

    std::span<const std::uint8_t> _in;
    std::size_t _pos = 0;
    std::uint32_t _bitBuffer = 0;
    int _bitCount = 0;
    std::size_t _maxOutput;
    std::vector<std::uint8_t> _out;
};

}  // namespace

// a is the running sum of the bytes and b the sum of all values of a. From the start value 1, the
// single byte 97 makes both 98 and the result 0x00620062. Passing an earlier result as adler
// continues the sum over the next piece.
std::uint32_t Adler32(std::span<const std::uint8_t> bytes, std::uint32_t adler) {
    std::uint32_t a = adler & 0xffffu, b = adler >> 16;
    std::size_t i = 0;
    while (i < bytes.size()) {
        // 5552 is the longest run whose sums cannot overflow 32 bits before the modulo.
        const std::size_t end = std::min(bytes.size(), i + 5552);
        for (; i < end; ++i) {
            a += bytes[i];
            b += a;
        }
        a %= 65521u;
        b %= 65521u;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> Inflate::Raw(std::span<const std::uint8_t> deflate, std::size_t maxOutput,
                                       std::size_t* consumed) {
    Decoder decoder(deflate, maxOutput);
    auto out = decoder.Run();
    if (consumed)
        *consumed = decoder.Consumed();
    return out;
}

std::vector<std::uint8_t> Inflate::Zlib(std::span<const std::uint8_t> stream, std::size_t maxOutput) {
    // Two header bytes and four checksum bytes are the least a stream can have.
    if (stream.size() < 6)
        throw FormatError("Corrupt zlib data: too short");
    const unsigned cmf = stream[0], flg = stream[1];
    // The low four bits must name deflate, the high four give the window size, and both bytes read
    // as one number must divide by 31: 0x78 0x9C is 30876 = 31 * 996.
    if ((cmf & 0x0f) != 8 || (cmf >> 4) > 7 || ((cmf << 8) | flg) % 31 != 0)
        throw FormatError("Corrupt zlib data: bad header");
    if (flg & 0x20)
        throw FormatError("Corrupt zlib data: preset dictionary");
    std::size_t consumed = 0;
    auto out = Raw(stream.subspan(2), maxOutput, &consumed);
    const std::size_t at = 2 + consumed;
    if (at + 4 > stream.size())
        throw FormatError("Corrupt zlib data: missing checksum");
    // The checksum is stored high byte first, unlike the lengths inside deflate data.
    const std::uint32_t expected = (std::uint32_t{stream[at]} << 24) | (std::uint32_t{stream[at + 1]} << 16) |
                                   (std::uint32_t{stream[at + 2]} << 8) | stream[at + 3];
    if (Adler32(out) != expected)
        throw FormatError("Corrupt zlib data: checksum mismatch");
    return out;
}

}  // namespace engine
