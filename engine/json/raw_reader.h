#pragma once

#include <simdjson.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/json/raw_node.h"

namespace engine {

// Builds raw values from a parsed document, every node and list carved from one arena, each
// value written straight into its place in the parent.
class RawReader {
public:
    // The caller holds the arena for as long as the reader fills.
    explicit RawReader(RawArena& arena) : _arena(arena) {}
    ~RawReader() { _arena.Close(); }
    RawReader(const RawReader&) = delete;
    RawReader& operator=(const RawReader&) = delete;

    // The first chunk of an arena for reading this many bytes of text: about what content-like
    // documents take.
    static std::size_t ArenaBytesFor(std::size_t textBytes) { return std::max<std::size_t>(4096, 4 * textBytes); }

    // `out` holds null (a fresh slot) or a value that a repeated key replaces.
    void Fill(RawValue& out, simdjson::dom::element element);

    // A container of count entries that are filled later in ranges, perhaps by several readers at
    // once, each range by one (FillRange). A node's entries are unnamed and null until then; a
    // node is ready once MergeRepeatedKeys has run after the last range.
    RawNode& MakeSizedNode(RawValue& out, std::size_t count);
    RawList& MakeSizedList(RawValue& out, std::size_t count);
    // Fills the entries from `first` on, one for each of the object's fields or the array's items.
    void FillRange(RawNode& node, std::size_t first, simdjson::dom::object object);
    void FillRange(RawList& list, std::size_t first, simdjson::dom::array array);
    // Names an entry of a sized node whose value is filled otherwise.
    static void NameEntry(RawNode& node, std::size_t position, std::string_view key);
    static void MergeRepeatedKeys(RawNode& node) { node.MergeRepeatedKeys(); }

    RawArena& Arena() const { return _arena; }

private:
    template <class T>
    T& Make(RawValue& out, std::shared_ptr<T> RawValue::*place, RawKind kind, std::size_t count);
    void Value(RawValue& out, simdjson::dom::element element);
    void FillNode(RawValue& out, simdjson::dom::object object);
    void FillList(RawValue& out, simdjson::dom::array array);

    RawArena& _arena;
};

}  // namespace engine
