/*
 * Holds what the building view shows for a structure: template, texts, sprites, sounds and
 * placement numbers. A StructureView is filled once from its node and offers only getters, so
 * changing it means building a new one. StructureViews keeps the views under their table keys, and
 * BuilderController looks them up by grade id or furniture description id. The structure type then
 * decides which grid receives the piece.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "game/core/raw_node_extension.h"

namespace game {

// Which scene grid draws a structure.
enum class StructureType : std::int32_t { All = 0, None = 1, Foundation = 2, Wall = 3, Furniture = 4 };

// The "structure_type" texts; the empty text is None and any other unknown text fails.
StructureType StructureTypeNamed(std::string_view text);

// What is shown for one grade or one furniture kind.
class StructureView {
public:
    // Throws when "coords" has fewer than two numbers, when the type text is unknown, or when a
    // given progress bar offset is too short.
    StructureView(std::string id, const RawNodePtr& node);

    // The key of the view in its table, not a value read from the node.
    const std::string& Id() const { return _id; }
    // The template name that BuilderController::InstantiateStructure passes to the world.
    const std::string& Prefab() const { return _prefab; }
    // For furniture, both coords shift the footprint on which grass is pressed.
    std::int32_t CoordsX() const { return _coordsX; }
    std::int32_t CoordsY() const { return _coordsY; }
    const std::string& Name() const { return _name; }
    const std::string& Description() const { return _description; }
    const std::string& Sprite() const { return _sprite; }
    // For a furniture view, the "builder_furnitures" record it shows.
    const std::string& BaseStucture() const { return _baseStucture; }
    const std::string& LootTitleSprite() const { return _lootTitleSprite; }
    const std::string& LootSound() const { return _lootSound; }
    const std::string& AnalyticsTag() const { return _analyticsTag; }
    // Foundation, Wall and Furniture have a grid in BuilderController; All and None have none, so
    // placing such a view throws.
    StructureType Type() const { return _structureType; }
    const std::string& RequirementString() const { return _requirementString; }
    const std::string& MaxCountString() const { return _maxCountString; }
    const std::vector<std::string>& BuildSound() const { return _buildSound; }
    const std::vector<std::string>& UpgradeSound() const { return _upgradeSound; }
    const std::vector<std::string>& DestroySound() const { return _destroySound; }
    std::int32_t DamageTrap() const { return _damageTrap; }
    // The view's own number; a gradeable building takes its working health from its grade
    // description instead.
    std::int32_t Health() const { return _health; }
    const std::string& DestructToolIcon() const { return _destructToolIcon; }
    const engine::Vector3& LootProgressBarOffset() const { return _lootProgressBarOffset; }
    float LootProgressBarScale() const { return _lootProgressBarScale; }
    const std::string& UnlockSound() const { return _unlockSound; }

private:
    std::string _id;
    std::string _prefab;
    std::int32_t _coordsX = 0;
    std::int32_t _coordsY = 0;
    std::string _name;
    std::string _description;
    std::string _sprite;
    std::string _baseStucture;
    std::string _lootTitleSprite;
    std::string _lootSound;
    std::string _analyticsTag;
    // None is also the result when the node has no "structure_type".
    StructureType _structureType = StructureType::None;
    std::string _requirementString;
    std::string _maxCountString;
    std::vector<std::string> _buildSound;
    std::vector<std::string> _upgradeSound;
    std::vector<std::string> _destroySound;
    std::int32_t _damageTrap = 0;
    std::int32_t _health = 0;
    std::string _destructToolIcon;
    engine::Vector3 _lootProgressBarOffset{0.0f};
    float _lootProgressBarScale = 0.0f;
    std::string _unlockSound;
};

// The "grade_views" and "furniture_views" tables: one view per key, every value a node.
class StructureViews : public engine::OrderedMap<StructureView> {
public:
    // Throws on the first value that is not a node or does not form a valid view.
    explicit StructureViews(const RawNodePtr& node);
};

}  // namespace game
