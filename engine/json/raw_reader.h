#pragma once

#include <simdjson.h>

#include <cstddef>
#include <memory>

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

    // `out` holds null (a fresh slot) or a value that a repeated key replaces.
    void Fill(RawValue& out, simdjson::dom::element element);
    // An empty container in `out`, with room for count entries: what Fill starts an object or an
    // array with.
    RawNode& MakeNode(RawValue& out, std::size_t count);
    RawList& MakeList(RawValue& out, std::size_t count);

    RawArena& Arena() const { return _arena; }

private:
    template <class T>
    T& Make(RawValue& out, std::shared_ptr<T> RawValue::*place, RawKind kind, std::size_t count);
    void Value(RawValue& out, simdjson::dom::element element);
    void FillNode(RawValue& out, simdjson::dom::object object);
    void FillList(RawValue& out, simdjson::dom::array array);

    RawArena& _arena;
};

// Fills `out` with the document's root. A large document's parts are filled on several threads,
// with the same result as one reader filling it in order.
void ReadDocument(RawValue& out, const simdjson::dom::document& document, simdjson::dom::element root,
                  std::size_t textBytes);

}  // namespace engine
