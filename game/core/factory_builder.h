#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/ordered_map.h"

namespace game {

// The constructor arguments of a family. Each family's base type declares
//   static constexpr std::string_view FamilyName = "IRequirement";
//   using FactoryArgs = FactoryArguments<engine::RawNodePtr>;
// so that a class that cannot be built for its family fails to compile where it is registered.
template <class... A>
struct FactoryArguments {};

template <class T>
concept FactoryFamily = requires {
    { T::FamilyName } -> std::convertible_to<std::string_view>;
    typename T::FactoryArgs;
};

// The type registry: for each family, a map from key to a constructor of a concrete class.
class FactoryBuilder {
public:
    // Registers C under the key in family T; a key already present is replaced where it stands.
    template <FactoryFamily T, class C>
    void AddVariant(std::string key) {
        static_assert(std::is_base_of_v<T, C>, "a registered class must derive from its family's base type");
        FamilyOf<T>().template Add<C>(std::move(key));
    }

    // Constructs the class registered under the key with the family's arguments; an unknown
    // key (the empty one included) fails with KeyNotFoundError naming the family and the key.
    template <FactoryFamily T, class... A>
    std::shared_ptr<T> Build(std::string_view key, A&&... args) const {
        const auto* family = FindFamily<T>();
        if (!family) ThrowUnregistered(T::FamilyName, key);
        return family->Build(key, std::forward<A>(args)...);
    }

    // Validates what Build would construct without constructing it, where the class has a static
    // CheckBuild(args...) that refuses every fault its constructor would meet; a class without one is
    // built and dropped. An unknown key fails as in Build.
    template <FactoryFamily T, class... A>
    void Check(std::string_view key, A&&... args) const {
        const auto* family = FindFamily<T>();
        if (!family) ThrowUnregistered(T::FamilyName, key);
        family->Check(key, std::forward<A>(args)...);
    }

    template <FactoryFamily T>
    bool Contains(std::string_view key) const {
        const auto* family = FindFamily<T>();
        return family && family->Find(key);
    }

    // Keys of a family in registration order (empty for an unknown family).
    std::vector<std::string> Keys(std::string_view familyName) const;
    // Family names in the order in which their first key was registered.
    std::vector<std::string> Families() const;
    std::size_t RowCount() const;

private:
    struct FamilyBase {
        virtual ~FamilyBase() = default;
        std::string name;
        virtual std::vector<std::string> Keys() const = 0;
    };

    template <class T, class Args>
    struct Family;

    template <class T, class... A>
    struct Family<T, FactoryArguments<A...>> : FamilyBase {
        // The arguments pass by reference down to the constructor, which copies only what it keeps.
        struct Creator {
            std::shared_ptr<T> (*build)(const A&...);
            // Null where the class has no CheckBuild.
            void (*check)(const A&...);
        };
        engine::OrderedMap<Creator> creators;

        template <class C>
        void Add(std::string key) {
            static_assert(std::is_constructible_v<C, const A&...>,
                          "a registered class must have a constructor taking its family's arguments");
            Creator creator{[](const A&... args) -> std::shared_ptr<T> { return std::make_shared<C>(args...); }, nullptr};
            if constexpr (requires(const A&... args) { C::CheckBuild(args...); })
                creator.check = [](const A&... args) { C::CheckBuild(args...); };
            creators.Set(std::move(key), creator);
            Reindex();
        }

        template <class... P>
        std::shared_ptr<T> Build(std::string_view key, P&&... args) const {
            static_assert(sizeof...(P) == sizeof...(A), "wrong number of construction arguments for this family");
            return Row(key).build(std::forward<P>(args)...);
        }

        template <class... P>
        void Check(std::string_view key, P&&... args) const {
            static_assert(sizeof...(P) == sizeof...(A), "wrong number of construction arguments for this family");
            const auto& row = Row(key);
            if (row.check)
                row.check(std::forward<P>(args)...);
            else
                row.build(std::forward<P>(args)...);
        }

        const Creator& Row(std::string_view key) const {
            const auto* creator = Find(key);
            if (!creator) ThrowUnregistered(name, key);
            return *creator;
        }

        // Every typed record built or checked looks its class up here: a probe of a table hashed
        // by ShortHash, which costs less than a general string hash on keys this short.
        const Creator* Find(std::string_view key) const {
            if (slots.empty()) return nullptr;
            const auto mask = slots.size() - 1;
            for (auto slot = ShortHash(key) & mask;; slot = (slot + 1) & mask) {
                if (slots[slot] == 0) return nullptr;
                const auto& entry = *(creators.begin() + static_cast<std::ptrdiff_t>(slots[slot] - 1));
                if (entry.first == key) return &entry.second;
            }
        }

        // Registration is done once, at start: the table is laid out afresh on each key.
        void Reindex() {
            std::size_t size = 8;
            while (size < 2 * creators.Size()) size *= 2;
            slots.assign(size, 0);
            std::uint32_t position = 0;
            for (const auto& [key, creator] : creators) {
                auto slot = ShortHash(key) & (size - 1);
                while (slots[slot] != 0) slot = (slot + 1) & (size - 1);
                slots[slot] = ++position;
            }
        }

        // Positions in creators, plus one; zero marks an empty slot.
        std::vector<std::uint32_t> slots;

        std::vector<std::string> Keys() const override {
            std::vector<std::string> keys;
            for (const auto& [key, creator] : creators) keys.push_back(key);
            return keys;
        }
    };

    template <class T>
    using FamilyType = Family<T, typename T::FactoryArgs>;

    // A hash of a registry key from its length and its first and last eight bytes: keys differing
    // only in the middle collide, and the probe tells them apart by comparing the keys.
    static std::size_t ShortHash(std::string_view key) {
        std::uint64_t head = 0, tail = 0;
        if (key.size() >= 8) {
            std::memcpy(&head, key.data(), 8);
            std::memcpy(&tail, key.data() + key.size() - 8, 8);
        } else if (!key.empty()) {
            std::memcpy(&head, key.data(), key.size());
        }
        auto hash = (head * 0x9E3779B97F4A7C15ull) ^ ((tail + key.size()) * 0xC2B2AE3D27D4EB4Full);
        hash ^= hash >> 29;
        return static_cast<std::size_t>(hash);
    }

    // Each family type's place in _variants, given out on first use: a lookup per built record
    // costs no hashing of the type's name.
    static std::size_t NextFamilySlot();
    template <class T>
    static std::size_t FamilySlot() {
        static const std::size_t slot = NextFamilySlot();
        return slot;
    }

    template <class T>
    FamilyType<T>& FamilyOf() {
        const auto index = FamilySlot<T>();
        if (_variants.size() <= index) _variants.resize(index + 1);
        auto& slot = _variants[index];
        if (!slot) {
            auto family = std::make_unique<FamilyType<T>>();
            family->name = std::string(T::FamilyName);
            _order.push_back(family.get());
            slot = std::move(family);
        }
        return static_cast<FamilyType<T>&>(*slot);
    }

    template <class T>
    const FamilyType<T>* FindFamily() const {
        const auto index = FamilySlot<T>();
        return index < _variants.size() ? static_cast<const FamilyType<T>*>(_variants[index].get()) : nullptr;
    }

    [[noreturn]] static void ThrowUnregistered(std::string_view family, std::string_view key);

    std::vector<std::unique_ptr<FamilyBase>> _variants;
    std::vector<const FamilyBase*> _order;
};

}  // namespace game
