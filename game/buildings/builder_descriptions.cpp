/*
 * Builds the descriptions of grades, foundations and walls, and furniture from content nodes. Each
 * constructor reads its node in full, so bad content fails while loading and not during play.
 * Missing numbers and flags fall back to defaults, while prices and most other rules must be
 * present or the constructor throws.
 */
#include "game/buildings/builder_descriptions.h"

#include "game/core/references.h"

namespace game {

// The result is never null, so callers pass it straight on to BuildTyped.
RawNodePtr RequiredNode(const RawNodePtr& node, std::string_view key) {
    auto value = GetNode(node, key);
    if (!value) throw engine::NullReferenceError("the \"" + std::string(key) + "\" is null");
    return value;
}

std::shared_ptr<IRequirement> OptionalRequirement(const RawNodePtr& node, std::string_view key) {
    auto requirement = TryGetNode(node, key);
    if (!requirement) throw engine::NullReferenceError("the \"" + std::string(key) + "\" is null");
    // A fresh node rather than the content's own, which other readers share.
    if (requirement->Empty()) requirement = RawNode::Make({{"type", "true"}});
    return BuildTyped<IRequirement>(requirement);
}

namespace {

// Each element is a pair of tool and amount: [["axe", 3], ["pick", 5]] gives axe 3 and pick 5.
std::map<std::string, std::int32_t> ReadDestructTools(const RawNodePtr& node) {
    std::map<std::string, std::int32_t> tools;
    const auto list = GetObjectList(node, "destruct_tools");
    if (!list) throw engine::InvalidCastError("the \"destruct_tools\" is not a list");
    for (const auto& element : *list) {
        if (!element.IsList()) throw engine::InvalidCastError("a \"destruct_tools\" element is not a list");
        const auto& pair = element.AsList();
        auto tool = ToText(pair->At(0));
        const auto amount = ToInt(pair->At(1));
        // The emplace keeps the first entry and reports false for a repeated tool. The name is
        // copied in, not moved, because the error message still needs it.
        if (!tools.emplace(tool, amount).second)
            throw engine::DuplicateKeyError("the tool \"" + tool + "\" is listed twice in \"destruct_tools\"");
    }
    return tools;
}

}  // namespace

GradeDescription::GradeDescription(std::string id, const RawNodePtr& node)
    : Description(std::move(id), node),
      _health(GetInt(node, "health", 0)),
      _destructTools(ReadDestructTools(node)) {
    _foundationLevelRequirement = GetInt(node, "foundation_level_requirement", 0);
    // Both prices are mandatory, even for a grade that is not available for building.
    _price = BuildTyped<IPrice>(RequiredNode(node, "price"));
    _repairPrice = BuildTyped<IPrice>(RequiredNode(node, "repair_price"));
    _availableForBuilding = GetBool(node, "available_for_building", true);
}

GradeableBuildingDescription::GradeableBuildingDescription(std::string id, const RawNodePtr& node)
    : Description(std::move(id), node) {
    const auto& grades = References::Instance().Grades();
    // List order becomes the grade index: "grades": ["wood", "stone"] makes wood grade 0 and stone
    // grade 1. The grade table must be filled before this runs.
    for (const auto& grade : GetStringList(node, "grades")) _grades.push_back(grades.At(grade));
}

FurnitureBuildingDescription::FurnitureBuildingDescription(std::string id, const RawNodePtr& node)
    : TypedDescription(std::move(id), node) {
    // The value is dropped; the call is here for its check, so furniture without this node is
    // refused.
    RequiredNode(node, "foundament_checker");
    _sizeX = GetInt(node, "size_x", 0);
    _sizeZ = GetInt(node, "size_z", 0);
    _maxAmount = GetInt(node, "max_amount", 0);
    _notPickable = GetBool(node, "not_pickable", false);
    _buildPrice = BuildTyped<IPrice>(RequiredNode(node, "build_price"));
    // An empty node is accepted here and becomes the "true" requirement; the remove requirement
    // below goes to the factory as it stands.
    _buildRequirement = OptionalRequirement(node, "build_requirement");
    _removeRequirement = BuildTyped<IRequirement>(RequiredNode(node, "remove_requirement"));
    _removeReward = BuildTyped<IReward>(RequiredNode(node, "remove_reward"));
}

// The unlock description reads from the chest's own node, not from a child node, under the fixed
// id "unlock".
ContainerFurnitureBuildingDescription::ContainerFurnitureBuildingDescription(std::string id, const RawNodePtr& node)
    : FurnitureBuildingDescription(std::move(id), node),
      _inventory(GetString(node, "inventory", "")),
      _defaultColorId(GetString(node, "default_color", "")),
      _unlockDescription(std::make_shared<const UnlockDescription>("unlock", node)) {}

}  // namespace game
