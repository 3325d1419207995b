#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/ordered_map.h"
#include "game/core/factory_manager.h"
#include "game/core/raw_node_extension.h"

namespace game {

class IIdentified {
public:
    virtual ~IIdentified() = default;
    virtual const std::string& Id() const = 0;
};

// Marks every content record.
class IDescription : public virtual IIdentified {};

class ITyped {
public:
    virtual ~ITyped() = default;
    // The registry key of the record's class (its node's "type").
    virtual const std::string& Type() const = 0;
};

class ITypedDescription : public virtual IDescription, public virtual ITyped {};

// A content record, keyed by its id in its table. Nested records built from a node alone have
// an empty id.
class Description : public virtual IDescription {
public:
    Description(std::string id, const RawNodePtr& node);
    const std::string& Id() const override { return _id; }

private:
    std::string _id;
};

class TypedDescription : public Description, public virtual ITypedDescription {
public:
    TypedDescription(std::string id, const RawNodePtr& node);
    const std::string& Type() const override { return _type; }

private:
    std::string _type;
};

// The "type" of a node, empty when absent.
std::string TypeOf(const RawNodePtr& node);

// The text "type" of the node a builder on this thread is reading it from, if any: the record it
// builds from that node takes its type from here instead of finding the key again.
struct TypeInHand {
    const RawNode* node = nullptr;
    std::string_view type;
};
inline thread_local TypeInHand typeInHand;

// Calls use with TypeOf(node), viewing the node's own text where the "type" is one (nearly every
// record) instead of copying it for a lookup.
template <class F>
decltype(auto) WithTypeOf(const RawNodePtr& node, F&& use) {
    if (node)
        if (const auto* value = node->Find("type"); value && value->IsString()) {
            const std::string_view type = value->AsString();
            // Nested builds hand their own in and give the outer one back when they end.
            struct Hold {
                TypeInHand previous;
                ~Hold() { typeInHand = previous; }
            } hold{std::exchange(typeInHand, TypeInHand{node.get(), type})};
            return std::forward<F>(use)(type);
        }
    return std::forward<F>(use)(std::string_view(TypeOf(node)));
}

// Builds the class registered in family T under the node's "type" from (node).
template <FactoryFamily T>
std::shared_ptr<T> BuildTyped(const RawNodePtr& node) {
    return WithTypeOf(node, [&](std::string_view type) { return FactoryManager::Factory().Build<T>(type, node); });
}

// Builds the class registered in family T under the node's "type" from (id, node).
template <FactoryFamily T>
std::shared_ptr<T> BuildTyped(const std::string& id, const RawNodePtr& node) {
    return WithTypeOf(node,
                      [&](std::string_view type) { return FactoryManager::Factory().Build<T>(type, id, node); });
}

// A table of descriptions by id, in the order of its content node.
template <class T>
class Descriptions : public engine::OrderedMap<std::shared_ptr<const T>> {
public:
    // The entry as the more specific S: KeyNotFoundError when absent, InvalidCastError when of
    // another class; a null entry gives null.
    template <class S>
    std::shared_ptr<const S> Get(std::string_view id) const {
        const auto& entry = this->At(id);
        if (!entry) return nullptr;
        auto typed = std::dynamic_pointer_cast<const S>(entry);
        if (!typed) throw engine::InvalidCastError("the entry \"" + std::string(id) + "\" is of another kind");
        return typed;
    }
};

// Table builders: one entry per key of the node, in its order, each built from (key, entry node).
// The first entry that fails ends the build; nothing is returned.

template <class T>
Descriptions<T> BuildDictionaryDescription(const RawNodePtr& node) {
    Descriptions<T> table;
    table.Reserve(node->Size());
    for (const auto& [key, value] : *node) table.Set(key, std::make_shared<const T>(key, NodeOrNull(value)));
    return table;
}

template <FactoryFamily T>
Descriptions<T> BuildTypedDictionaryDescription(const RawNodePtr& node) {
    Descriptions<T> table;
    table.Reserve(node->Size());
    for (const auto& [key, value] : *node) table.Set(key, BuildTyped<T>(key, NodeOrNull(value)));
    return table;
}

template <class I, class C>
Descriptions<I> BuildInjectedDictionaryDescription(const RawNodePtr& node) {
    Descriptions<I> table;
    table.Reserve(node->Size());
    for (const auto& [key, value] : *node)
        table.Set(key, std::static_pointer_cast<const I>(std::make_shared<const C>(key, NodeOrNull(value))));
    return table;
}

}  // namespace game
