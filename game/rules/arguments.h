#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "game/core/entity.h"
#include "game/core/raw_node_extension.h"

namespace game {

// The bag of named values handed to rule calls. Most calls pass none (a null pointer).
class IArguments {
public:
    virtual ~IArguments() = default;
    // An absent key gives false, 0, 0 and the empty text; a present value is converted as the
    // raw-node getters convert.
    virtual bool GetBool(std::string_view key) const = 0;
    virtual std::int64_t GetLong(std::string_view key) const = 0;
    virtual double GetDouble(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key) const = 0;
    // The entity under the key; a stored nothing gives null. Entities are not owned by the bag.
    virtual IEntity* GetEntity(std::string_view key) const = 0;
};

class AbstractArguments : public IArguments {};

// A mutable bag built by a caller that has values to hand over.
class Arguments final : public AbstractArguments {
public:
    Arguments() = default;

    // Each fails with DuplicateKeyError when the key is present, keeping the first value.
    void AddDouble(std::string key, double value);
    void AddLong(std::string key, std::int64_t value);
    void AddBool(std::string key, bool value);
    void AddString(std::string key, std::string value);
    void AddEntity(std::string key, IEntity* entity);

    // Stores the value under the key, replacing whatever was there.
    void Set(std::string key, RawValue value);
    void Set(std::string key, IEntity* entity);
    void Set(std::string key, std::nullptr_t);

    bool GetBool(std::string_view key) const override;
    std::int64_t GetLong(std::string_view key) const override;
    double GetDouble(std::string_view key) const override;
    std::string GetString(std::string_view key) const override;
    // KeyNotFoundError when absent, InvalidCastError when the value is not an entity.
    IEntity* GetEntity(std::string_view key) const override;

private:
    using Value = std::variant<RawValue, IEntity*>;
    using Entry = std::pair<std::string, Value>;

    void Add(std::string key, Value value);
    void Put(std::string key, Value value);
    const Value* Find(std::string_view key) const;
    // The primitive value under the key, null when absent; InvalidCastError for an entity.
    const RawValue* FindPrimitive(std::string_view key) const;

    // A bag holds a handful of values and is made and read per check: a scan of a short vector
    // beats hashing every key.
    std::vector<Entry> _args;
};

// A read-only bag over a content node; it never holds entities.
class DescriptionArguments final : public AbstractArguments {
public:
    explicit DescriptionArguments(RawNodePtr node);

    bool GetBool(std::string_view key) const override;
    std::int64_t GetLong(std::string_view key) const override;
    double GetDouble(std::string_view key) const override;
    std::string GetString(std::string_view key) const override;
    IEntity* GetEntity(std::string_view key) const override;

private:
    RawNodePtr _node;
};

}  // namespace game
