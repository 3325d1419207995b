#pragma once

// Typed reading of raw nodes: the one place where parsed values become typed data.
// An absent key takes the caller's default, an absent sub-node reads as a new empty node and an
// absent list as an empty list; only GetNode, GetArray and a few conversions fail.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/json/raw_node.h"

namespace game {

using engine::RawKind;
using engine::RawList;
using engine::RawListPtr;
using engine::RawNode;
using engine::RawNodePtr;
using engine::RawValue;

// Conversions of a single value, as every converting getter applies them.
std::int32_t ToInt(const RawValue& value);
std::int64_t ToLong(const RawValue& value);
std::uint8_t ToByte(const RawValue& value);
float ToFloat(const RawValue& value);
double ToDouble(const RawValue& value);
bool ToBool(const RawValue& value);
// Fails (NullReferenceError) on null.
std::string ToText(const RawValue& value);

std::int32_t GetInt(const RawNodePtr& node, std::string_view key, std::int32_t defaultValue);
std::int64_t GetLong(const RawNodePtr& node, std::string_view key, std::int64_t defaultValue);
float GetFloat(const RawNodePtr& node, std::string_view key, float defaultValue);
double GetDouble(const RawNodePtr& node, std::string_view key, double defaultValue);
bool GetBool(const RawNodePtr& node, std::string_view key, bool defaultValue);
std::string GetString(const RawNodePtr& node, std::string_view key, std::string_view defaultValue);

std::int32_t GetInt(const RawListPtr& list, std::ptrdiff_t position, std::int32_t defaultValue);
std::string GetString(const RawListPtr& list, std::ptrdiff_t position, std::string_view defaultValue);

// The node held under the key (not a copy). Null for a null value.
RawNodePtr GetNode(const RawNodePtr& node, std::string_view key);
// GetNode's rule on a value already in hand (iterating a node): the node itself, null for null,
// InvalidCastError for any other kind.
RawNodePtr NodeOrNull(const RawValue& value);
RawNodePtr GetNode(const RawListPtr& list, std::ptrdiff_t position);
// GetNode and NodeOrNull without a copy of the pointer, an empty one standing for null: for a
// builder that reads the node at once. Valid while the parent holds the value unchanged.
const RawNodePtr& GetNodeRef(const RawNodePtr& node, std::string_view key);
const RawNodePtr& NodeRefOrNull(const RawValue& value);
// As GetNode, but a new empty node (never inserted into the parent) where the key is absent.
RawNodePtr TryGetNode(const RawNodePtr& node, std::string_view key);
RawNodePtr TryGetNode(const RawListPtr& list, std::ptrdiff_t position);

std::vector<std::int32_t> GetIntList(const RawNodePtr& node, std::string_view key);
std::vector<std::int32_t> GetIntList(const RawListPtr& list, std::ptrdiff_t position);
std::vector<std::int64_t> GetLongList(const RawNodePtr& node, std::string_view key);
std::vector<float> GetFloatList(const RawNodePtr& node, std::string_view key);
std::vector<float> GetFloatList(const RawListPtr& list, std::ptrdiff_t position);
std::vector<double> GetDoubleList(const RawNodePtr& node, std::string_view key);
std::vector<bool> GetBoolList(const RawNodePtr& node, std::string_view key);
std::vector<std::string> GetStringList(const RawNodePtr& node, std::string_view key);
// An empty list when the position is outside the list.
std::vector<std::string> GetStringList(const RawListPtr& list, std::ptrdiff_t position);
std::vector<std::uint8_t> GetByteList(const RawNodePtr& node, std::string_view key);
std::vector<RawNodePtr> GetNodeList(const RawNodePtr& node, std::string_view key);
// GetNodeList's checks without the copied list: the parent's own list, each value of it a node or
// null (read them with NodeRefOrNull); null where the key is absent.
const RawList* GetNodeListView(const RawNodePtr& node, std::string_view key);

// The parent's own list; a new empty list when absent; null when null or not a list.
RawListPtr GetObjectList(const RawNodePtr& node, std::string_view key);
RawListPtr GetArray(const RawNodePtr& node, std::string_view key);
RawListPtr GetArray(const RawListPtr& list, std::ptrdiff_t position);

engine::Vector3 GetVector3(const std::vector<float>& list);

bool IsZero(std::string_view text);

}  // namespace game
