/*
 * Converts loosely typed content values to C++ types and reads them out of nodes and lists. The
 * converters take one value and fail by kind: InvalidCastError for a wrong kind, FormatError for
 * unreadable text, OverflowError for a number out of range. The getters find a value and pass it
 * to a converter. Those that look it up with Find or Outside answer an absent entry with a default
 * or an empty result, while a null that is present goes on to the conversion, which has its own
 * rule for it.
 */
#include "game/core/raw_node_extension.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/base/errors.h"

namespace game {
namespace {

using engine::FormatError;
using engine::InvalidCastError;
using engine::NullReferenceError;
using engine::OverflowError;

// isspace is undefined for negative char values, hence the casts. The result is a view into the
// caller's text, and text of spaces alone becomes empty.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Being noreturn lets the converters end with this call after their switch without returning a
// value.
[[noreturn]] void ThrowCast(const RawValue& value, const char* target) {
    throw InvalidCastError(std::string("cannot convert a ") + RawValue::KindName(value.Kind()) + " to " + target);
}

template <class I>
I IntegerInRange(std::int64_t value) {
    // For a byte, 255 passes while 256 and -1 fail; a cast without the test would turn 256 into 0
    // unseen.
    if (value < std::numeric_limits<I>::min() || value > std::numeric_limits<I>::max())
        throw OverflowError("the value " + std::to_string(value) + " is outside the target range");
    return static_cast<I>(value);
}

template <class I>
I RoundToInteger(double value) {
    // Half to even, as the default rounding mode does.
    const double rounded = std::nearbyint(value);
    // The bounds are exact powers of two, so the comparison is exact.
    constexpr double lo = static_cast<double>(std::numeric_limits<I>::min());
    constexpr double hi = -lo;
    // Written as a negated test so that NaN, for which both comparisons are false, is refused too.
    // For 32 bits hi is 2147483648: 2147483647.4 rounds to 2147483647 and passes, while
    // 2147483647.5 rounds to hi and fails.
    if (!(rounded >= lo && rounded < hi)) throw OverflowError("the value is outside the target range");
    return static_cast<I>(rounded);
}

std::int64_t ParseInteger(std::string_view text) {
    auto trimmed = Trim(text);
    // from_chars accepts a leading minus but no plus, so a plus is dropped first.
    if (!trimmed.empty() && trimmed.front() == '+') trimmed.remove_prefix(1);
    std::int64_t result = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), result);
    if (error == std::errc::result_out_of_range) throw OverflowError("\"" + std::string(text) + "\" is out of range");
    // from_chars stops at the first character it cannot use, so the end must be checked: "12x" and
    // "3.5" fail here instead of giving 12 and 3.
    if (error != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.empty())
        throw FormatError("\"" + std::string(text) + "\" is not an integer");
    return result;
}

double ParseNumber(std::string_view text) {
    auto trimmed = Trim(text);
    if (!trimmed.empty() && trimmed.front() == '+') trimmed.remove_prefix(1);
    double result = 0;
    // from_chars ignores the locale, so the decimal separator is a point on every machine;
    // exponents such as "1e3" are read too.
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), result);
    if (error == std::errc::result_out_of_range) throw OverflowError("\"" + std::string(text) + "\" is out of range");
    if (error != std::errc() || end != trimmed.data() + trimmed.size() || trimmed.empty())
        throw FormatError("\"" + std::string(text) + "\" is not a number");
    return result;
}

template <class I>
I ToInteger(const RawValue& value, const char* target) {
    switch (value.Kind()) {
        case RawKind::Null: return 0;
        case RawKind::Bool: return value.AsBool() ? 1 : 0;
        case RawKind::Integer: return IntegerInRange<I>(value.AsInteger());
        case RawKind::Double: return RoundToInteger<I>(value.AsDouble());
        // The range is checked twice: "3000000000" parses as 64 bits and then fails for a 32-bit
        // target. Text with a fraction is refused, though a Double of 2.5 is rounded to 2.
        case RawKind::String: return IntegerInRange<I>(ParseInteger(value.AsString()));
        case RawKind::Node:
        case RawKind::List: break;
    }
    ThrowCast(value, target);
}

const RawNode& Deref(const RawNodePtr& node) {
    if (!node) throw NullReferenceError("the node is null");
    return *node;
}

const RawList& Deref(const RawListPtr& list) {
    if (!list) throw NullReferenceError("the list is null");
    return *list;
}

bool Outside(const RawList& list, std::ptrdiff_t position) {
    // In a list of 3, positions 0 to 2 are inside, and -1 and 3 are outside.
    return position < 0 || static_cast<std::size_t>(position) >= list.Size();
}

template <class T, class F>
std::vector<T> ConvertList(const RawList& list, F convert) {
    std::vector<T> result;
    result.reserve(list.Size());
    for (const auto& item : list) result.push_back(convert(item));
    return result;
}

// The list under a present key: a null value or a value of another kind fails.
const RawList& RequireList(const RawValue& value, std::string_view key) {
    // Tested first, so a null fails with NullReferenceError and not with the InvalidCastError that
    // other kinds get.
    if (value.IsNull()) throw NullReferenceError("the value under \"" + std::string(key) + "\" is null");
    if (!value.IsList()) ThrowCast(value, "a list");
    return *value.AsList();
}

template <class T, class F>
std::vector<T> ListByKey(const RawNodePtr& node, std::string_view key, F convert) {
    const auto* value = Deref(node).Find(key);
    // Only an absent key gives an empty list. One item that does not convert fails the whole read,
    // with no partial result.
    if (!value) return {};
    return ConvertList<T>(RequireList(*value, key), convert);
}

template <class T, class F>
std::vector<T> ListByPosition(const RawListPtr& list, std::ptrdiff_t position, F convert) {
    const auto& parent = Deref(list);
    if (position < 0) throw engine::ArgumentOutOfRangeError("negative list position");
    // A position at or past the end counts as absent, but a negative one has already failed above.
    if (static_cast<std::size_t>(position) >= parent.Size()) return {};
    return ConvertList<T>(RequireList(parent.At(position), std::to_string(position)), convert);
}

RawListPtr ListOrNull(const RawValue& value) {
    if (value.IsNull()) return nullptr;
    if (!value.IsList()) ThrowCast(value, "a list");
    return value.AsList();
}

// ToText refuses null, so string lists convert through here: a null item becomes an empty string
// and the later items keep their positions.
std::string StringOrEmpty(const RawValue& value) { return value.IsNull() ? std::string() : ToText(value); }

// What NodeRefOrNull gives for null: set before any code runs and never written, so every thread
// may read it.
constinit const RawNodePtr NoNode;

}  // namespace

std::int32_t ToInt(const RawValue& value) { return ToInteger<std::int32_t>(value, "a 32-bit integer"); }
std::int64_t ToLong(const RawValue& value) { return ToInteger<std::int64_t>(value, "a 64-bit integer"); }
std::uint8_t ToByte(const RawValue& value) {
    // Goes through 64 bits because RoundToInteger needs a signed type. A Double of 254.5 rounds to
    // 254 and passes; 255.5 rounds to 256 and fails the byte check.
    return IntegerInRange<std::uint8_t>(ToInteger<std::int64_t>(value, "a byte"));
}

double ToDouble(const RawValue& value) {
    switch (value.Kind()) {
        case RawKind::Null: return 0.0;
        case RawKind::Bool: return value.AsBool() ? 1.0 : 0.0;
        case RawKind::Integer: return static_cast<double>(value.AsInteger());
        case RawKind::Double: return value.AsDouble();
        case RawKind::String: return ParseNumber(value.AsString());
        case RawKind::Node:
        case RawKind::List: break;
    }
    ThrowCast(value, "a number");
}

float ToFloat(const RawValue& value) {
    // An integer goes straight to the nearest float, not through a double, so no double rounding.
    if (value.IsInteger()) return static_cast<float>(value.AsInteger());
    return static_cast<float>(ToDouble(value));
}

bool ToBool(const RawValue& value) {
    switch (value.Kind()) {
        case RawKind::Null: return false;
        case RawKind::Bool: return value.AsBool();
        case RawKind::Integer: return value.AsInteger() != 0;
        case RawKind::Double: return value.AsDouble() != 0.0;
        case RawKind::String: {
            const auto text = Trim(value.AsString());
            // Only the text is lowered, so word must be given in lower case. " TRUE " is trimmed
            // to four characters and matches "true".
            auto equalsIgnoreCase = [&](std::string_view word) {
                if (text.size() != word.size()) return false;
                for (std::size_t i = 0; i < word.size(); ++i)
                    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
                return true;
            };
            if (equalsIgnoreCase("true")) return true;
            if (equalsIgnoreCase("false")) return false;
            // Digits in text are no boolean: the Integer 1 is true, but the String "1" fails.
            throw FormatError("\"" + std::string(value.AsString()) + "\" is not a boolean");
        }
        case RawKind::Node:
        case RawKind::List: break;
    }
    ThrowCast(value, "a boolean");
}

std::string ToText(const RawValue& value) {
    switch (value.Kind()) {
        // Null has no text, whereas ToInt gives 0 and ToBool gives false for it. A caller that
        // accepts null must test for it first, as StringOrEmpty does.
        case RawKind::Null: throw NullReferenceError("the value is null");
        // ToBool ignores case, so both words read back as the same boolean.
        case RawKind::Bool: return value.AsBool() ? "True" : "False";
        case RawKind::Integer: return std::to_string(value.AsInteger());
        case RawKind::Double: {
            // The shortest text that reads back as the same double.
            char buffer[64];
            // The shortest form of a double takes at most 24 characters, so the buffer cannot run
            // out and the error code is not looked at. 1.0 becomes "1", without a point.
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.AsDouble());
            return std::string(buffer, result.ptr);
        }
        case RawKind::String: return std::string(value.AsString());
        case RawKind::Node:
        case RawKind::List: break;
    }
    ThrowCast(value, "a text");
}

std::int32_t GetInt(const RawNodePtr& node, std::string_view key, std::int32_t defaultValue) {
    const auto* value = Deref(node).Find(key);
    // The default covers only an absent key: with a default of 5, a key that holds null gives 0.
    return value ? ToInt(*value) : defaultValue;
}

std::int64_t GetLong(const RawNodePtr& node, std::string_view key, std::int64_t defaultValue) {
    const auto* value = Deref(node).Find(key);
    return value ? ToLong(*value) : defaultValue;
}

float GetFloat(const RawNodePtr& node, std::string_view key, float defaultValue) {
    const auto* value = Deref(node).Find(key);
    return value ? ToFloat(*value) : defaultValue;
}

double GetDouble(const RawNodePtr& node, std::string_view key, double defaultValue) {
    const auto* value = Deref(node).Find(key);
    return value ? ToDouble(*value) : defaultValue;
}

bool GetBool(const RawNodePtr& node, std::string_view key, bool defaultValue) {
    const auto* value = Deref(node).Find(key);
    return value ? ToBool(*value) : defaultValue;
}

std::string GetString(const RawNodePtr& node, std::string_view key, std::string_view defaultValue) {
    const auto* value = Deref(node).Find(key);
    // A key that holds null throws NullReferenceError from ToText and does not give the default.
    return value ? ToText(*value) : std::string(defaultValue);
}

std::int32_t GetInt(const RawListPtr& list, std::ptrdiff_t position, std::int32_t defaultValue) {
    const auto& parent = Deref(list);
    return Outside(parent, position) ? defaultValue : ToInt(parent.At(position));
}

std::string GetString(const RawListPtr& list, std::ptrdiff_t position, std::string_view defaultValue) {
    const auto& parent = Deref(list);
    return Outside(parent, position) ? std::string(defaultValue) : ToText(parent.At(position));
}

// For a node the reference comes from the value itself, so use it only while that value lives
// unchanged; NodeOrNull copies the pointer instead.
const RawNodePtr& NodeRefOrNull(const RawValue& value) {
    if (value.IsNull()) return NoNode;
    if (!value.IsNode()) ThrowCast(value, "a node");
    return value.AsNode();
}

RawNodePtr NodeOrNull(const RawValue& value) { return NodeRefOrNull(value); }

const RawNodePtr& GetNodeRef(const RawNodePtr& node, std::string_view key) { return NodeRefOrNull(Deref(node).At(key)); }

RawNodePtr GetNode(const RawNodePtr& node, std::string_view key) { return GetNodeRef(node, key); }

RawNodePtr GetNode(const RawListPtr& list, std::ptrdiff_t position) { return NodeOrNull(Deref(list).At(position)); }

RawNodePtr TryGetNode(const RawNodePtr& node, std::string_view key) {
    const auto* value = Deref(node).Find(key);
    // An absent key gives a new empty node that is not stored in the parent, so writes to it do
    // not reach the parent. A null value gives a null pointer. IndexedCollection::Load relies on
    // the difference: without "items" it loads nothing, and with a null "items" it fails.
    return value ? NodeOrNull(*value) : RawNode::Make();
}

RawNodePtr TryGetNode(const RawListPtr& list, std::ptrdiff_t position) {
    const auto& parent = Deref(list);
    return Outside(parent, position) ? RawNode::Make() : NodeOrNull(parent.At(position));
}

std::vector<std::int32_t> GetIntList(const RawNodePtr& node, std::string_view key) {
    return ListByKey<std::int32_t>(node, key, ToInt);
}

std::vector<std::int32_t> GetIntList(const RawListPtr& list, std::ptrdiff_t position) {
    return ListByPosition<std::int32_t>(list, position, ToInt);
}

std::vector<std::int64_t> GetLongList(const RawNodePtr& node, std::string_view key) {
    return ListByKey<std::int64_t>(node, key, ToLong);
}

std::vector<float> GetFloatList(const RawNodePtr& node, std::string_view key) {
    return ListByKey<float>(node, key, ToFloat);
}

std::vector<float> GetFloatList(const RawListPtr& list, std::ptrdiff_t position) {
    return ListByPosition<float>(list, position, ToFloat);
}

std::vector<double> GetDoubleList(const RawNodePtr& node, std::string_view key) {
    return ListByKey<double>(node, key, ToDouble);
}

std::vector<bool> GetBoolList(const RawNodePtr& node, std::string_view key) {
    return ListByKey<bool>(node, key, ToBool);
}

std::vector<std::string> GetStringList(const RawNodePtr& node, std::string_view key) {
    return ListByKey<std::string>(node, key, StringOrEmpty);
}

std::vector<std::string> GetStringList(const RawListPtr& list, std::ptrdiff_t position) {
    const auto& parent = Deref(list);
    // A negative position gives an empty list here, where GetIntList and GetFloatList throw
    // ArgumentOutOfRangeError.
    if (Outside(parent, position)) return {};
    return ConvertList<std::string>(RequireList(parent.At(position), std::to_string(position)), StringOrEmpty);
}

std::vector<std::uint8_t> GetByteList(const RawNodePtr& node, std::string_view key) {
    return ListByKey<std::uint8_t>(node, key, ToByte);
}

std::vector<RawNodePtr> GetNodeList(const RawNodePtr& node, std::string_view key) {
    // Null items stay in the result as null pointers, so callers must test each one.
    return ListByKey<RawNodePtr>(node, key, NodeOrNull);
}

const RawList* GetNodeListView(const RawNodePtr& node, std::string_view key) {
    const auto* value = Deref(node).Find(key);
    // An absent key gives a null pointer, not an empty list, so test the result before walking it.
    if (!value) return nullptr;
    const auto& list = RequireList(*value, key);
    // Called for its check alone: an item of another kind fails now, not halfway through the
    // caller's walk. Null items pass.
    for (const auto& item : list) NodeRefOrNull(item);
    // The view is neither a copy nor an owner, so it must not outlive the list under the key.
    return &list;
}

RawListPtr GetObjectList(const RawNodePtr& node, std::string_view key) {
    const auto* value = Deref(node).Find(key);
    if (!value) return RawList::Make();
    // A value of another kind gives null here, just as a null value does, where GetArray throws
    // InvalidCastError.
    return value->IsList() ? value->AsList() : nullptr;
}

RawListPtr GetArray(const RawNodePtr& node, std::string_view key) { return ListOrNull(Deref(node).At(key)); }

RawListPtr GetArray(const RawListPtr& list, std::ptrdiff_t position) { return ListOrNull(Deref(list).At(position)); }

engine::Vector3 GetVector3(const std::vector<float>& list) {
    // Elements after the third are ignored.
    if (list.size() < 3) throw engine::ArgumentOutOfRangeError("a vector needs three elements");
    return {list[0], list[1], list[2]};
}

// Compares the exact text, so "0.0", "00" and " 0" do not count as zero.
bool IsZero(std::string_view text) { return text == "0"; }

}  // namespace game
