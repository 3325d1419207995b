#pragma once

#include <string>
#include <string_view>

#include "engine/json/raw_node.h"

namespace engine {

// Text to raw values and back. Parsing keeps document order; a repeated key keeps its last
// value; nesting deeper than MaxDepth, malformed text and numbers beyond 64-bit integers fail
// (FormatError, OverflowError) instead of crashing.
class Json {
public:
    static constexpr std::size_t MaxDepth = 512;

    static RawValue Parse(std::string_view text);
    // The same; a string with spare room for what the parser reads past the text is read where it
    // is, without a copy (a large document read into a string of its own).
    static RawValue Parse(const std::string& text);
    static RawValue Parse(const char* text) { return Parse(std::string_view(text)); }
    // Parses a document whose top level must be an object.
    static RawNodePtr ParseNode(std::string_view text);
    static RawNodePtr ParseNode(const std::string& text);
    static RawNodePtr ParseNode(const char* text) { return ParseNode(std::string_view(text)); }

    // Compact text. A double always reads back as a double (1.0 stays "1.0"); a non-finite double,
    // which JSON cannot hold, is written as null.
    static std::string Write(const RawValue& value);
    static std::string Write(const RawNodePtr& node) { return Write(RawValue(node)); }
    // The same, indented for people.
    static std::string WritePretty(const RawValue& value);
};

}  // namespace engine
