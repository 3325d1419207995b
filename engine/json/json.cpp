#include "engine/json/json.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <simdjson.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/base/errors.h"

namespace engine {
namespace {

// The parser reports an integer too long for 64 bits as a plain number error; find out whether
// the text holds such an integer, so that it can be told apart from a malformed number.
bool HasIntegerBeyond64Bits(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) continue;
        std::size_t end = i + 1;
        while (end < text.size() && std::string_view("0123456789.eE+-").find(text[end]) != std::string_view::npos) ++end;
        const auto token = text.substr(i, end - i);
        i = end - 1;
        if (token.find_first_of(".eE") != std::string_view::npos) continue;
        std::int64_t value = 0;
        if (std::from_chars(token.data(), token.data() + token.size(), value).ec == std::errc::result_out_of_range)
            return true;
    }
    return false;
}

[[noreturn]] void Fail(simdjson::error_code code, std::string_view text) {
    if (code == simdjson::NUMBER_OUT_OF_RANGE || (code == simdjson::NUMBER_ERROR && HasIntegerBeyond64Bits(text)))
        throw OverflowError(std::string("JSON number outside the 64-bit range: ") + simdjson::error_message(code));
    if (code == simdjson::DEPTH_ERROR)
        throw FormatError("JSON nested deeper than " + std::to_string(Json::MaxDepth) + " levels");
    throw FormatError(std::string("malformed JSON: ") + simdjson::error_message(code));
}

RawValue Convert(simdjson::dom::element element) {
    using simdjson::dom::element_type;
    switch (element.type()) {
        case element_type::OBJECT: {
            auto node = RawNode::Make();
            const auto object = simdjson::dom::object(element);
            node->Reserve(object.size());
            for (auto field : object) node->Set(field.key, Convert(field.value));
            return node;
        }
        case element_type::ARRAY: {
            auto list = RawList::Make();
            auto array = simdjson::dom::array(element);
            list->Reserve(array.size());
            for (auto item : array) list->Add(Convert(item));
            return list;
        }
        case element_type::INT64: return static_cast<long long>(std::int64_t(element));
        case element_type::UINT64:
            // Integers are signed 64-bit; the unsigned range above them cannot be held.
            throw OverflowError("JSON integer " + std::to_string(std::uint64_t(element)) +
                                " is outside the 64-bit signed range");
        case element_type::DOUBLE: return double(element);
        case element_type::STRING: return std::string_view(element);
        case element_type::BOOL: return bool(element);
        case element_type::NULL_VALUE: return nullptr;
    }
    return nullptr;
}

template <class Writer>
void WriteValue(Writer& writer, const RawValue& value) {
    switch (value.Kind()) {
        case RawKind::Null: writer.Null(); break;
        case RawKind::Bool: writer.Bool(value.AsBool()); break;
        case RawKind::Integer: writer.Int64(value.AsInteger()); break;
        case RawKind::Double: {
            const double d = value.AsDouble();
            if (std::isfinite(d))
                writer.Double(d);
            else
                writer.Null();
            break;
        }
        case RawKind::String: {
            const auto& s = value.AsString();
            writer.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
            break;
        }
        case RawKind::Node:
            writer.StartObject();
            for (const auto& [key, item] : *value.AsNode()) {
                writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
                WriteValue(writer, item);
            }
            writer.EndObject();
            break;
        case RawKind::List:
            writer.StartArray();
            for (const auto& item : *value.AsList()) WriteValue(writer, item);
            writer.EndArray();
            break;
    }
}

}  // namespace

RawValue Json::Parse(std::string_view text) {
    // One parser per thread: the save writer parses on its worker while the main thread reads content.
    thread_local simdjson::dom::parser parser = [] {
        simdjson::dom::parser p;
        if (p.allocate(1 << 16, MaxDepth)) throw std::bad_alloc();
        return p;
    }();
    simdjson::dom::element root;
    const auto error = parser.parse(text.data(), text.size()).get(root);
    if (error) Fail(error, text);
    return Convert(root);
}

RawNodePtr Json::ParseNode(std::string_view text) {
    auto value = Parse(text);
    if (!value.IsNode())
        throw FormatError(std::string("expected a JSON object at the top level, found a ") +
                          RawValue::KindName(value.Kind()));
    return value.AsNode();
}

std::string Json::Write(const RawValue& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    WriteValue(writer, value);
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string Json::WritePretty(const RawValue& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    WriteValue(writer, value);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace engine
