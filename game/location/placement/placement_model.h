#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/ordered_map.h"

namespace game {

class LocationController;

// What the generator reads and writes of one character of the location.
class IPlacementCharacter {
public:
    virtual ~IPlacementCharacter() = default;
    virtual const std::string& Id() const = 0;
    // The "health" limited resource of its stats.
    virtual double Health() const = 0;
    virtual double MaximumHealth() const = 0;
    // Through the resource's own clamping and change events.
    virtual void SetHealth(double amount) = 0;
};

// A loot container, bush or gatherable object the generator places.
class IPlacementObject {
public:
    virtual ~IPlacementObject() = default;
    virtual const std::string& Id() const = 0;
    virtual void SetPosition(const engine::Vector3& position) = 0;
};

class IPlacementLoot : public IPlacementObject {};
class IPlacementBush : public IPlacementObject {};

class IPlacementResource : public IPlacementObject {
public:
    virtual std::int32_t Amount() const = 0;
    virtual void SetAmount(std::int32_t amount) = 0;
};

// The location model as the generator sees it: its seed and snapshots of its collections in
// collection order.
class ILocationPlacementModel {
public:
    virtual ~ILocationPlacementModel() = default;
    virtual std::int32_t Seed() const = 0;
    virtual std::vector<std::shared_ptr<IPlacementCharacter>> Characters() const = 0;
    virtual std::vector<std::shared_ptr<IPlacementLoot>> LootObjects() const = 0;
    virtual std::vector<std::shared_ptr<IPlacementResource>> ResourceObjects() const = 0;
    virtual std::vector<std::shared_ptr<IPlacementBush>> BushObjects() const = 0;
};

// The planar reflection of the location's scene, handed the generator once the world stands.
class ILocationReflections {
public:
    virtual ~ILocationReflections() = default;
    virtual void Init(const LocationController& location) = 0;
    virtual void Dispose() = 0;
};

// What placement reads of a loot kind's look.
struct ChestLook {
    std::vector<std::string> Prefabs;
    engine::Vector2 RotationRandom{0.0f};
    float TranslateRandom = 0;
};

// What placement reads of a gatherable-object or bush kind's look: [min, max] ranges.
struct ScatterLook {
    std::vector<std::string> Prefabs;
    engine::Vector2 Scale{1.0f};
    engine::Vector2 Rotation{0.0f};
    engine::Vector2 Translate{0.0f};
    bool SetZoneA = false;
};

struct DecorLook {
    std::string Prefab;
    engine::Vector2 RotationRandom{0.0f};
    float TranslateRandom = 0;
};

// The view tables placement walks, each in its table's order.
struct PlacementLooks {
    engine::OrderedMap<ChestLook> LootObjectViews;
    engine::OrderedMap<ScatterLook> ResourceObjectViews;
    engine::OrderedMap<ScatterLook> BushObjectViews;
    engine::OrderedMap<DecorLook> DecorObjectViews;
};

}  // namespace game
