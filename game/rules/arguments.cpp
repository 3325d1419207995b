/*
 * Implements two argument sources behind the same getters. Arguments keeps a list of keys, each
 * with either a raw value or an entity pointer; the Add methods refuse a key already present,
 * while Set replaces its value. DescriptionArguments reads from a content node and never yields an
 * entity. An absent key reads as false, 0 or empty text in both, but asking Arguments for an
 * absent entity throws.
 */
#include "game/rules/arguments.h"

#include "engine/base/errors.h"

namespace game {
namespace {

// Keys are a few letters ("x", "rot"): comparing them in place beats a call to memcmp.
bool SameKey(std::string_view name, std::string_view key) {
    if (name.size() != key.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (name[i] != key[i]) return false;
    return true;
}

}  // namespace

// The result points into _args, so use it before the next Add or Put, which may move the stored
// values.
const Arguments::Value* Arguments::Find(std::string_view key) const {
    for (const auto& [name, value] : _args)
        if (SameKey(name, key)) return &value;
    return nullptr;
}

void Arguments::Add(std::string key, Value value) {
    // The check runs before the key is moved into the list, and it is what keeps keys unique.
    if (Find(key)) throw engine::DuplicateKeyError("the argument \"" + key + "\" is already present");
    _args.emplace_back(std::move(key), std::move(value));
}

void Arguments::Put(std::string key, Value value) {
    for (auto& [name, present] : _args) {
        if (!SameKey(name, key)) continue;
        // The new value may be of the other kind, so a key that held a number can hold an entity
        // afterwards.
        present = std::move(value);
        return;
    }
    _args.emplace_back(std::move(key), std::move(value));
}

void Arguments::AddDouble(std::string key, double value) { Add(std::move(key), RawValue(value)); }
void Arguments::AddLong(std::string key, std::int64_t value) { Add(std::move(key), RawValue(value)); }
void Arguments::AddBool(std::string key, bool value) { Add(std::move(key), RawValue(value)); }
void Arguments::AddString(std::string key, std::string value) { Add(std::move(key), RawValue(std::move(value))); }
void Arguments::AddEntity(std::string key, IEntity* entity) { Add(std::move(key), entity); }

void Arguments::Set(std::string key, RawValue value) { Put(std::move(key), std::move(value)); }
void Arguments::Set(std::string key, IEntity* entity) { Put(std::move(key), entity); }
// Stores a null raw value, not a null entity pointer: GetEntity gives null for either, but the
// primitive getters would throw on the pointer.
void Arguments::Set(std::string key, std::nullptr_t) { Put(std::move(key), RawValue()); }

// Null means the key is absent, which the getters below turn into their defaults. An entity under
// the key throws instead, so it is never mistaken for 0 or false.
const RawValue* Arguments::FindPrimitive(std::string_view key) const {
    const auto* found = Find(key);
    if (!found) return nullptr;
    if (const auto* value = std::get_if<RawValue>(found)) return value;
    throw engine::InvalidCastError("the argument \"" + std::string(key) + "\" holds an entity");
}

bool Arguments::GetBool(std::string_view key) const {
    const auto* value = FindPrimitive(key);
    return value ? ToBool(*value) : false;
}

std::int64_t Arguments::GetLong(std::string_view key) const {
    const auto* value = FindPrimitive(key);
    return value ? ToLong(*value) : 0;
}

double Arguments::GetDouble(std::string_view key) const {
    const auto* value = FindPrimitive(key);
    return value ? ToDouble(*value) : 0.0;
}

std::string Arguments::GetString(std::string_view key) const {
    const auto* value = FindPrimitive(key);
    return value ? ToText(*value) : std::string();
}

IEntity* Arguments::GetEntity(std::string_view key) const {
    const auto* found = Find(key);
    if (!found) throw engine::KeyNotFoundError("the argument \"" + std::string(key) + "\" is absent");
    if (auto* const* entity = std::get_if<IEntity*>(found)) return *entity;
    // The variant holds a raw value here, since the entity case has returned. A null one counts as
    // "no entity"; a number or text is a type error.
    if (std::get<RawValue>(*found).IsNull()) return nullptr;
    throw engine::InvalidCastError("the argument \"" + std::string(key) + "\" is not an entity");
}

DescriptionArguments::DescriptionArguments(RawNodePtr node) : _node(std::move(node)) {}

bool DescriptionArguments::GetBool(std::string_view key) const { return game::GetBool(_node, key, false); }
std::int64_t DescriptionArguments::GetLong(std::string_view key) const { return game::GetLong(_node, key, 0); }
double DescriptionArguments::GetDouble(std::string_view key) const { return game::GetDouble(_node, key, 0.0); }
std::string DescriptionArguments::GetString(std::string_view key) const { return game::GetString(_node, key, ""); }
// A content node cannot hold an entity, so this gives null for every key where Arguments would
// throw on an absent one.
IEntity* DescriptionArguments::GetEntity(std::string_view) const { return nullptr; }

}  // namespace game
