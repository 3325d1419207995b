#include "engine/json/slice_reader.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/json/dom_parse.h"
#include "engine/json/outline_scan.h"
#include "engine/json/raw_reader.h"
#include "engine/json/slice_plan.h"
#include "engine/threads/task_pool.h"

namespace engine {
namespace {

// A container whose entries the slices fill: a node or a list.
struct Target {
    RawNode* node = nullptr;
    RawList* list = nullptr;
};

Target MakeSized(RawReader& reader, RawValue& out, char bracket, std::size_t count) {
    if (bracket == '{') return {&reader.MakeSizedNode(out, count), nullptr};
    return {nullptr, &reader.MakeSizedList(out, count)};
}

class SlicedRead {
public:
    SlicedRead(std::string_view text, const SlicePlan& plan) : _text(text), _plan(plan) {}

    // Sizes the root and the split members on this thread; their entries are filled by slices.
    void Prepare(RawValue& out, RawReader& reader) {
        _root = MakeSized(reader, out, _plan.root, _plan.rootMembers);
        for (const auto& member : _plan.split) {
            auto& slot = _root.node ? (_root.node->begin() + static_cast<std::ptrdiff_t>(member.position))->second
                                    : _root.list->At(static_cast<std::ptrdiff_t>(member.position));
            _members.push_back(MakeSized(reader, slot, _text[member.open], member.entries));
        }
    }

    // Parses and fills one slice; false when its text does not read as the plan expects.
    bool Read(std::size_t index, RawArena& arena) {
        const auto& slice = _plan.slices[index];
        const auto* member = slice.member == Slice::NoMember ? nullptr : &_plan.split[slice.member];
        thread_local std::vector<char> buffer;
        Wrap(buffer, slice, member);
        simdjson::dom::element root;
        if (ParseOnThisThread(buffer.data(), buffer.size() - simdjson::SIMDJSON_PADDING, root)) return false;
        if (!Holds(root, _plan.root, member ? 1 : slice.count)) return false;
        auto entries = root;
        if (member) {
            if (_root.node) {
                const auto field = *simdjson::dom::object(root).begin();
                if (slice.first == 0) RawReader::NameEntry(*_root.node, member->position, field.key);
                entries = field.value;
            } else {
                entries = *simdjson::dom::array(root).begin();
            }
            if (!Holds(entries, _text[member->open], slice.count)) return false;
        }
        RawReader reader(arena);
        const auto target = member ? _members[slice.member] : _root;
        if (target.node)
            reader.FillRange(*target.node, slice.first, simdjson::dom::object(entries));
        else
            reader.FillRange(*target.list, slice.first, simdjson::dom::array(entries));
        return true;
    }

    void Finish() {
        for (const auto& member : _members)
            if (member.node) RawReader::MergeRepeatedKeys(*member.node);
        if (_root.node) RawReader::MergeRepeatedKeys(*_root.node);
    }

private:
    // The slice as a document of its own, in the root's brackets; a part of a split member
    // within the member's own text before its first entry and after its last.
    void Wrap(std::vector<char>& buffer, const Slice& slice, const SplitMember* member) const {
        buffer.clear();
        const auto append = [&](std::size_t begin, std::size_t end) {
            buffer.insert(buffer.end(), _text.begin() + static_cast<std::ptrdiff_t>(begin),
                          _text.begin() + static_cast<std::ptrdiff_t>(end));
        };
        buffer.push_back(_plan.root);
        if (member) append(member->begin, member->open + 1);
        append(slice.begin, slice.end);
        if (member) append(member->close, member->end);
        buffer.push_back(static_cast<char>(_plan.root + 2));
        buffer.resize(buffer.size() + simdjson::SIMDJSON_PADDING, '\0');
    }

    // Whether the element is the container the bracket opens, with count entries.
    static bool Holds(simdjson::dom::element element, char bracket, std::size_t count) {
        using simdjson::dom::element_type;
        if (bracket == '{')
            return element.type() == element_type::OBJECT && simdjson::dom::object(element).size() == count;
        return element.type() == element_type::ARRAY && simdjson::dom::array(element).size() == count;
    }

    std::string_view _text;
    const SlicePlan& _plan;
    Target _root;
    std::vector<Target> _members;
};

}  // namespace

bool ReadInSlices(RawValue& out, std::string_view text, SliceLayout layout) {
    const auto plan = PlanSlices(text, ScanOutline(text, layout.scanChunkBytes), layout.sliceBytes);
    if (!plan) return false;
    RawValue value;
    RawArenaHold arena(RawReader::ArenaBytesFor(0));
    std::vector<RawArenaHold> arenas;
    arenas.reserve(plan->slices.size());
    for (const auto& slice : plan->slices) {
        arenas.emplace_back(RawReader::ArenaBytesFor(slice.end - slice.begin));
        // A long text read straight into an entry of a sized container lives in the slice's arena.
        arena->Keep(*arenas.back());
    }
    SlicedRead read(text, *plan);
    {
        RawReader reader(*arena);
        read.Prepare(value, reader);
    }
    // A slice that is not JSON makes the whole text fail, with the error of reading it whole,
    // even after a failure to fill an earlier slice.
    std::vector<char> misread(plan->slices.size(), false);
    try {
        TaskPool::Shared().ParallelFor(plan->slices.size(), [&](std::size_t s) { misread[s] = !read.Read(s, *arenas[s]); });
    } catch (...) {
        if (std::find(misread.begin(), misread.end(), true) != misread.end()) return false;
        throw;
    }
    if (std::find(misread.begin(), misread.end(), true) != misread.end()) return false;
    read.Finish();
    out = std::move(value);
    return true;
}

}  // namespace engine
