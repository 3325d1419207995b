#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/rect_transform.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

namespace game {

class BuilderModel;

// A doorway's entrance: the side it opens to (1 right, 2 left, 3 down, 4 up) and its red line.
struct BuilderEntrance {
    std::int32_t Direction = 0;
    float Redline = 0;
};

// What the building view needs of its battle location and of the location's generator.
class IBuilderLocation {
public:
    virtual ~IBuilderLocation() = default;

    virtual BuilderModel& Builder() = 0;
    // The playable width and depth in world units: the chunks inside the border times their scale.
    virtual float PlayableSizeX() const = 0;
    virtual float PlayableSizeZ() const = 0;
    // The entrance under the key; KeyNotFoundError when there is none.
    virtual BuilderEntrance Entrance(const std::string& key) const = 0;

    virtual void FlexGrass(const engine::Rect& zone, bool flex, float heightFactor) = 0;
    virtual void InitBuilderBlockedSlots(std::int32_t cellSize, std::int32_t gridSizeX, std::int32_t gridSizeZ) = 0;
    // A rendered object with an empty mesh, casting and receiving no shadows and without material.
    virtual engine::GameObject& CreateEmptyObject(engine::World& world, std::string_view name,
                                                  std::string_view layer) = 0;
    // Merges the object's active children (not those tagged "IgnoreMeshCombine") into its mesh.
    virtual void CombineMesh(engine::GameObject& object) = 0;
};

}  // namespace game
