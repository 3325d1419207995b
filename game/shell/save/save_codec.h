#pragma once

#include <string>
#include <string_view>

#include "engine/json/raw_node.h"

namespace game {

// The text of a save file: Base64 of an LZ4 block (level 9) of the document's UTF-8 JSON, followed
// by the uncompressed length as 4 little-endian bytes.
class SaveCodec {
public:
    static std::string Encode(std::string_view documentText);
    // The document; readers also accept Base64 of the plain JSON text. FormatError with the reason
    // when the text is no save of a JSON object.
    static engine::RawNodePtr Decode(std::string_view fileText);
};

}  // namespace game
