/*
 * Builds the state of a battle location in two stages and answers questions about it. The
 * constructor restores what the init node holds over defaults from the description, and forwards
 * the changes of its collections, bushes aside, through Changed(). Init then spawns objects,
 * characters and buildings from the description into those same collections, on top of whatever
 * they hold. The remaining methods serve triggers, parties and raid targeting on the building
 * grid. Several steps draw from the static random generator, so the order of statements decides
 * what each draw yields.
 */
#include "game/location/location_model.h"

#include <algorithm>
#include <limits>
#include <type_traits>

#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "game/core/references.h"
#include "game/location/events/location_events.h"
#include "game/location/location_content.h"

namespace game {
namespace {

// Turns a failed lookup into an error that names both table and id, so callers can use the result
// without a check. The entry is returned as a shared pointer, not as a copy of the description.
template <class T>
std::shared_ptr<const T> TableEntry(const Descriptions<T>& table, std::string_view tableName, const std::string& id) {
    const auto* entry = table.Find(id);
    if (!entry) throw engine::KeyNotFoundError("\"" + std::string(tableName) + "\" has no entry \"" + id + "\"");
    return *entry;
}

// A null character ends in the same InvalidCastError as one of another class, because the cast
// yields null for both.
std::shared_ptr<CharacterModel> CharacterModelOf(const std::shared_ptr<ILocationCharacter>& character) {
    auto model = std::dynamic_pointer_cast<CharacterModel>(character);
    if (!model) throw engine::InvalidCastError("a location character is of another kind than the location's characters");
    return model;
}

// The root is left out because it does not alter the order: (0,0,0) to (3,0,4) gives 25, not 5.
// The sorted lists carry this squared value.
float SquaredDistance(const engine::Vector3& a, const engine::Vector3& b) {
    const auto d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace

// The model keeps a plain reference to the references object, which therefore has to outlive it.
// The id is moved into the base class, so the body reads it back through Id().
LocationModel::LocationModel(std::string id, const References& references, std::shared_ptr<const ITsNow> clock,
                             const RawNodePtr& initNode)
    : Entity(std::move(id)), _references(references), _clock(std::move(clock)) {
    // A null init node is treated as an empty one, so the reads below need no null check and fall
    // back to their defaults.
    const auto init = initNode ? initNode : RawNode::Make();
    // Has to come first: the seed, the noise layers, the builder's grid size and the events are
    // all read from the description.
    _description = TableEntry(_references.Locations(), "locations", Id());

    const auto points = location_content::Section(init, "points_of_interest");
    for (const auto& [key, value] : *points) {
        const auto list = location_content::Need(GetFloatList(points, key), 3, "the point of interest \"" + key + "\"");
        _pointsOfInterest.Set(key, {list[0], list[1], list[2]});
        _rawPointsOfInterest.Set(key, {list[0], list[1], list[2]});
    }
    _version = GetInt(init, "version", 0);

    // The draw is made for a random location even when the init node names the seed, so that the
    // draws after it do not depend on the init node.
    const std::int32_t drawn =
        _description->Seed() == -1 ? engine::Random::Range(0, std::numeric_limits<std::int32_t>::max()) : _description->Seed();
    // The init node's seed wins over the drawn one. It is stored before the noise layers are read,
    // since their generators receive this model.
    _seed = GetInt(init, "seed", drawn);
    // The generators are handed this model while its collections are still null pointers; only the
    // id, description, points of interest, version and seed are in place.
    ReadNoiseLayers(init);

    _characters = AddProperty("characters", std::make_shared<game::Characters>(_clock, RawSection("characters"),
                                                                              location_content::Section(init, "characters")));
    _connections += _characters->Changed().Subscribe([this](auto&) { CallChanged(); });
    // Party lists are rebuilt from what each character records about itself. ListInParty is used
    // instead of AddToParty because the characters already know their parties.
    for (const auto& [key, character] : _characters->Entries())
        for (const auto& party : character->Parties()) ListInParty(party, character);

    _lootObjects = AddProperty("loot_objects", std::make_shared<game::LootObjects>(
                                                   _clock, RawSection("loot_objects"), location_content::Section(init, "loot_objects")));
    _connections += _lootObjects->Changed().Subscribe([this](auto&) { CallChanged(); });
    _resourceObjects = AddProperty(
        "resource_objects", std::make_shared<game::ResourceObjects>(_clock, RawSection("resource_objects"),
                                                                    location_content::Section(init, "resource_objects")));
    _connections += _resourceObjects->Changed().Subscribe([this](auto&) { CallChanged(); });
    // Bushes never change the location.
    _bushObjects = AddProperty("bush_objects", std::make_shared<game::BushObjects>(
                                                   _clock, RawSection("bush_objects"), location_content::Section(init, "bush_objects")));
    _builderModel = AddProperty("builder", std::make_shared<game::BuilderModel>(
                                               _description->GridSizeX(), _description->GridSizeZ(), _references, _clock,
                                               location_content::Section(init, "builder")));
    _connections += _builderModel->Changed().Subscribe([this](game::BuilderModel&) { CallChanged(); });

    // Events come from the description alone, under the same keys; the init node holds no state
    // for them.
    for (const auto& [key, eventDescription] : _description->Events()) _events.Set(key, BuildLocationEvent(eventDescription));

    _lastUpdate = GetDouble(init, "last_update", 0.0);
    ClearDeadCharacters();

    // Values go straight into the map, not through SetTrigger, so restoring them raises no
    // TriggerChanged. Without the section the map stays empty and CheckTrigger answers false.
    if (init->Contains("triggers")) {
        const auto triggers = location_content::Section(init, "triggers");
        for (const auto& [name, value] : *triggers) {
            if (!value.IsBool()) throw engine::InvalidCastError("the trigger \"" + name + "\" is not a boolean");
            _triggers.Set(name, value.AsBool());
        }
    }
}

// The subscriptions capture this, while the collections are shared and may outlive the model
// through other owners. Cutting the connections keeps them from calling into a destroyed location.
LocationModel::~LocationModel() { _connections.DisconnectAll(); }

void LocationModel::ReadNoiseLayers(const RawNodePtr& init) {
    const auto& d = *_description;
    // Every amount is generated, also where the init node overrides it, so that the draws keep
    // their order whatever the init node holds.
    _noiseShiftA = LoadVector3(GetFloatList(init, "noise_shift_a"), d.GenerateNoiseShiftA(this));
    // Each amount has its own statement, which fixes the order shift A, scale A, shift B and so
    // on. The generator call is an argument, so it runs before GetFloat looks for an override.
    _noiseScaleA = GetFloat(init, "noise_scale_a", d.GenerateNoiseScaleA(this));
    _noiseShiftB = LoadVector3(GetFloatList(init, "noise_shift_b"), d.GenerateNoiseShiftB(this));
    _noiseScaleB = GetFloat(init, "noise_scale_b", d.GenerateNoiseScaleB(this));
    _noiseShiftC = LoadVector3(GetFloatList(init, "noise_shift_c"), d.GenerateNoiseShiftC(this));
    _noiseScaleC = GetFloat(init, "noise_scale_c", d.GenerateNoiseScaleC(this));
}

// A document may leave a raw section out while its location spawns none of its kind.
RawNodePtr LocationModel::RawSection(const char* key) const {
    // Only a missing key is turned into an empty section; other errors pass through to the
    // constructor or to CreateObjects.
    try {
        return _references.GetNode(key);
    } catch (const engine::KeyNotFoundError&) {
        return RawNode::Make();
    }
}

// There is no mixing with the default: {1, 2} yields the whole default, and {1, 2, 3, 4} yields
// (1, 2, 3).
engine::Vector3 LocationModel::LoadVector3(const std::vector<float>& list, const engine::Vector3& defaultValue) {
    if (list.size() < 3) return defaultValue;
    return {list[0], list[1], list[2]};
}

// Meant for one call on a fresh location: nothing is cleared first, so a second call would spawn
// another set of objects and characters. The description's version replaces the one read from the
// init node.
void LocationModel::Init(IEntity* player) {
    _version = _description->Version();
    InitLocation(player);
    InitAvatars(player);
    InitBuilder();
    _lastUpdate = _clock->Now();
}

// Generates each amount once per id and adds that many separate models, all built from the same
// raw section. The model type selects the constructor form at compile time.
template <class Model, class Collection>
void LocationModel::CreateObjects(Collection& collection, const engine::OrderedMap<std::shared_ptr<IAmount>>& amounts,
                                  const char* section, IEntity* player) {
    const LocationObjectsContext context(section, RawSection(section));
    for (const auto& [id, amount] : amounts) {
        // The count is a double compared with a whole index, so a fraction rounds up: 2.5 gives i
        // = 0, 1, 2 and three objects. Zero or less gives none.
        const double count = amount->Generate(player, nullptr);
        for (std::int64_t i = 0; i < count; ++i) {
            std::shared_ptr<Model> model;
            // A bush keeps no state, so it has no init node.
            if constexpr (std::is_same_v<Model, BushObjectModel>) model = std::make_shared<Model>(id, context.Record(id));
            else model = std::make_shared<Model>(id, context.Record(id), RawNode::Make());
            // A loot container is initialised before it enters the collection, so whoever reacts
            // to the addition meets it after Init.
            if constexpr (std::is_same_v<Model, LootObjectModel>) model->Init();
            collection.AddItem(std::move(model));
        }
    }
}

void LocationModel::InitLocation(IEntity* player) {
    CreateObjects<ResourceObjectModel>(*_resourceObjects, _description->ResourceObjects(), "resource_objects", player);
    CreateObjects<BushObjectModel>(*_bushObjects, _description->BushObjects(), "bush_objects", player);
    CreateObjects<LootObjectModel>(*_lootObjects, _description->LootObjects(), "loot_objects", player);
}

// Characters come from two sources: avatar entries with a generated amount, which put their
// characters into the collection themselves, and unique avatars, which get one character per
// listed pose. An id with three poses yields three characters.
void LocationModel::InitAvatars(IEntity* player) {
    for (const auto& avatar : _description->Avatars()) {
        const double count = avatar->Amount()->Generate(player, nullptr);
        for (std::int64_t i = 0; i < count; ++i) avatar->Generate(*_characters, *this, player, 0);
    }
    for (const auto& [avatarId, poses] : _description->UniqueAvatars())
        for (const auto& pose : poses) {
            const auto character = _characters->CreateCharacter(avatarId, pose.position, player, 0.0f, "", 0);
            character->SetRotation(pose.rotation);
            character->InitPosition();
        }
}

// Places the prebuilt structures by looking up each placement's id in its table. An unknown id
// throws midway, leaving the structures placed before it in the builder.
void LocationModel::InitBuilder() {
    for (const auto& placement : _description->Foundaments()) {
        const auto [x, y] = placement->Position();
        _builderModel->SetFoundament(x, y, TableEntry(_references.BuilderFoundaments(), "builder_foundaments", placement->Id()),
                                     placement->Grade());
    }
    // Numbers the walls 0, 1, 2 in the order the description lists them, so reordering that list
    // changes the index each wall receives.
    std::int32_t wallIndex = 0;
    for (const auto& placement : _description->Walls()) {
        const auto [x, y] = placement->Position();
        _builderModel->SetWall(x, y, TableEntry(_references.BuilderWalls(), "builder_walls", placement->Id()),
                               placement->Grade(), wallIndex++);
    }
    for (const auto& placement : _description->Furnitures())
        _builderModel->SetFurniture(this, TableEntry(_references.BuilderFurnitures(), "builder_furnitures", placement->Id()),
                                    placement);
}

// Keys are collected first and removed afterwards, because removing inside the first loop would
// change the container being iterated. Health of exactly 0 counts as dead. The corpse exception
// goes by avatar id, not by the character's key. Party lists hold their own pointers and are not
// touched here.
void LocationModel::ClearDeadCharacters() {
    std::vector<std::string> dead;
    for (const auto& [key, character] : _characters->Entries())
        if ((*character->Stats())["health"].Amount() <= 0 && !_description->AlwaysShowCorpse().contains(character->AvatarId()))
            dead.push_back(key);
    for (const auto& key : dead) _characters->RemoveItem(key);
}

// Find gives a pointer into the map, so the character is appended in place; the first member
// creates the party.
void LocationModel::ListInParty(const std::string& partyId, const std::shared_ptr<CharacterModel>& character) {
    if (auto* list = _parties.Find(partyId)) list->push_back(character);
    else _parties.Set(partyId, {character});
}

engine::Vector3 LocationModel::GetPointOfInterest(const std::string& id) const {
    const auto* point = _pointsOfInterest.Find(id);
    if (!point) throw engine::KeyNotFoundError("the location \"" + Id() + "\" has no point of interest \"" + id + "\"");
    return *point;
}

// A trigger set to false and one never set look the same to the caller.
bool LocationModel::CheckTrigger(const std::string& trigger) const {
    const auto* value = _triggers.Find(trigger);
    return value && *value;
}

// The value is stored before the event is raised, so a listener calling CheckTrigger already sees
// it. Setting the same value again still raises the event.
void LocationModel::SetTrigger(const std::string& trigger, bool value) {
    _triggers.Set(trigger, value);
    _triggerChanged.Raise(trigger, value);
}

// The reference leads to the live list, so later joins show up in it. Do not add to the same party
// while looping over it, as the vector may reallocate.
const LocationModel::Party& LocationModel::GetParty(const std::string& partyId) const {
    const auto* party = _parties.Find(partyId);
    if (!party) throw engine::KeyNotFoundError("the location \"" + Id() + "\" has no party \"" + partyId + "\"");
    return *party;
}

// The cast comes first, so a character of another kind throws before the party list or the
// character is changed.
void LocationModel::AddToParty(const std::string& partyId, const std::shared_ptr<ILocationCharacter>& character) {
    const auto model = CharacterModelOf(character);
    ListInParty(partyId, model);
    model->SetParties(partyId);
}

// Picks one target at random and returns the wall point on its side 0, in wall grid coordinates
// rather than world units. The flag is false only for an empty list, where the zero position means
// nothing.
std::pair<bool, engine::Vector2> LocationModel::GetFurnitureWallDirectionPosition(
    const std::vector<std::shared_ptr<IFurnitureBuilding>>& targetFurnitures) const {
    if (targetFurnitures.empty()) return {false, {0.0f, 0.0f}};
    const auto& furniture =
        targetFurnitures[static_cast<std::size_t>(engine::Random::Range(0, static_cast<std::int32_t>(targetFurnitures.size())))];
    const auto [x, y] = game::BuilderModel::FoundamentToWallCoords(furniture->X(), furniture->Y(), 0);
    return {true, {static_cast<float>(x), static_cast<float>(y)}};
}

// Prefers a random standing wall; with none built it makes up a wall point on the grid.
engine::Vector2 LocationModel::GetDirectionCellInWallGrid() const {
    const auto keys = _builderModel->Walls().Keys();
    if (!keys.empty()) {
        const auto& wall = _builderModel->Walls()[keys[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<std::int32_t>(keys.size())))]];
        return {static_cast<float>(wall->X()), static_cast<float>(wall->Y())};
    }
    const auto sizeX = _builderModel->WallGrid().SizeX();
    const auto sizeY = _builderModel->WallGrid().SizeY();
    // With a grid 9 wide, x starts in 1 to 7, as the upper bound is exclusive. If both coordinates
    // have the same parity, x moves by one: (3, 5) becomes (4, 5), while (7, 1) steps back to (6,
    // 1) because 8 is the last column.
    auto x = engine::Random::Range(1, sizeX - 1);
    const auto y = engine::Random::Range(1, sizeY - 1);
    // A wall stands where exactly one coordinate is odd.
    if (x % 2 == y % 2) x = x + 1 < sizeX - 1 ? x + 1 : x - 1;
    return {static_cast<float>(x), static_cast<float>(y)};
}

engine::Vector2 LocationModel::GetPvpRaidWallDirectionPosition(
    const std::vector<std::shared_ptr<IFurnitureBuilding>>& targetFurnitures) const {
    const auto [found, position] = GetFurnitureWallDirectionPosition(targetFurnitures);
    return found ? position : GetDirectionCellInWallGrid();
}

// A wall point has a cell on either side, numbered 0 and 1. Cells at (2, 0, 4) and (4, 0, 4) put
// the wall at (3, 0, 4).
engine::Vector3 LocationModel::GetWallWorldPosition(std::int32_t x, std::int32_t y) const {
    const auto [ax, ay] = game::BuilderModel::WallToFoundamentCoords(x, y, 0);
    const auto [bx, by] = game::BuilderModel::WallToFoundamentCoords(x, y, 1);
    return (_description->GridPointToReal(ax, ay) + _description->GridPointToReal(bx, by)) * 0.5f;
}

// The distance is worked out once per wall and kept beside it, not recomputed in each comparison.
// The start position is in world units, hence the conversion of the wall's grid point.
LocationModel::Sorted<IGradeableBuilding> LocationModel::GetSortedWalls(
    const std::vector<std::shared_ptr<IGradeableBuilding>>& walls, const engine::Vector3& startPosition) const {
    Sorted<IGradeableBuilding> pairs;
    for (const auto& wall : walls)
        pairs.emplace_back(wall, SquaredDistance(startPosition, GetWallWorldPosition(wall->X(), wall->Y())));
    return SortBuildings(std::move(pairs));
}

// Furniture coordinates are cell coordinates already, so they convert directly, without the
// two-sided averaging walls need.
LocationModel::Sorted<IFurnitureBuilding> LocationModel::GetSortedFurnitures(
    const std::vector<std::shared_ptr<IFurnitureBuilding>>& furnitures, const engine::Vector3& startPosition) const {
    Sorted<IFurnitureBuilding> pairs;
    for (const auto& furniture : furnitures)
        pairs.emplace_back(furniture,
                           SquaredDistance(startPosition, _description->GridPointToReal(furniture->X(), furniture->Y())));
    return SortBuildings(std::move(pairs));
}

// Takes the list by value so callers can move theirs in. The three-way comparator is reduced to
// "less than", the form std::sort requires.
template <class T>
LocationModel::Sorted<T> LocationModel::SortBuildings(Sorted<T> pairs) {
    std::sort(pairs.begin(), pairs.end(),
              [](const auto& a, const auto& b) { return BuildingsComparator(a.second, b.second) < 0; });
    return pairs;
}

engine::Vector2 LocationModel::RandomEdgeGridPoint(std::int32_t gridSizeX, std::int32_t gridSizeY) {
    // The draw along an edge uses size + 1 as its exclusive bound to include the far corner. At
    // the largest int32 that sum would overflow, so the limit is one below. A size of 0 is
    // accepted and yields 0.
    constexpr auto largest = std::numeric_limits<std::int32_t>::max() - 1;
    if (gridSizeX < 0 || gridSizeY < 0 || gridSizeX > largest || gridSizeY > largest)
        throw engine::ArgumentOutOfRangeError("a grid of " + std::to_string(gridSizeX) + " by " + std::to_string(gridSizeY) +
                                              " has no edge to pick from");
    // a chooses the far or near edges, b whether x or y is fixed. On a 10 by 6 grid, a = 1 and b =
    // 1 gives (10, 0..6), a = 1 and b = 0 gives (0..10, 6), and a = 0 gives the same with 0 as the
    // fixed coordinate.
    const auto a = engine::Random::Range(0, 2);
    const auto b = engine::Random::Range(0, 2);
    const auto along = [](std::int32_t size) { return static_cast<float>(engine::Random::Range(0, size + 1)); };
    const auto x = static_cast<float>(gridSizeX);
    const auto y = static_cast<float>(gridSizeY);
    if (a == 1) return b == 1 ? engine::Vector2(x, along(gridSizeY)) : engine::Vector2(along(gridSizeX), y);
    return b == 1 ? engine::Vector2(0.0f, along(gridSizeY)) : engine::Vector2(along(gridSizeX), 0.0f);
}

}  // namespace game
