#include <algorithm>
#include <deque>
#include <unordered_set>
#include <vector>

#include "engine/json/raw_reader.h"
#include "engine/threads/task_pool.h"

namespace engine {
namespace {

// A piece of fewer words is not worth handing to another thread (a word is about one value).
constexpr std::size_t MinPieceWords = 4096;
// More pieces than threads, so that one slow piece does not hold up the rest.
constexpr std::size_t PiecesPerThread = 4;
// The arena of a document read in one piece: about what content-like documents take.
constexpr std::size_t ArenaBytesPerTextByte = 4;
constexpr std::size_t MinArenaBytes = 4096;
// simdjson.h marks an object's or array's size that does not fit its word as this.
constexpr std::size_t SaturatedCount = 0xFFFFFF;

// How many words of the parser's tape a value spans, after its layout (simdjson's tape.md): the
// root word gives the index of the last word, an object's or array's first word the index past its
// last, a 64-bit number takes two words, anything else one. Only where the pieces are cut relies on
// it (an index is clamped to the tape); every value is read through the DOM.
class Tape {
public:
    explicit Tape(const simdjson::dom::document& document)
        : _words(document.tape.get()), _size(static_cast<std::size_t>(_words[0] & PayloadMask)) {}

    std::size_t End(std::size_t index) const {
        if (index >= _size) return index + 1;
        const auto word = _words[index];
        switch (static_cast<char>(word >> 56)) {
            case '{':
            case '[': return std::clamp<std::size_t>(word & 0xFFFFFFFFu, index + 1, _size);
            case 'l':
            case 'u':
            case 'd': return index + 2;
            default: return index + 1;
        }
    }

private:
    static constexpr std::uint64_t PayloadMask = (std::uint64_t(1) << 56) - 1;

    const std::uint64_t* _words;
    std::size_t _size;
};

// Cuts a document into pieces of whole values in document order, building on this thread the
// objects and arrays too large for one piece, then fills the pieces on the shared pool, each with
// its own arena (a reader's arena takes one thread). A piece stops at its first failure and the
// pool rethrows the lowest piece's, so the error is the one a reader in order meets first.
class SplitReader {
public:
    SplitReader(const simdjson::dom::document& document, RawReader& reader, std::size_t pieceWords,
                double arenaBytesPerWord)
        : _tape(document), _reader(reader), _pieceWords(pieceWords), _arenaBytesPerWord(arenaBytesPerWord) {}

    void Plan(RawValue& out, simdjson::dom::element element, std::size_t index) {
        using simdjson::dom::element_type;
        const auto words = _tape.End(index) - index;
        const auto type = element.type();
        if (words > _pieceWords && type == element_type::OBJECT) {
            const auto object = simdjson::dom::object(element);
            if (object.size() < SaturatedCount) return PlanNode(out, object, index);
        }
        if (words > _pieceWords && type == element_type::ARRAY) {
            const auto array = simdjson::dom::array(element);
            if (array.size() < SaturatedCount) return PlanList(out, array, index);
        }
        Add(out, element, words);
    }

    void Run() {
        const auto pieces = _pieces.size();
        std::vector<RawArenaHold> arenas;
        arenas.reserve(pieces);
        for (const auto& piece : _pieces) {
            const auto bytes = static_cast<std::size_t>(static_cast<double>(piece.words) * _arenaBytesPerWord);
            arenas.emplace_back(std::max(MinArenaBytes, bytes));
            // A long text read straight into a value of this reader's nodes lives in the piece's arena.
            _reader.Arena().Keep(*arenas.back());
        }
        TaskPool::Shared().ParallelFor(pieces, [&](std::size_t p) {
            RawReader reader(*arenas[p]);
            const auto end = p + 1 < pieces ? _pieces[p + 1].firstJob : _jobs.size();
            for (auto j = _pieces[p].firstJob; j < end; ++j) reader.Fill(*_jobs[j].slot, _jobs[j].element);
        });
    }

private:
    struct Job {
        RawValue* slot;
        simdjson::dom::element element;
    };
    struct Piece {
        std::size_t firstJob;
        std::size_t words;
    };

    void PlanNode(RawValue& out, simdjson::dom::object object, std::size_t index) {
        auto& node = _reader.MakeNode(out, object.size());
        // The node has room for every field, so no slot moves while the others are added.
        std::vector<RawValue*> slots;
        slots.reserve(object.size());
        for (auto field : object) slots.push_back(&node.Slot(field.key));
        if (node.Size() < slots.size()) SetAsideReplaced(slots);
        auto slot = slots.begin();
        auto key = index + 1;
        for (auto field : object) {
            Plan(**slot++, field.value, key + 1);
            key = _tape.End(key + 1);
        }
    }

    void PlanList(RawValue& out, simdjson::dom::array array, std::size_t index) {
        auto& list = _reader.MakeList(out, array.size());
        auto item = index + 1;
        for (auto value : array) {
            Plan(list.AddSlot(), value, item);
            item = _tape.End(item);
        }
    }

    // A repeated key keeps its last value: the earlier ones are still read, for their errors, but
    // into values dropped afterwards, so that no two pieces write one slot.
    void SetAsideReplaced(std::vector<RawValue*>& slots) {
        std::unordered_set<RawValue*> later;
        for (auto slot = slots.rbegin(); slot != slots.rend(); ++slot)
            if (!later.insert(*slot).second) *slot = &_replaced.emplace_back();
    }

    void Add(RawValue& slot, simdjson::dom::element element, std::size_t words) {
        if (_pieces.empty() || (_pieces.back().words > 0 && _pieces.back().words + words > _pieceWords))
            _pieces.push_back({_jobs.size(), 0});
        _jobs.push_back({&slot, element});
        _pieces.back().words += words;
    }

    Tape _tape;
    RawReader& _reader;
    std::size_t _pieceWords;
    double _arenaBytesPerWord;
    std::vector<Job> _jobs;
    std::vector<Piece> _pieces;
    std::deque<RawValue> _replaced;
};

}  // namespace

void ReadDocument(RawValue& out, const simdjson::dom::document& document, simdjson::dom::element root,
                  std::size_t textBytes) {
    const auto arenaBytes = std::max(MinArenaBytes, textBytes * ArenaBytesPerTextByte);
    const std::size_t threads = TaskPool::Shared().Workers() + 1;
    // The root value starts at word 1; the last word closes the tape.
    const auto words = Tape(document).End(1) - 1;
    if (threads < 2 || words < 2 * MinPieceWords) {
        RawArenaHold arena(arenaBytes);
        RawReader reader(*arena);
        reader.Fill(out, root);
        // A text alone has no node to keep the reader's arena alive: it leaves with its own copy.
        if (out.IsString()) out = RawValue(out.AsString());
        return;
    }
    RawArenaHold arena(MinArenaBytes);
    RawReader reader(*arena);
    SplitReader split(document, reader, std::max(MinPieceWords, words / (threads * PiecesPerThread)),
                      static_cast<double>(arenaBytes) / static_cast<double>(words));
    split.Plan(out, root, 1);
    split.Run();
}

}  // namespace engine
