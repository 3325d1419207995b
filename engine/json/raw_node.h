#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/key_index.h"
#include "engine/json/raw_arena.h"

namespace engine {

class RawNode;
class RawList;
using RawNodePtr = std::shared_ptr<RawNode>;
using RawListPtr = std::shared_ptr<RawList>;

enum class RawKind : std::uint8_t { Null, Bool, Integer, Double, String, Node, List };

// One parsed JSON value. Integers and doubles stay apart: a number written with ".", "e" or "E"
// is a double, any other an integer. A text of up to 16 bytes sits in the value itself; a longer
// one a parsed document holds in its arena, any other on the heap. A text of the arena leaves it
// whenever the value is copied or moved, so that no value outlives the bytes it shows.
class RawValue {
public:
    RawValue() noexcept : _kind(RawKind::Null) {}
    RawValue(std::nullptr_t) noexcept : RawValue() {}
    RawValue(bool value) noexcept : _bool(value), _kind(RawKind::Bool) {}
    RawValue(int value) noexcept : RawValue(static_cast<long long>(value)) {}
    RawValue(unsigned value) noexcept : RawValue(static_cast<long long>(value)) {}
    RawValue(long value) noexcept : RawValue(static_cast<long long>(value)) {}
    RawValue(long long value) noexcept : _integer(static_cast<std::int64_t>(value)), _kind(RawKind::Integer) {}
    RawValue(float value) noexcept : RawValue(static_cast<double>(value)) {}
    RawValue(double value) noexcept : _double(value), _kind(RawKind::Double) {}
    RawValue(const char* value) : RawValue(std::string_view(value)) {}
    RawValue(const std::string& value) : RawValue(std::string_view(value)) {}
    RawValue(std::string_view value) : _kind(RawKind::String) { SetOwnedText(value); }
    RawValue(RawNodePtr value) noexcept;
    RawValue(RawListPtr value) noexcept;
    RawValue(const RawValue& other) : _kind(RawKind::Null) { CopyFrom(other); }
    RawValue(RawValue&& other) : _kind(RawKind::Null) { MoveFrom(std::move(other)); }
    RawValue& operator=(const RawValue& other);
    RawValue& operator=(RawValue&& other);
    ~RawValue() { Destroy(); }

    RawKind Kind() const { return _kind; }
    bool IsNull() const { return Kind() == RawKind::Null; }
    bool IsBool() const { return Kind() == RawKind::Bool; }
    bool IsInteger() const { return Kind() == RawKind::Integer; }
    bool IsDouble() const { return Kind() == RawKind::Double; }
    bool IsNumber() const { return IsInteger() || IsDouble(); }
    bool IsString() const { return Kind() == RawKind::String; }
    bool IsNode() const { return Kind() == RawKind::Node; }
    bool IsList() const { return Kind() == RawKind::List; }

    // Unchecked-kind accessors: each throws InvalidCastError on another kind. A text's view lasts
    // as long as the value holds it unchanged.
    bool AsBool() const;
    std::int64_t AsInteger() const;
    double AsDouble() const;
    std::string_view AsString() const;
    const RawNodePtr& AsNode() const;
    const RawListPtr& AsList() const;

    static const char* KindName(RawKind kind);

private:
    // The JSON reader builds each parsed value in its place in the parent.
    friend class RawReader;

    enum class TextPlace : std::uint8_t { Inline, Heap, Arena };
    static constexpr std::size_t InlineText = 16;

    struct Text {
        const char* data;
        std::size_t size;
    };

    std::string_view View() const {
        return _place == TextPlace::Inline ? std::string_view(_inline, _inlineSize) : std::string_view(_text.data, _text.size);
    }
    // Leaves the value null.
    void Destroy() noexcept;
    // Both expect a null value.
    void CopyFrom(const RawValue& other);
    void MoveFrom(RawValue&& other);
    void SetOwnedText(std::string_view text);

    union {
        bool _bool;
        std::int64_t _integer;
        double _double;
        Text _text;
        char _inline[InlineText];
        RawNodePtr _node;
        RawListPtr _list;
    };
    RawKind _kind;
    TextPlace _place = TextPlace::Inline;
    std::uint8_t _inlineSize = 0;
};

// A string-keyed map of values that iterates in insertion order (document order for parsed
// nodes). Keys compare exactly.
class RawNode {
public:
    using Entry = std::pair<std::string, RawValue>;
    using Entries = std::vector<Entry, RawAllocator<Entry>>;
    using const_iterator = Entries::const_iterator;
    using iterator = Entries::iterator;

    RawNode() = default;
    RawNode(std::initializer_list<Entry> entries);
    // A node of a parsed document, its entries in the document's arena.
    explicit RawNode(RawArena* arena) : _entries(RawAllocator<Entry>(arena)), _signatures(RawAllocator<std::uint32_t>(arena)) {}
    RawNode(const RawNode&) = default;
    // Arena memory stays with the node that owns it: the moved-to node takes the heap.
    RawNode(RawNode&& other)
        : _entries(std::move(other._entries), RawAllocator<Entry>()),
          _signatures(std::move(other._signatures), RawAllocator<std::uint32_t>()),
          _index(std::move(other._index)) {
        other.Clear();
    }
    RawNode& operator=(const RawNode&) = default;
    RawNode& operator=(RawNode&& other);

    static RawNodePtr Make() { return std::make_shared<RawNode>(); }
    static RawNodePtr Make(std::initializer_list<Entry> entries) { return std::make_shared<RawNode>(entries); }

    std::size_t Size() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    const RawValue* Find(std::string_view key) const;
    RawValue* Find(std::string_view key);
    // The value under the key; KeyNotFoundError when absent.
    const RawValue& At(std::string_view key) const;

    // Inserts at the end, or replaces in place keeping the key's first position.
    void Set(std::string_view key, RawValue value);
    // The value under the key, a null one inserted at the end when absent: Set without a value
    // to move in, for a reader that builds the value in place.
    RawValue& Slot(std::string_view key);
    // Inserts at the end; DuplicateKeyError when the key is present.
    void Add(std::string_view key, RawValue value);
    bool Remove(std::string_view key);
    void Clear();

    // Entry order of a key, from 0; -1 when absent.
    std::ptrdiff_t IndexOf(std::string_view key) const;

    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }

    // Room for count entries without regrowing (the reader knows each object's size).
    void Reserve(std::size_t count);

    RawNodePtr DeepCopy() const;

private:
    // The JSON reader writes a node's fields without a lookup each, perhaps on several threads at
    // once, then indexes them and merges the keys that repeat.
    friend class RawReader;

    // Small nodes are searched linearly; larger ones (content tables) get a hash index of
    // positions, which copies no key.
    static constexpr std::size_t IndexThreshold = 12;
    void Reindex();
    // Length, first and last byte of a key: what a linear search compares before the text.
    static std::uint32_t Signature(std::string_view key);
    std::ptrdiff_t LinearIndexOf(std::string_view key) const;
    RawValue& Append(std::string_view key);
    // Indexes entries written without a lookup (a node with room for more than IndexThreshold
    // has its index), keeping each key at its first position with its last value, as Slot does.
    void MergeRepeatedKeys();
    auto KeyAt() const {
        return [this](std::size_t i) { return std::string_view(_entries[i].first); };
    }

    Entries _entries;
    // Each entry's Signature, in entry order.
    std::vector<std::uint32_t, RawAllocator<std::uint32_t>> _signatures;
    KeyIndex _index;
};

class RawList {
public:
    using Values = std::vector<RawValue, RawAllocator<RawValue>>;
    using const_iterator = Values::const_iterator;
    using iterator = Values::iterator;

    RawList() = default;
    RawList(std::initializer_list<RawValue> values) : _values(values) {}
    // A list of a parsed document, its values in the document's arena.
    explicit RawList(RawArena* arena) : _values(RawAllocator<RawValue>(arena)) {}
    RawList(const RawList&) = default;
    // As for nodes: the moved-to list takes the heap.
    RawList(RawList&& other) : _values(std::move(other._values), RawAllocator<RawValue>()) { other.Clear(); }
    RawList& operator=(const RawList&) = default;
    RawList& operator=(RawList&& other);

    static RawListPtr Make() { return std::make_shared<RawList>(); }
    static RawListPtr Make(std::initializer_list<RawValue> values) { return std::make_shared<RawList>(values); }

    std::size_t Size() const { return _values.size(); }
    bool Empty() const { return _values.empty(); }
    // Bounds-checked: ArgumentOutOfRangeError outside the list.
    const RawValue& At(std::ptrdiff_t position) const;
    RawValue& At(std::ptrdiff_t position);
    void Add(RawValue value) { _values.push_back(std::move(value)); }
    // A null value added at the end, for a reader that builds the value in place.
    RawValue& AddSlot() { return _values.emplace_back(); }
    void Insert(std::size_t position, RawValue value);
    void RemoveAt(std::size_t position);
    void Clear() { _values.clear(); }
    void Reserve(std::size_t count) { _values.reserve(count); }

    const_iterator begin() const { return _values.begin(); }
    const_iterator end() const { return _values.end(); }
    iterator begin() { return _values.begin(); }
    iterator end() { return _values.end(); }

    RawListPtr DeepCopy() const;

private:
    // The JSON reader fills a list's values in place, perhaps on several threads at once.
    friend class RawReader;

    Values _values;
};

// Structural equality: same kinds, same values, same keys in the same order.
bool DeepEquals(const RawValue& a, const RawValue& b);

}  // namespace engine
