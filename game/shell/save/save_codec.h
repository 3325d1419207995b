#pragma once

#include <string>
#include <string_view>

#include "engine/json/raw_node.h"

namespace game {

// The text of a save: Base64 of an LZ4 block (level 9) of the document's UTF-8 JSON, followed by
// the uncompressed length as 4 little-endian bytes. A slot file adds a second line, the MD5 of the
// document's text, so that damage the block format cannot see (a flipped bit inside a literal)
// is found; slots written without that line still load.
class SaveCodec {
public:
    static std::string Encode(std::string_view documentText);
    // The slot file's text: Encode's line, a line feed and the document's checksum.
    static std::string EncodeSlot(std::string_view documentText);
    // The slot file's text from Encode's line, when the caller needs that line too.
    static std::string SlotText(const std::string& encoded, std::string_view documentText);
    // The document; readers also accept Base64 of the plain JSON text, with or without the
    // checksum line. FormatError with the reason when the text is no save of a JSON object or its
    // checksum does not match.
    static engine::RawNodePtr Decode(std::string_view fileText);
};

}  // namespace game
