#include "engine/json/json.h"

#include <rapidjson/writer.h>
#include <simdjson.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/errors.h"
#include "engine/json/dom_parse.h"
#include "engine/json/raw_reader.h"
#include "engine/json/slice_reader.h"
#include "engine/threads/task_pool.h"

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

// Appends to a string. RapidJSON's own StringBuffer, like the nesting stack of its Writer,
// allocates lazily by adding an offset to a null pointer (undefined behaviour), so neither is used:
// the Writer formats only single values (escaped strings, shortest round-trip doubles) and the
// containers are written here.
struct StringOutput {
    using Ch = char;
    std::string& text;
    void Put(char c) { text.push_back(c); }
    void Flush() {}
};

class JsonOutput {
public:
    // indent 0: compact.
    JsonOutput(std::string& text, int indent) : _out{text}, _writer(_out), _indent(indent) {}

    void Value(const RawValue& value, int depth) {
        switch (value.Kind()) {
            case RawKind::Node: {
                const auto& node = *value.AsNode();
                _out.Put('{');
                bool first = true;
                for (const auto& [key, item] : node) {
                    Separate(first, depth + 1);
                    Fresh().String(key.data(), static_cast<rapidjson::SizeType>(key.size()));
                    _out.Put(':');
                    if (_indent > 0) _out.Put(' ');
                    Value(item, depth + 1);
                }
                Close(first, depth, '}');
                break;
            }
            case RawKind::List: {
                _out.Put('[');
                bool first = true;
                for (const auto& item : *value.AsList()) {
                    Separate(first, depth + 1);
                    Value(item, depth + 1);
                }
                Close(first, depth, ']');
                break;
            }
            case RawKind::Null: Fresh().Null(); break;
            case RawKind::Bool: Fresh().Bool(value.AsBool()); break;
            case RawKind::Integer: Fresh().Int64(value.AsInteger()); break;
            case RawKind::Double: {
                const double d = value.AsDouble();
                if (std::isfinite(d))
                    Fresh().Double(d);
                else
                    Fresh().Null();
                break;
            }
            case RawKind::String: {
                const auto& s = value.AsString();
                Fresh().String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
                break;
            }
        }
    }

private:
    // Each value is a whole document to the Writer, so its nesting stack stays untouched.
    rapidjson::Writer<StringOutput>& Fresh() {
        _writer.Reset(_out);
        return _writer;
    }
    void Separate(bool& first, int depth) {
        if (!first) _out.Put(',');
        first = false;
        NewLine(depth);
    }
    void Close(bool empty, int depth, char bracket) {
        if (!empty) NewLine(depth);
        _out.Put(bracket);
    }
    void NewLine(int depth) {
        if (_indent == 0) return;
        _out.Put('\n');
        _out.text.append(static_cast<std::size_t>(depth * _indent), ' ');
    }

    StringOutput _out;
    rapidjson::Writer<StringOutput> _writer;
    int _indent;
};

// Reads text from a buffer that stays readable SIMDJSON_PADDING bytes past the text's end, in one
// piece on this thread.
RawValue Read(const char* buffer, std::string_view text) {
    simdjson::dom::element root;
    if (const auto error = ParseOnThisThread(buffer, text.size(), root)) Fail(error, text);
    RawValue value;
    RawArenaHold arena(RawReader::ArenaBytesFor(text.size()));
    RawReader(*arena).Fill(value, root);
    // A text alone has no node to keep the reader's arena alive: it leaves with its own copy.
    if (value.IsString()) value = RawValue(value.AsString());
    return value;
}

// A document this large is read in slices at once on the shared pool, when the pool lends
// threads here. Slices: about four for each thread, so that one slow slice does not hold up the
// rest; the scan before them: one chunk for each thread.
constexpr std::size_t MinSlicedBytes = 64 << 10;
constexpr std::size_t MinSliceBytes = 8 << 10;
constexpr std::size_t SlicesPerThread = 4;

bool ReadInSlicesIfLarge(RawValue& value, std::string_view text) {
    auto& pool = TaskPool::Shared();
    if (text.size() < MinSlicedBytes || !pool.Lends()) return false;
    const std::size_t threads = pool.Workers() + 1;
    return ReadInSlices(value, text, {std::max(MinSliceBytes, text.size() / (threads * SlicesPerThread)), text.size() / (threads * SlicesPerThread) + 1});
}

RawNodePtr ExpectNode(RawValue value) {
    if (!value.IsNode())
        throw FormatError(std::string("expected a JSON object at the top level, found a ") +
                          RawValue::KindName(value.Kind()));
    return value.AsNode();
}

}  // namespace

RawValue Json::Parse(std::string_view text) {
    if (RawValue value; ReadInSlicesIfLarge(value, text)) return value;
    // The padded copy reuses one buffer per thread instead of a fresh allocation of the
    // document's size each time.
    thread_local std::vector<char> padded;
    if (padded.size() < text.size() + simdjson::SIMDJSON_PADDING) padded.resize(text.size() + simdjson::SIMDJSON_PADDING);
    std::copy(text.begin(), text.end(), padded.begin());
    std::fill_n(padded.begin() + static_cast<std::ptrdiff_t>(text.size()), simdjson::SIMDJSON_PADDING, '\0');
    return Read(padded.data(), text);
}

RawValue Json::Parse(const std::string& text) {
    // The bytes past the text only have to be readable: the parser's result never depends on them
    // (simdjson reads a std::string in place on the same condition).
    if (text.capacity() - text.size() < simdjson::SIMDJSON_PADDING) return Parse(std::string_view(text));
    if (RawValue value; ReadInSlicesIfLarge(value, text)) return value;
    return Read(text.data(), text);
}

RawNodePtr Json::ParseNode(std::string_view text) { return ExpectNode(Parse(text)); }
RawNodePtr Json::ParseNode(const std::string& text) { return ExpectNode(Parse(text)); }

std::string Json::Write(const RawValue& value) {
    std::string text;
    JsonOutput(text, 0).Value(value, 0);
    return text;
}

std::string Json::WritePretty(const RawValue& value) {
    std::string text;
    JsonOutput(text, 2).Value(value, 0);
    return text;
}

}  // namespace engine
