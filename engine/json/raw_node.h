#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/key_index.h"

namespace engine {

class RawNode;
class RawList;
using RawNodePtr = std::shared_ptr<RawNode>;
using RawListPtr = std::shared_ptr<RawList>;

enum class RawKind { Null, Bool, Integer, Double, String, Node, List };

// One parsed JSON value. Integers and doubles stay apart: a number written with ".", "e" or "E"
// is a double, any other an integer.
class RawValue {
public:
    RawValue() = default;
    RawValue(std::nullptr_t) {}
    RawValue(bool value) : _value(value) {}
    RawValue(int value) : _value(static_cast<std::int64_t>(value)) {}
    RawValue(unsigned value) : _value(static_cast<std::int64_t>(value)) {}
    RawValue(long value) : _value(static_cast<std::int64_t>(value)) {}
    RawValue(long long value) : _value(static_cast<std::int64_t>(value)) {}
    RawValue(float value) : _value(static_cast<double>(value)) {}
    RawValue(double value) : _value(value) {}
    RawValue(const char* value) : _value(std::in_place_type<std::string>, value) {}
    RawValue(std::string value) : _value(std::move(value)) {}
    RawValue(std::string_view value) : _value(std::in_place_type<std::string>, value) {}
    RawValue(RawNodePtr value);
    RawValue(RawListPtr value);

    RawKind Kind() const { return static_cast<RawKind>(_value.index()); }
    bool IsNull() const { return Kind() == RawKind::Null; }
    bool IsBool() const { return Kind() == RawKind::Bool; }
    bool IsInteger() const { return Kind() == RawKind::Integer; }
    bool IsDouble() const { return Kind() == RawKind::Double; }
    bool IsNumber() const { return IsInteger() || IsDouble(); }
    bool IsString() const { return Kind() == RawKind::String; }
    bool IsNode() const { return Kind() == RawKind::Node; }
    bool IsList() const { return Kind() == RawKind::List; }

    // Unchecked-kind accessors: each throws InvalidCastError on another kind.
    bool AsBool() const;
    std::int64_t AsInteger() const;
    double AsDouble() const;
    const std::string& AsString() const;
    const RawNodePtr& AsNode() const;
    const RawListPtr& AsList() const;

    static const char* KindName(RawKind kind);

private:
    // A null node or list pointer is stored as null, so that kind and content always agree.
    std::variant<std::monostate, bool, std::int64_t, double, std::string, RawNodePtr, RawListPtr> _value;
};

// A string-keyed map of values that iterates in insertion order (document order for parsed
// nodes). Keys compare exactly.
class RawNode {
public:
    using Entry = std::pair<std::string, RawValue>;
    using const_iterator = std::vector<Entry>::const_iterator;
    using iterator = std::vector<Entry>::iterator;

    RawNode() = default;
    RawNode(std::initializer_list<Entry> entries);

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
    // Small nodes are searched linearly; larger ones (content tables) get a hash index of
    // positions, which copies no key.
    static constexpr std::size_t IndexThreshold = 12;
    void Reindex();
    auto KeyAt() const {
        return [this](std::size_t i) { return std::string_view(_entries[i].first); };
    }

    std::vector<Entry> _entries;
    KeyIndex _index;
};

class RawList {
public:
    using const_iterator = std::vector<RawValue>::const_iterator;
    using iterator = std::vector<RawValue>::iterator;

    RawList() = default;
    RawList(std::initializer_list<RawValue> values) : _values(values) {}

    static RawListPtr Make() { return std::make_shared<RawList>(); }
    static RawListPtr Make(std::initializer_list<RawValue> values) { return std::make_shared<RawList>(values); }

    std::size_t Size() const { return _values.size(); }
    bool Empty() const { return _values.empty(); }
    // Bounds-checked: ArgumentOutOfRangeError outside the list.
    const RawValue& At(std::ptrdiff_t position) const;
    RawValue& At(std::ptrdiff_t position);
    void Add(RawValue value) { _values.push_back(std::move(value)); }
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
    std::vector<RawValue> _values;
};

// Structural equality: same kinds, same values, same keys in the same order.
bool DeepEquals(const RawValue& a, const RawValue& b);

}  // namespace engine
