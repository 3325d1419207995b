#include "engine/json/raw_reader.h"

#include <algorithm>
#include <string>

#include "engine/base/errors.h"

namespace engine {

RawNode& RawReader::MakeNode(RawValue& out, std::size_t count) {
    out.Destroy();
    auto& node = *new (&out._node) RawNodePtr(std::allocate_shared<RawNode>(_nodes, &_arena));
    out._kind = RawKind::Node;
    node->Reserve(count);
    return *node;
}

RawList& RawReader::MakeList(RawValue& out, std::size_t count) {
    out.Destroy();
    auto& list = *new (&out._list) RawListPtr(std::allocate_shared<RawList>(_lists, &_arena));
    out._kind = RawKind::List;
    list->Reserve(count);
    return *list;
}

void RawReader::Fill(RawValue& out, simdjson::dom::element element) {
    using simdjson::dom::element_type;
    const auto type = element.type();
    if (type == element_type::UINT64)
        // Integers are signed 64-bit; the unsigned range above them cannot be held.
        throw OverflowError("JSON integer " + std::to_string(std::uint64_t(element)) +
                            " is outside the 64-bit signed range");
    switch (type) {
        case element_type::OBJECT: {
            const auto object = simdjson::dom::object(element);
            auto& node = MakeNode(out, object.size());
            for (auto field : object) Fill(node.Slot(field.key), field.value);
            return;
        }
        case element_type::ARRAY: {
            const auto array = simdjson::dom::array(element);
            auto& list = MakeList(out, array.size());
            for (auto item : array) Fill(list.AddSlot(), item);
            return;
        }
        default: break;
    }
    out.Destroy();
    switch (type) {
        case element_type::STRING: {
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
        case element_type::INT64: out._integer = std::int64_t(element); out._kind = RawKind::Integer; return;
        case element_type::DOUBLE: out._double = double(element); out._kind = RawKind::Double; return;
        case element_type::BOOL: out._bool = bool(element); out._kind = RawKind::Bool; return;
        default: return;
    }
}

}  // namespace engine
