/*
 * Implements a JSON value tree: a tagged union for one value, a key-value node that keeps
 * insertion order, and a list. Values change kind by Destroy followed by CopyFrom or MoveFrom,
 * which both rely on starting from a null value. A node keeps its entries and their signatures in
 * parallel arrays, plus a hash index of positions once it is large; whatever changes one of the
 * three must bring the others in step before the next lookup. Copying a value shares its node or
 * list, so independent trees come from DeepCopy, which recurses through nodes and lists alike.
 */
#include "engine/json/raw_node.h"

#include <algorithm>
#include <new>
#include <tuple>

#include "engine/base/errors.h"

namespace engine {

// An empty pointer gives a null value, so DeepCopyValue and DeepEquals can dereference AsNode
// without a check. The pointer is built with placement new because no union member is alive yet;
// plain assignment would run on an unconstructed shared pointer.
RawValue::RawValue(RawNodePtr value) noexcept : _kind(RawKind::Null) {
    if (!value) return;
    new (&_node) RawNodePtr(std::move(value));
    _kind = RawKind::Node;
}

RawValue::RawValue(RawListPtr value) noexcept : _kind(RawKind::Null) {
    if (!value) return;
    new (&_list) RawListPtr(std::move(value));
    _kind = RawKind::List;
}

RawValue& RawValue::operator=(const RawValue& other) {
    if (this == &other) return *this;
    // Copied first: `other` may live inside this value's own node.
    RawValue copy(other);
    // Everything that can throw has happened by now: the copy holds no arena text, so moving it in
    // only hands over a pointer or inline bytes. A failed allocation therefore leaves this value
    // as it was.
    Destroy();
    MoveFrom(std::move(copy));
    return *this;
}

RawValue& RawValue::operator=(RawValue&& other) {
    if (this == &other) return *this;
    // As in copy assignment, the source may sit inside the node this value holds, and Destroy
    // could free that node; moving it out first keeps its content alive.
    RawValue taken(std::move(other));
    Destroy();
    MoveFrom(std::move(taken));
    return *this;
}

// Only heap texts, nodes and lists own anything. Arena texts are left alone, since their bytes go
// with the arena. Resetting the kind makes a second call do nothing, which the destructor relies
// on after MoveFrom has emptied a value.
void RawValue::Destroy() noexcept {
    switch (_kind) {
        case RawKind::String:
            if (_place == TextPlace::Heap) delete[] _text.data;
            break;
        case RawKind::Node: _node.~RawNodePtr(); break;
        case RawKind::List: _list.~RawListPtr(); break;
        default: break;
    }
    _kind = RawKind::Null;
    _place = TextPlace::Inline;
}

// Stores the bytes without a terminator, so the size must travel with them: 16 bytes fit inline,
// 17 go to the heap. Any heap text held before would leak, and the caller sets the kind.
void RawValue::SetOwnedText(std::string_view text) {
    if (text.size() <= InlineText) {
        std::copy(text.begin(), text.end(), _inline);
        _place = TextPlace::Inline;
        _inlineSize = static_cast<std::uint8_t>(text.size());
        return;
    }
    auto* bytes = new char[text.size()];
    std::copy(text.begin(), text.end(), bytes);
    _text = {bytes, text.size()};
    _place = TextPlace::Heap;
}

void RawValue::CopyFrom(const RawValue& other) {
    switch (other._kind) {
        case RawKind::Null: break;
        case RawKind::Bool: _bool = other._bool; break;
        case RawKind::Integer: _integer = other._integer; break;
        case RawKind::Double: _double = other._double; break;
        case RawKind::String: SetOwnedText(other.View()); break;
        case RawKind::Node: new (&_node) RawNodePtr(other._node); break;
        case RawKind::List: new (&_list) RawListPtr(other._list); break;
    }
    // Set last, so that if the text allocation throws the value still counts as null and nothing
    // half-built is destroyed.
    _kind = other._kind;
}

// Heap texts, nodes and lists are taken over and the source becomes null. Scalars, inline texts
// and arena texts leave the source unchanged. An arena text of more than 16 bytes needs a heap
// allocation, so a move can throw.
void RawValue::MoveFrom(RawValue&& other) {
    if (other._kind == RawKind::String && other._place == TextPlace::Heap) {
        _text = other._text;
        _place = TextPlace::Heap;
        _kind = RawKind::String;
        // Without this the source's destructor would delete the bytes that now belong here.
        other._kind = RawKind::Null;
        other._place = TextPlace::Inline;
        return;
    }
    switch (other._kind) {
        case RawKind::Node: new (&_node) RawNodePtr(std::move(other._node)); break;
        case RawKind::List: new (&_list) RawListPtr(std::move(other._list)); break;
        // Inline texts and scalars are copied; a text of the arena is copied out of it.
        default: CopyFrom(other); return;
    }
    _kind = other._kind;
    other.Destroy();
}

const char* RawValue::KindName(RawKind kind) {
    switch (kind) {
        case RawKind::Null: return "null";
        case RawKind::Bool: return "boolean";
        case RawKind::Integer: return "integer";
        case RawKind::Double: return "double";
        case RawKind::String: return "text";
        case RawKind::Node: return "node";
        case RawKind::List: return "list";
    }
    return "unknown";
}

namespace {

void Expect(RawKind have, RawKind want) {
    if (have != want)
        throw InvalidCastError(std::string("expected a ") + RawValue::KindName(want) + ", found a " +
                               RawValue::KindName(have));
}

}  // namespace

// In these accessors the comma operator runs the check before the union member is read. Nothing is
// converted: AsDouble on an integer throws.
bool RawValue::AsBool() const { return Expect(_kind, RawKind::Bool), _bool; }
std::int64_t RawValue::AsInteger() const { return Expect(_kind, RawKind::Integer), _integer; }
double RawValue::AsDouble() const { return Expect(_kind, RawKind::Double), _double; }
std::string_view RawValue::AsString() const { return Expect(_kind, RawKind::String), View(); }
const RawNodePtr& RawValue::AsNode() const { return Expect(_kind, RawKind::Node), _node; }
const RawListPtr& RawValue::AsList() const { return Expect(_kind, RawKind::List), _list; }

// Goes through Set, so a repeated key keeps its first position and takes the last value.
RawNode::RawNode(std::initializer_list<Entry> entries) {
    for (const auto& [key, value] : entries) Set(key, value);
}

RawNode& RawNode::operator=(RawNode&& other) {
    if (this == &other) return *this;
    // Between arenas the vectors move entry by entry and leave the source's entries in place.
    _entries = std::move(other._entries);
    _signatures = std::move(other._signatures);
    // The index holds positions, not addresses, so it stays valid for the moved entries, whose
    // order is unchanged.
    _index = std::move(other._index);
    other.Clear();
    return *this;
}

const RawValue* RawNode::Find(std::string_view key) const {
    const auto index = IndexOf(key);
    return index < 0 ? nullptr : &_entries[static_cast<std::size_t>(index)].second;
}

RawValue* RawNode::Find(std::string_view key) {
    const auto index = IndexOf(key);
    return index < 0 ? nullptr : &_entries[static_cast<std::size_t>(index)].second;
}

std::ptrdiff_t RawNode::IndexOf(std::string_view key) const {
    // Tests the index itself and not the size, because Reserve can activate it while the node is
    // still small.
    if (_index.Active()) return _index.Find(key, KeyAt());
    return LinearIndexOf(key);
}

// Packs the length into the low 16 bits, then the first and last byte: "name" gives 4, 0x6E and
// 0x65, so 0x656E0004. Lengths above 65535 are capped, and different keys can share a signature,
// so a match still needs the full comparison. The empty key returns early because it has no first
// or last byte.
std::uint32_t RawNode::Signature(std::string_view key) {
    if (key.empty()) return 0;
    const auto size = static_cast<std::uint32_t>(std::min<std::size_t>(key.size(), 0xFFFF));
    return size | static_cast<std::uint32_t>(static_cast<unsigned char>(key.front())) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(key.back())) << 24;
}

std::ptrdiff_t RawNode::LinearIndexOf(std::string_view key) const {
    // The signatures sit in one short array, so a miss reads no key at all.
    const auto signature = Signature(key);
    for (std::size_t i = 0; i < _signatures.size(); ++i)
        if (_signatures[i] == signature && _entries[i].first == key) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

// Adds to both arrays but neither looks for the key nor touches the index; the caller does that.
RawValue& RawNode::Append(std::string_view key) {
    _signatures.push_back(Signature(key));
    try {
        _entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple());
    } catch (...) {
        // A signature without an entry would let LinearIndexOf read past the end of the entries.
        _signatures.pop_back();
        throw;
    }
    return _entries.back().second;
}

// Compacts in place. With keys a, b, a, c, the second a moves its value into position 0, c moves
// from 3 to 2, and the one leftover entry at the end is erased.
void RawNode::MergeRepeatedKeys() {
    const bool indexed = _index.Active();
    // Where the key of entry i stands among the first `kept`, or -1. The index holds the kept
    // positions only: a new key is indexed at `kept`, where the entry goes before the next lookup.
    const auto earlier = [&](std::size_t i, std::size_t kept) -> std::ptrdiff_t {
        if (indexed) return _index.FindOrInsert(kept, _entries[i].first, KeyAt());
        for (std::size_t j = 0; j < kept; ++j)
            if (_signatures[j] == _signatures[i] && _entries[j].first == _entries[i].first) return static_cast<std::ptrdiff_t>(j);
        return -1;
    };
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        if (const auto existing = earlier(i, kept); existing >= 0) {
            _entries[static_cast<std::size_t>(existing)].second = std::move(_entries[i].second);
            continue;
        }
        if (kept != i) {
            _entries[kept] = std::move(_entries[i]);
            _signatures[kept] = _signatures[i];
        }
        ++kept;
    }
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(kept), _entries.end());
    _signatures.resize(kept);
}

RawValue& RawNode::Slot(std::string_view key) {
    if (_index.Active()) {
        // Append first and look up with the stored key: `key` may view one of this node's own
        // keys, which the append can move.
        Append(key);
        const auto existing = _index.FindOrInsert(_entries.size() - 1, _entries.back().first, KeyAt());
        if (existing < 0) return _entries.back().second;
        // The key was already present, so the trial entry is dropped; the index still points at
        // the earlier position.
        _entries.pop_back();
        _signatures.pop_back();
        return _entries[static_cast<std::size_t>(existing)].second;
    }
    if (const auto existing = LinearIndexOf(key); existing >= 0) return _entries[static_cast<std::size_t>(existing)].second;
    auto& value = Append(key);
    // The thirteenth entry brings in the index. Rebuilding moves no entry, so the reference stays
    // valid.
    if (_entries.size() > IndexThreshold) Reindex();
    return value;
}

const RawValue& RawNode::At(std::string_view key) const {
    const auto* value = Find(key);
    if (!value) throw KeyNotFoundError("key not found: \"" + std::string(key) + "\"");
    return *value;
}

void RawNode::Set(std::string_view key, RawValue value) { Slot(key) = std::move(value); }

void RawNode::Add(std::string_view key, RawValue value) {
    if (Contains(key)) throw DuplicateKeyError("an entry with the key \"" + std::string(key) + "\" already exists");
    Set(key, std::move(value));
}

// Erasing shifts every later entry down by one, which makes the indexed positions stale. Going
// from 14 entries to 13 rebuilds the index; going from 13 to 12 drops it for linear search.
bool RawNode::Remove(std::string_view key) {
    const auto index = IndexOf(key);
    if (index < 0) return false;
    _entries.erase(_entries.begin() + index);
    _signatures.erase(_signatures.begin() + index);
    if (_entries.size() > IndexThreshold)
        Reindex();
    else
        _index.Clear();
    return true;
}

void RawNode::Clear() {
    _entries.clear();
    _signatures.clear();
    _index.Clear();
}

void RawNode::Reserve(std::size_t count) {
    _entries.reserve(count);
    _signatures.reserve(count);
    // Indexes whatever entries exist now and passes on the expected count. An index that is
    // already active is left as it is.
    if (count > IndexThreshold && !_index.Active()) _index.Rebuild(_entries.size(), KeyAt(), count);
}

void RawNode::Reindex() { _index.Rebuild(_entries.size(), KeyAt()); }

namespace {

// A plain copy of a node or list value would share the pointer, hence the recursion for these two
// kinds.
RawValue DeepCopyValue(const RawValue& value) {
    if (value.IsNode()) return value.AsNode()->DeepCopy();
    if (value.IsList()) return value.AsList()->DeepCopy();
    return value;
}

}  // namespace

RawNodePtr RawNode::DeepCopy() const {
    auto copy = Make();
    copy->_entries.reserve(_entries.size());
    for (const auto& [key, value] : _entries) copy->_entries.emplace_back(key, DeepCopyValue(value));
    // Entry order is the same in the copy, so signatures and indexed positions carry over without
    // recomputing.
    copy->_signatures = _signatures;
    copy->_index = _index;
    return copy;
}

RawList& RawList::operator=(RawList&& other) {
    if (this == &other) return *this;
    _values = std::move(other._values);
    other.Clear();
    return *this;
}

// The position is signed, so that -1 is reported as -1 and not as a huge unsigned number.
const RawValue& RawList::At(std::ptrdiff_t position) const {
    if (position < 0 || static_cast<std::size_t>(position) >= _values.size())
        throw ArgumentOutOfRangeError("position " + std::to_string(position) + " is outside a list of " +
                                      std::to_string(_values.size()));
    return _values[static_cast<std::size_t>(position)];
}

RawValue& RawList::At(std::ptrdiff_t position) {
    return const_cast<RawValue&>(static_cast<const RawList*>(this)->At(position));
}

void RawList::Insert(std::size_t position, RawValue value) {
    // A position equal to the size is allowed and appends; RemoveAt refuses it.
    if (position > _values.size()) throw ArgumentOutOfRangeError("insert position outside the list");
    _values.insert(_values.begin() + static_cast<std::ptrdiff_t>(position), std::move(value));
}

void RawList::RemoveAt(std::size_t position) {
    if (position >= _values.size()) throw ArgumentOutOfRangeError("remove position outside the list");
    _values.erase(_values.begin() + static_cast<std::ptrdiff_t>(position));
}

RawListPtr RawList::DeepCopy() const {
    auto copy = Make();
    copy->_values.reserve(_values.size());
    for (const auto& value : _values) copy->_values.push_back(DeepCopyValue(value));
    return copy;
}

bool DeepEquals(const RawValue& a, const RawValue& b) {
    // Integer 1 and double 1.0 differ in kind and so are unequal.
    if (a.Kind() != b.Kind()) return false;
    switch (a.Kind()) {
        case RawKind::Null: return true;
        case RawKind::Bool: return a.AsBool() == b.AsBool();
        case RawKind::Integer: return a.AsInteger() == b.AsInteger();
        case RawKind::Double: return a.AsDouble() == b.AsDouble();
        case RawKind::String: return a.AsString() == b.AsString();
        case RawKind::Node: {
            const auto& x = *a.AsNode();
            const auto& y = *b.AsNode();
            // Sizes must match first, since std::equal would otherwise run past the end of the
            // shorter second node.
            if (x.Size() != y.Size()) return false;
            // Entries are compared pairwise by position, so the same keys in another order make
            // the nodes unequal.
            return std::equal(x.begin(), x.end(), y.begin(), [](const auto& l, const auto& r) {
                return l.first == r.first && DeepEquals(l.second, r.second);
            });
        }
        case RawKind::List: {
            const auto& x = *a.AsList();
            const auto& y = *b.AsList();
            if (x.Size() != y.Size()) return false;
            return std::equal(x.begin(), x.end(), y.begin(), [](const auto& l, const auto& r) { return DeepEquals(l, r); });
        }
    }
    return false;
}

}  // namespace engine
