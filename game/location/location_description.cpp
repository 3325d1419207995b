/*
 * Turns the raw content node of a battle location into ready-to-use descriptions. Small helpers
 * read fixed-length number lists, amounts, poses and building lists, and the LocationDescription
 * constructor calls them section by section, then derives the playable extent and the building
 * grid from the chunk counts. Malformed content mostly shows up as an exception during
 * construction, so later calls use the parsed fields without testing them again. After that, the
 * character descriptions create battle characters on demand, the noise methods generate fresh
 * values from stored amounts, and GridPointToReal maps grid cells to world positions. The last two
 * functions register the variants that are chosen by name.
 */
#include "game/location/location_description.h"

#include <limits>

#include "engine/base/errors.h"
#include "game/location/location_content.h"
#include "game/core/factory_builder.h"

namespace game {
namespace {

using namespace location_content;

// Callers index the result from 0 to count - 1 with no check of their own, so the count passed
// here has to cover the highest index they use. The last argument names the value for the error
// text.
std::vector<float> Floats(const RawListPtr& list, std::ptrdiff_t position, std::size_t count, std::string_view what) {
    return Need(GetFloatList(list, position), count, what);
}

// The same reading for a list stored under a key of a node instead of at a position in an outer
// list.
std::vector<float> Floats(const RawNodePtr& node, std::string_view key, std::size_t count, std::string_view what) {
    return Need(GetFloatList(node, key), count, what);
}

// Tests only the 32-bit range, so zero and negative values pass through unchanged. Without the
// test the cast would silently turn a value such as 3000000000 into a different number.
std::int32_t Narrow(std::int64_t value, std::string_view what) {
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        throw engine::OverflowError(std::string(what) + " is out of range: " + std::to_string(value));
    return static_cast<std::int32_t>(value);
}

std::pair<std::int32_t, std::int32_t> GridPosition(const RawNodePtr& node) {
    const auto position = GetIntList(node, "position");
    // Extra numbers after the second are ignored, but a missing or short list must stop here,
    // because the return below indexes both elements.
    if (position.size() < 2)
        throw engine::ArgumentOutOfRangeError("a placement \"position\" needs two integers, not " +
                                              std::to_string(position.size()));
    return {position[0], position[1]};
}

std::shared_ptr<IReward> OptionalReward(const RawNodePtr& node, std::string_view key) {
    // An absent key is a normal case and gives null, so whoever keeps the result has to test it
    // before awarding, as CustomLocationCharacterDescription::Generate does.
    if (!node->Contains(key)) return nullptr;
    return BuildTyped<IReward>(GetNode(node, key));
}

// Keeps the content's own order of keys, because the ordered map is filled while the node is
// walked. An empty section gives an empty map.
engine::OrderedMap<std::shared_ptr<IAmount>> BuildAmounts(const RawNodePtr& node) {
    engine::OrderedMap<std::shared_ptr<IAmount>> amounts;
    for (const auto& [key, value] : *node) amounts.Set(key, BuildTyped<IAmount>(GetNode(node, key)));
    return amounts;
}

// Avatar after avatar, each avatar's entries in their order; every entry's id is its avatar's id.
std::vector<std::shared_ptr<const LocationCharacterDescription>> BuildLocationCharacters(const RawNodePtr& node) {
    std::vector<std::shared_ptr<const LocationCharacterDescription>> characters;
    // The result is flat: two entries under one avatar and one under the next give three elements,
    // the first two sharing an id. An avatar with an empty list adds nothing.
    for (const auto& [avatarId, value] : *node)
        for (const auto& entry : GetNodeList(node, avatarId))
            characters.push_back(BuildTyped<LocationCharacterDescription>(avatarId, entry));
    return characters;
}

// Each avatar id maps to all its poses. The key is set even when its list is empty, so IsUnique
// still answers true for an avatar that has no pose.
engine::OrderedMap<std::vector<LocationPose>> BuildUniqueAvatars(const RawNodePtr& node) {
    engine::OrderedMap<std::vector<LocationPose>> avatars;
    for (const auto& [avatarId, value] : *node) {
        std::vector<LocationPose> poses;
        for (const auto& pose : GetNodeList(node, avatarId)) {
            // Both lists must hold three numbers, as the push_back below reads indices 0 to 2 of
            // each.
            const auto position = Floats(pose, "position", 3, "a unique avatar's \"position\"");
            const auto rotation = Floats(pose, "rotation", 3, "a unique avatar's \"rotation\"");
            poses.push_back({{position[0], position[1], position[2]}, {rotation[0], rotation[1], rotation[2]}});
        }
        avatars.Set(avatarId, std::move(poses));
    }
    return avatars;
}

// The four numbers go into the rectangle in content order: the minimum corner first, then the
// size. The entry at index i of the content stays at index i of the result.
std::vector<engine::Rect> GetVector4List(const RawListPtr& list) {
    std::vector<engine::Rect> rects;
    for (std::size_t i = 0; i < list->Size(); ++i) {
        const auto v = Floats(list, static_cast<std::ptrdiff_t>(i), 4, "a \"not_spawn_zones\" entry");
        rects.push_back({v[0], v[1], v[2], v[3]});
    }
    return rects;
}

// Duplicates in the content collapse into one entry and the list order is lost. The transparent
// std::less<> comparator allows lookups by string_view without building a string.
std::set<std::string, std::less<>> GetHashSetFromList(const std::vector<std::string>& list) {
    return {list.begin(), list.end()};
}

// Foundations and walls have one fixed class, so the objects are made directly, without a choice
// by type.
std::vector<std::shared_ptr<const IBuildingGradeLocationDescription>> GetBuildingList(
    const std::vector<RawNodePtr>& nodes) {
    std::vector<std::shared_ptr<const IBuildingGradeLocationDescription>> list;
    list.reserve(nodes.size());
    for (const auto& node : nodes) list.push_back(std::make_shared<const BuildingGradeLocationDescription>(node));
    return list;
}

// Furniture comes in several kinds, so each node goes through BuildTyped, which picks the class
// among the registered variants. Compare GetBuildingList, where the class is fixed.
std::vector<std::shared_ptr<const IBuildingFurnitureLocationDescription>> GetTypedBuildingList(
    const std::vector<RawNodePtr>& nodes) {
    std::vector<std::shared_ptr<const IBuildingFurnitureLocationDescription>> list;
    list.reserve(nodes.size());
    for (const auto& node : nodes) list.push_back(BuildTyped<IBuildingFurnitureLocationDescription>(node));
    return list;
}

}  // namespace

LocationCharacterDescription::LocationCharacterDescription(std::string id, const RawNodePtr& node)
    : TypedDescription(std::move(id), node),
      _locationCharacterId(GetString(node, "luid", "")),
      _amount(BuildTyped<IAmount>(GetNode(node, "amount"))),
      _parties(GetStringList(node, "parties")),
      _triggerAssociations(Section(node, "triggers")) {
    // Checked once here, so Amount() can be used without a null test for as long as the
    // description lives. The custom kind gets the same check, since its constructor runs this one
    // first.
    if (!_amount) throw engine::NullReferenceError("a location character's \"amount\" is null");
}

std::shared_ptr<ILocationCharacter> LocationCharacterDescription::CreateAvatar(ILocationCharacters& characters,
                                                                               IEntity* player,
                                                                               std::int32_t rewardSet) const {
    // Two different ids are passed: Id() is the avatar's key in the content, shared by all entries
    // of that avatar, while _locationCharacterId is this entry's own "luid", empty when the
    // content has none.
    return characters.CreateAvatar(Id(), engine::Vector3(0.0f), player, 0.0f, _locationCharacterId, rewardSet);
}

void LocationCharacterDescription::JoinParties(ILocationParties& location,
                                               const std::shared_ptr<ILocationCharacter>& character) const {
    // A character can belong to several parties, one call for each listed name. An empty list
    // leaves it in none.
    for (const auto& party : _parties) location.AddToParty(party, character);
}

void LocationCharacterDescription::Generate(ILocationCharacters& characters, ILocationParties& location,
                                            IEntity* player, std::int32_t rewardSet) const {
    // The returned character is used at once without a null test, so CreateAvatar has to deliver
    // one. The triggers are set before the character joins its parties.
    const auto character = CreateAvatar(characters, player, rewardSet);
    character->SetTriggerAssociations(_triggerAssociations);
    JoinParties(location, character);
}

CustomLocationCharacterDescription::CustomLocationCharacterDescription(std::string id, const RawNodePtr& node)
    : LocationCharacterDescription(std::move(id), node),
      _behaviour(GetString(node, "behaviour", "")),
      _reward(OptionalReward(node, "reward")) {
    const auto points = Section(node, "points");
    // The base constructor has already validated the amount by now. Each point needs three numbers
    // and keeps its content key, which later becomes the id given to SetPointOfInterest.
    for (const auto& [pointId, value] : *points)
        _points.Set(pointId, GetVector3(Floats(points, pointId, 3, "a custom character's point")));
}

void CustomLocationCharacterDescription::Generate(ILocationCharacters& characters, ILocationParties& location,
                                                  IEntity* player, std::int32_t rewardSet) const {
    const auto character = CreateAvatar(characters, player, rewardSet);
    // The steps run in a fixed order: reward, points, parties, and the behaviour last, so the
    // points and parties are already in place when SetBehaviour is called. The base Generate is
    // not called, which is why the trigger associations are not applied here.
    if (_reward) _reward->Award(character.get(), nullptr);
    for (const auto& [pointId, point] : _points) character->SetPointOfInterest(pointId, point);
    JoinParties(location, character);
    character->SetBehaviour(_behaviour);
}

// Grade and id fall back to 0 and an empty string, but the position has no default: GridPosition
// throws when it is missing its two integers.
BuildingGradeLocationDescription::BuildingGradeLocationDescription(const RawNodePtr& node)
    : _grade(GetInt(node, "grade", 0)), _id(GetString(node, "id", "")), _position(GridPosition(node)) {}

BuildingFurnitureLocationDescription::BuildingFurnitureLocationDescription(const RawNodePtr& node)
    : _type(TypeOf(node)),
      _id(GetString(node, "id", "")),
      _position(GridPosition(node)),
      _rotation(GetInt(node, "rotation", 0)) {}

// The stacks are kept as raw nodes, to be interpreted by whoever fills the container, while the
// reward is built right away or left null.
ContainerBuildingFurnitureLocationDescription::ContainerBuildingFurnitureLocationDescription(const RawNodePtr& node)
    : BuildingFurnitureLocationDescription(node),
      _stacks(GetNodeList(node, "stacks")),
      _creationReward(OptionalReward(node, "creation_reward")) {}

EntranceDescription::EntranceDescription(std::string id, const RawNodePtr& node)
    : Description(std::move(id), node),
      _direction(GetInt(node, "direction", 0)),
      _redline(GetFloat(node, "redline", 0)) {}

LocationDescription::NoiseLayer LocationDescription::ReadNoiseLayer(const RawNodePtr& node, char layer) {
    // The layer letter completes the key names: 'a' gives "noise_shift_a_x", "noise_shift_a_y",
    // "noise_shift_a_z" and "noise_scale_a".
    const std::string suffix(1, layer);
    const auto required = [&](const std::string& key) {
        auto amount = BuildTyped<IAmount>(GetNode(node, key));
        // Rejecting null here, with the key in the message, lets GenerateShift and the scale
        // methods dereference the amounts without a test.
        if (!amount) throw engine::NullReferenceError("\"" + key + "\" is null");
        return amount;
    };
    NoiseLayer result;
    result.shiftX = required("noise_shift_" + suffix + "_x");
    result.shiftY = required("noise_shift_" + suffix + "_y");
    result.shiftZ = required("noise_shift_" + suffix + "_z");
    result.scale = required("noise_scale_" + suffix);
    return result;
}

LocationDescription::LocationDescription(std::string id, const RawNodePtr& node) : Description(std::move(id), node) {
    _seed = GetInt(node, "seed", -1);
    _serializable = GetBool(node, "serializable", false);
    _version = GetInt(node, "version", 0);
    _noiseA = ReadNoiseLayer(node, 'a');
    _noiseB = ReadNoiseLayer(node, 'b');
    _noiseC = ReadNoiseLayer(node, 'c');
    // The default of 0 makes the key mandatory in effect, because the check that follows rejects
    // it along with 1 and negative values.
    _chunkRes = GetInt(node, "chunk_res", 0);
    // The ground mesh divides each chunk side by chunk_res - 1; below 2 a chunk has no triangles.
    if (_chunkRes < 2)
        throw engine::ArgumentOutOfRangeError("\"chunk_res\" must be at least 2, not " + std::to_string(_chunkRes));
    _chunkScale = GetFloat(node, "chunk_scale", 0);
    _chunksCountX = GetInt(node, "chunks_count_x", 0);
    _chunksCountZ = GetInt(node, "chunks_count_z", 0);
    _chunkGridSize = GetInt(node, "chunk_grid_size", 0);
    // The two borders are counted in different units, this one in grid cells and the next in
    // chunks. Both are widths per side, so the formulas below subtract them twice.
    _gridBorder = GetInt(node, "grid_border", 0);
    _chunkBorder = GetInt(node, "chunk_border", 0);
    _leaveBorder = GetFloat(node, "leave_border", 0);

    // Section is also used for the other keyed groups below. The loop passes each key to the
    // factory as the event's first argument, ahead of its node.
    const auto events = Section(node, "events");
    for (const auto& [key, value] : *events)
        _events.Set(key, BuildTyped<ILocationEventDescription>(key, NodeOrNull(value)));
    _resourceObjects = BuildAmounts(Section(node, "resource_objects"));
    _bushObjects = BuildAmounts(Section(node, "bush_objects"));
    _lootObjects = BuildAmounts(Section(node, "loot_objects"));
    _avatars = BuildLocationCharacters(Section(node, "avatars"));
    _uniqueAvatars = BuildUniqueAvatars(Section(node, "unique_avatars"));
    _alwaysShowCorpse = GetHashSetFromList(GetStringList(node, "always_show_corpse"));
    // The Contains test makes the list optional: without the key there are simply no such zones.
    // The same pattern guards the two point lists below.
    if (node->Contains("not_spawn_zones")) _notSpawnZones = GetVector4List(ListOf(node, "not_spawn_zones"));

    // All three building lists hang under this one section and are read from it, not from the
    // location node itself.
    const auto buildings = Section(node, "buildings");
    _foundaments = GetBuildingList(GetNodeList(buildings, "foundaments"));
    _walls = GetBuildingList(GetNodeList(buildings, "walls"));
    _furnitures = GetTypedBuildingList(GetNodeList(buildings, "furnitures"));

    if (node->Contains("building_enter_points")) {
        const auto points = ListOf(node, "building_enter_points");
        for (std::size_t i = 0; i < points->Size(); ++i) {
            const auto v = Floats(points, static_cast<std::ptrdiff_t>(i), 2, "a \"building_enter_points\" entry");
            _buildingEnterPoints.push_back({v[0], v[1]});
        }
    }
    if (node->Contains("chest_loot_points")) {
        const auto points = Section(node, "chest_loot_points");
        for (const auto& [key, value] : *points) {
            const auto v = Floats(points, key, 2, "a \"chest_loot_points\" entry");
            _chestLootPoints.Set(key, {v[0], v[1]});
        }
    }
    _builderUpdatePeriod = GetDouble(node, "builder_update_period", 0);
    // Left as raw nodes; nothing in them is checked during construction.
    _damageLocation = GetNodeList(node, "damage_location");

    // Counts from content are taken in 64 bits, so that no value can overflow on the way.
    const auto playableX = Narrow(std::int64_t{_chunksCountX} - 2 * std::int64_t{_chunkBorder}, "playable chunks along x");
    const auto playableZ = Narrow(std::int64_t{_chunksCountZ} - 2 * std::int64_t{_chunkBorder}, "playable chunks along z");
    // Only the chunks inside the border count. With 10 chunks, a border of 1 and a chunk scale of
    // 20, there are 8 playable chunks, the range is 160 and the borders are -80 and 80.
    _xRange = _chunkScale * static_cast<float>(playableX);
    _zRange = _chunkScale * static_cast<float>(playableZ);
    _minBorderX = _xRange * -0.5f;
    _maxBorderX = _xRange * 0.5f;
    _minBorderZ = _zRange * -0.5f;
    _maxBorderZ = _zRange * 0.5f;
    // Needs the playable counts from above. With 8 playable chunks of 10 cells and a grid border
    // of 2, the size is 8 * 10 - 2 * 2 = 76 cells. The product of two 32-bit numbers fits in 64
    // bits, so Narrow sees the true value.
    _gridSizeX = Narrow(std::int64_t{playableX} * _chunkGridSize - 2 * std::int64_t{_gridBorder}, "the grid size x");
    _gridSizeZ = Narrow(std::int64_t{playableZ} * _chunkGridSize - 2 * std::int64_t{_gridBorder}, "the grid size z");

    // The key serves as the entrance's id as well as its place in the map.
    const auto entrances = Section(node, "entrances");
    for (const auto& [key, value] : *entrances)
        _entrances.Set(key, std::make_shared<const EntranceDescription>(key, GetNode(entrances, key)));
}

engine::Vector3 LocationDescription::GenerateShift(const NoiseLayer& layer, const IEntity* location) {
    // The amounts are generated in the order x, y, z. Where an amount draws from a shared random
    // stream, another order would give a different shift for the same seed.
    const auto x = static_cast<float>(layer.shiftX->Generate(location, nullptr));
    const auto y = static_cast<float>(layer.shiftY->Generate(location, nullptr));
    const auto z = static_cast<float>(layer.shiftZ->Generate(location, nullptr));
    return {x, y, z};
}

engine::Vector3 LocationDescription::GenerateNoiseShiftA(const IEntity* location) const {
    return GenerateShift(_noiseA, location);
}
engine::Vector3 LocationDescription::GenerateNoiseShiftB(const IEntity* location) const {
    return GenerateShift(_noiseB, location);
}
engine::Vector3 LocationDescription::GenerateNoiseShiftC(const IEntity* location) const {
    return GenerateShift(_noiseC, location);
}
// Generated anew on each call and not stored, so code that needs one stable scale has to keep the
// returned value. The shifts behave the same way.
float LocationDescription::GenerateNoiseScaleA(const IEntity* location) const {
    return static_cast<float>(_noiseA.scale->Generate(location, nullptr));
}
float LocationDescription::GenerateNoiseScaleB(const IEntity* location) const {
    return static_cast<float>(_noiseB.scale->Generate(location, nullptr));
}
float LocationDescription::GenerateNoiseScaleC(const IEntity* location) const {
    return static_cast<float>(_noiseC.scale->Generate(location, nullptr));
}

engine::Vector3 LocationDescription::GridPointToReal(std::int32_t x, std::int32_t z) const {
    // The side of one building cell in world units: a chunk scale of 20 with 10 cells per chunk
    // gives 2.
    const float cell = _chunkScale / static_cast<float>(_chunkGridSize);
    // Half the building grid's extent, so that the grid is centred whatever the mesh resolution.
    const float offsetX = (_xRange - cell * 2.0f * static_cast<float>(_gridBorder)) * 0.5f;
    const float offsetZ = (_zRange - cell * 2.0f * static_cast<float>(_gridBorder)) * 0.5f;
    // Adding half a cell returns the cell's centre, not its corner. With a range of 160, cells of
    // 2 and a grid border of 2, the offset is 76, so cell 0 lies at -75 and cell 75, the last of
    // 76, at 75. Indices are not checked against the grid size, and the height is always 0.
    return {static_cast<float>(x) * cell + cell * 0.5f - offsetX, 0.0f,
            static_cast<float>(z) * cell + cell * 0.5f - offsetZ};
}

// The strings are the names by which content selects a furniture class. A new kind needs its own
// entry here, with a constructor that takes just the node.
void RegisterBuildingFurnitureLocationDescriptions(FactoryBuilder& factory) {
    factory.AddVariant<IBuildingFurnitureLocationDescription, ContainerBuildingFurnitureLocationDescription>("container");
    factory.AddVariant<IBuildingFurnitureLocationDescription, DecorationBuildingFurnitureLocationDescription>("decoration");
    factory.AddVariant<IBuildingFurnitureLocationDescription, SpawnPointBuildingFurnitureLocationDescription>(
        "spawn_point");
}

// The base class is itself a variant of its family, under "common". Both classes take an id and a
// node, matching the family's FactoryArgs.
void RegisterLocationCharacterDescriptions(FactoryBuilder& factory) {
    factory.AddVariant<LocationCharacterDescription, LocationCharacterDescription>("common");
    factory.AddVariant<LocationCharacterDescription, CustomLocationCharacterDescription>("custom");
}

}  // namespace game
