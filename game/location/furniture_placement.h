#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "game/core/description.h"
#include "game/core/entity.h"
#include "game/core/factory_builder.h"

namespace game {

class IFurnitureBuilding;

// A prebuilt foundation or wall of a location: which kind ("id", a key of "builder_foundaments" or
// "builder_walls"), its grade and its cell or wall point.
class IBuildingGradeLocationDescription {
public:
    virtual ~IBuildingGradeLocationDescription() = default;
    virtual const std::string& Id() const = 0;
    virtual std::int32_t Grade() const = 0;
    virtual std::pair<std::int32_t, std::int32_t> Position() const = 0;
};

// A prebuilt furniture piece of a location: which kind ("id", a key of "builder_furnitures"),
// where its origin cell is and how it is turned.
class IBuildingFurnitureLocationDescription : public virtual ITyped {
public:
    static constexpr std::string_view FamilyName = "IBuildingFurnitureLocationDescription";
    using FactoryArgs = FactoryArguments<RawNodePtr>;

    virtual const std::string& Id() const = 0;
    virtual std::pair<std::int32_t, std::int32_t> Position() const = 0;
    virtual std::int32_t Rotation() const = 0;
};

// Fills a prebuilt piece from its placement once it stands on the grid (a container gets its
// stacks); registered under the furniture description's "type".
class IFurnitureInitializer {
public:
    static constexpr std::string_view FamilyName = "IFurnitureInitializer";
    using FactoryArgs = FactoryArguments<IEntity*, std::shared_ptr<IFurnitureBuilding>,
                                         std::shared_ptr<const IBuildingFurnitureLocationDescription>>;

    virtual ~IFurnitureInitializer() = default;
    virtual void Init() = 0;
};

}  // namespace game
