#include "engine/json/outline_scan.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/threads/task_pool.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// The scan reads 64 bytes at a time, a bit of a mask for each.
constexpr std::size_t Block = 64;

struct BlockBits {
    std::uint64_t quote = 0;
    std::uint64_t backslash = 0;
    std::uint64_t open = 0;   // "{" or "["
    std::uint64_t close = 0;  // "}" or "]"
    std::uint64_t comma = 0;
};

[[gnu::always_inline]] inline BlockBits Classify(const char* bytes) {
    BlockBits bits;
#if defined(__SSE2__)
    // "[" and "{", like "]" and "}", differ only in the bit 0x20.
    const auto quote = _mm_set1_epi8('"'), backslash = _mm_set1_epi8('\\'), comma = _mm_set1_epi8(',');
    const auto open = _mm_set1_epi8('{'), close = _mm_set1_epi8('}'), caseBit = _mm_set1_epi8(0x20);
    for (int part = 0; part < 4; ++part) {
        const auto v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * part));
        const auto folded = _mm_or_si128(v, caseBit);
        const auto mask = [&](__m128i equal) {
            return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(equal))) << (16 * part);
        };
        bits.quote |= mask(_mm_cmpeq_epi8(v, quote));
        bits.backslash |= mask(_mm_cmpeq_epi8(v, backslash));
        bits.comma |= mask(_mm_cmpeq_epi8(v, comma));
        bits.open |= mask(_mm_cmpeq_epi8(folded, open));
        bits.close |= mask(_mm_cmpeq_epi8(folded, close));
    }
#else
    for (std::size_t i = 0; i < Block; ++i) {
        const auto bit = std::uint64_t(1) << i;
        switch (bytes[i]) {
            case '"': bits.quote |= bit; break;
            case '\\': bits.backslash |= bit; break;
            case ',': bits.comma |= bit; break;
            case '{':
            case '[': bits.open |= bit; break;
            case '}':
            case ']': bits.close |= bit; break;
            default: break;
        }
    }
#endif
    return bits;
}

// The bytes that a backslash escapes. `carry` says whether the block's first byte is escaped and
// takes whether the next block's is. Backslashes are rare, so they are walked one by one.
std::uint64_t Escaped(std::uint64_t backslash, bool& carry) {
    std::uint64_t escaped = carry ? 1 : 0;
    carry = false;
    for (auto rest = backslash; rest != 0; rest &= rest - 1) {
        const auto bit = rest & (~rest + 1);
        if (escaped & bit) continue;
        if (bit >> 63)
            carry = true;
        else
            escaped |= bit << 1;
    }
    return escaped;
}

// The set bits. Count calls the runtime library on a target without the instruction;
// this stays a few operations inline.
int Count(std::uint64_t x) {
    x = x - ((x >> 1) & 0x5555555555555555u);
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((x * 0x0101010101010101u) >> 56);
}

// Bit i: whether an odd number of the set bits lie at or before i.
std::uint64_t PrefixXor(std::uint64_t x) {
    for (int shift = 1; shift < 64; shift *= 2) x ^= x << shift;
    return x;
}

// Whether an odd run of backslashes before the position escapes the byte there.
bool EscapedAt(std::string_view text, std::size_t at) {
    std::size_t run = 0;
    while (run < at && text[at - 1 - run] == '\\') ++run;
    return run % 2 == 1;
}

// A block's brackets and commas that no backslash escapes, and which of its bytes lie inside a
// string when its chunk begins outside one: the first pass keeps them for the second.
struct BlockMasks {
    std::uint64_t inside;
    std::uint64_t open;
    std::uint64_t close;
    std::uint64_t comma;
};

// What a chunk does to the state, under either state at its start.
struct ChunkSummary {
    bool flips = false;  // an odd number of quotes
    std::ptrdiff_t depthIfOutside = 0;
    std::ptrdiff_t depthIfInside = 0;
};

ChunkSummary Summarise(std::string_view text, std::size_t begin, std::size_t end, BlockMasks* masks) {
    ChunkSummary summary;
    bool escapeCarry = EscapedAt(text, begin);
    bool inside = false;
    for (auto at = begin; at < end; at += Block, ++masks) {
        BlockBits bits;
        if (end - at >= Block) {
            bits = Classify(text.data() + at);
        } else {
            char tail[Block] = {};
            std::memcpy(tail, text.data() + at, end - at);
            bits = Classify(tail);
        }
        const auto escaped = Escaped(bits.backslash, escapeCarry);
        const auto in = PrefixXor(bits.quote & ~escaped) ^ (inside ? ~std::uint64_t(0) : 0);
        inside = in >> 63;
        *masks = {in, bits.open & ~escaped, bits.close & ~escaped, bits.comma & ~escaped};
        summary.depthIfOutside += Count(masks->open & ~in) - Count(masks->close & ~in);
        // Under the other state at the chunk's start, what is inside here is outside.
        summary.depthIfInside += Count(masks->open & in) - Count(masks->close & in);
    }
    summary.flips = inside;
    return summary;
}

// The chunk's marks, given the true state at its start: brackets that open from depth 0 or 1
// or close to it, and commas at depth 1 or 2.
void Mark(const BlockMasks* masks, std::size_t begin, std::size_t end, bool inside, std::ptrdiff_t depth,
          std::vector<std::size_t>& marks) {
    const auto flip = inside ? ~std::uint64_t(0) : 0;
    for (auto block = begin; block < end; block += Block, ++masks) {
        const auto outside = ~(masks->inside ^ flip);
        const auto open = masks->open & outside, close = masks->close & outside;
        // Deep in a value, a block that cannot come back up to depth 2 holds no mark.
        if (depth - Count(close) > 2) {
            depth += Count(open) - Count(close);
            continue;
        }
        const auto comma = masks->comma & outside;
        for (auto rest = open | close | comma; rest != 0; rest &= rest - 1) {
            const auto i = static_cast<std::size_t>(std::countr_zero(rest));
            const auto bit = std::uint64_t(1) << i;
            if (open & bit) {
                if (depth <= 1) marks.push_back(block + i);
                ++depth;
            } else if (close & bit) {
                if (--depth <= 1) marks.push_back(block + i);
            } else if (depth == 1 || depth == 2) {
                marks.push_back(block + i);
            }
        }
    }
}

}  // namespace

std::vector<std::size_t> ScanOutline(std::string_view text, std::size_t chunkBytes) {
    chunkBytes = std::max(Block, (chunkBytes + Block - 1) / Block * Block);
    const auto chunks = (text.size() + chunkBytes - 1) / chunkBytes;
    const auto range = [&](std::size_t c) {
        return std::pair(c * chunkBytes, std::min(text.size(), (c + 1) * chunkBytes));
    };
    std::vector<ChunkSummary> summaries(chunks);
    // Kept from one scan to the next, so that a large document's masks take no fresh pages each time.
    // The pieces run on other threads: they reach the caller's masks through this pointer.
    thread_local std::vector<BlockMasks> kept;
    kept.resize(std::max(kept.size(), (text.size() + Block - 1) / Block));
    BlockMasks* const masks = kept.data();
    auto& pool = TaskPool::Shared();
    pool.ParallelFor(chunks, [&](std::size_t c) {
        const auto [begin, end] = range(c);
        summaries[c] = Summarise(text, begin, end, &masks[begin / Block]);
    });
    std::vector<bool> insideAt(chunks);
    std::vector<std::ptrdiff_t> depthAt(chunks);
    bool inside = false;
    std::ptrdiff_t depth = 0;
    for (std::size_t c = 0; c < chunks; ++c) {
        insideAt[c] = inside;
        depthAt[c] = depth;
        depth += inside ? summaries[c].depthIfInside : summaries[c].depthIfOutside;
        inside = inside != summaries[c].flips;
    }
    std::vector<std::vector<std::size_t>> marks(chunks);
    pool.ParallelFor(chunks, [&](std::size_t c) {
        const auto [begin, end] = range(c);
        Mark(&masks[begin / Block], begin, end, insideAt[c], depthAt[c], marks[c]);
    });
    std::vector<std::size_t> all;
    for (const auto& chunk : marks) all.insert(all.end(), chunk.begin(), chunk.end());
    return all;
}

}  // namespace engine
