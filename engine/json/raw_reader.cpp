/*
 * Copies a parsed simdjson document into raw values by recursive descent, creating each container
 * in the arena before its fields or items are written into its slots. Fill builds a whole value
 * and merges repeated keys node by node. The sized calls instead create a container at full
 * length, to be filled by position in separate ranges, and leave the merge to the caller once the
 * last range is done.
 */
#include "engine/json/raw_reader.h"

#include <algorithm>
#include <string>

#include "engine/base/errors.h"

namespace engine {

// The old value is destroyed first because the new pointer is constructed over its storage. The
// kind is set only after that, so an allocation that throws does not leave a container kind
// without a container.
template <class T>
T& RawReader::Make(RawValue& out, std::shared_ptr<T> RawValue::*place, RawKind kind, std::size_t count) {
    out.Destroy();
    auto& made = *new (&(out.*place)) std::shared_ptr<T>(std::allocate_shared<T>(RawOwningAllocator<T>(_arena), &_arena));
    out._kind = kind;
    made->Reserve(count);
    return *made;
}

RawNode& RawReader::MakeSizedNode(RawValue& out, std::size_t count) {
    auto& node = Make(out, &RawValue::_node, RawKind::Node, count);
    // Entries and signatures are matched by index, so both get the full length now; FillRange then
    // writes by position and never resizes.
    node._entries.resize(count);
    node._signatures.resize(count);
    return node;
}

RawList& RawReader::MakeSizedList(RawValue& out, std::size_t count) {
    auto& list = Make(out, &RawValue::_list, RawKind::List, count);
    list._values.resize(count);
    return list;
}

void RawReader::NameEntry(RawNode& node, std::size_t position, std::string_view key) {
    node._entries[position].first = key;
    node._signatures[position] = RawNode::Signature(key);
}

namespace {

// Integers are signed 64-bit; the unsigned range above them cannot be held.
[[noreturn, gnu::noinline, gnu::cold]] void FailUnsigned(simdjson::dom::element element) {
    throw OverflowError("JSON integer " + std::to_string(std::uint64_t(element)) + " is outside the 64-bit signed range");
}

}  // namespace

void RawReader::Fill(RawValue& out, simdjson::dom::element element) { Value(out, element); }

// Scalars are written here, in the loop over their container, without a call of their own.
inline void RawReader::Value(RawValue& out, simdjson::dom::element element) {
    using simdjson::dom::element_type;
    switch (element.type()) {
        case element_type::OBJECT: return FillNode(out, simdjson::dom::object(element));
        case element_type::ARRAY: return FillList(out, simdjson::dom::array(element));
        case element_type::STRING: {
            out.Destroy();
            const std::string_view text(element);
            if (text.size() <= RawValue::InlineText) {
                out.SetOwnedText(text);
            } else {
                auto* bytes = _arena.AllocateText(text.size());
                std::copy(text.begin(), text.end(), bytes);
                out._text = {bytes, text.size()};
                out._place = RawValue::TextPlace::Arena;
            }
            out._kind = RawKind::String;
            return;
        }
        case element_type::INT64:
            out.Destroy();
            out._integer = std::int64_t(element);
            out._kind = RawKind::Integer;
            return;
        case element_type::DOUBLE:
            out.Destroy();
            out._double = double(element);
            out._kind = RawKind::Double;
            return;
        case element_type::BOOL:
            out.Destroy();
            out._bool = bool(element);
            out._kind = RawKind::Bool;
            return;
        case element_type::NULL_VALUE: out.Destroy(); return;
        // simdjson reports this type only for integers above the signed maximum:
        // 9223372036854775807 still arrives as INT64, one more ends here.
        case element_type::UINT64: FailUnsigned(element);
    }
}

void RawReader::FillNode(RawValue& out, simdjson::dom::object object) {
    auto& node = Make(out, &RawValue::_node, RawKind::Node, object.size());
    for (auto field : object) Value(node.Append(field.key), field.value);
    // Merging waits for the last field, so every occurrence of a key is read and an out-of-range
    // integer in an earlier one still fails.
    node.MergeRepeatedKeys();
}

void RawReader::FillList(RawValue& out, simdjson::dom::array array) {
    auto& list = Make(out, &RawValue::_list, RawKind::List, array.size());
    for (auto item : array) Value(list.AddSlot(), item);
}

void RawReader::FillRange(RawNode& node, std::size_t first, simdjson::dom::object object) {
    for (auto field : object) {
        // The name goes in before `first` advances, so key and value share a position: from 100,
        // three fields land in 100 to 102.
        NameEntry(node, first, field.key);
        Value(node._entries[first++].second, field.value);
    }
}

void RawReader::FillRange(RawList& list, std::size_t first, simdjson::dom::array array) {
    for (auto item : array) Value(list._values[first++], item);
}

}  // namespace engine
