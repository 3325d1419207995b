// The placement half of the location generator: where chests, decorations, gatherable objects,
// bushes and characters stand. Every draw comes from the seeded global generator in a fixed
// order, so the same seed and content give the same world.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/world.h"
#include "game/location/location_container.h"
#include "game/location/location_controller.h"
#include "game/location/location_description.h"
#include "game/location/location_model.h"
#include "game/location/location_view_description.h"
#include "game/ui/hud/minimap.h"

namespace game {
namespace {

// Each call takes values from the shared random stream, so adding, dropping or reordering a draw
// changes everything placed after it.
float AngleDraw() { return engine::Random::Range(0.0f, 360.0f); }
float FractionDraw() { return engine::Random::Value(); }
float RangeDraw(engine::Vector2 range) { return engine::Random::Range(range.x, range.y); }
// The upper bound is exclusive, so the result can index a list of that size. Callers check that a
// list of places or slots is not empty before they index it with [].
std::size_t IndexDraw(std::size_t count) {
    return static_cast<std::size_t>(engine::Random::Range(0, static_cast<std::int32_t>(count)));
}

// The forward axis turned by the heading about the vertical axis, times the length.
engine::Vector3 ScatteredOffset(float heading, float length) {
    // Heading 0 points along +z and 90 along +x: heading 90 with length 2 gives (2, 0, 0).
    const float radians = glm::radians(heading);
    return engine::Vector3(std::sin(radians), 0.0f, std::cos(radians)) * length;
}

// The heading of a ground direction, in [0, 360).
float Heading(float dx, float dz) {
    // The x part goes first into atan2, so the angle is measured from +z towards +x, as in
    // ScatteredOffset and Yaw. For dx = -1 and dz = 0, atan2 gives -90, which becomes 270.
    float heading = std::atan2(dx, dz) * 57.29578f;
    if (dx < 0) heading += 360.0f;
    return heading;
}

engine::Quaternion Yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), engine::Vector3(0, 1, 0)); }

template <class T>
void RemoveByIdentity(std::vector<T>& list, const T& item) {
    // An item that is not in the list is no error; TakePlace and RemoveSlot count on that when
    // they clear two lists at once. The erase keeps the order of the rest, on which later index
    // draws depend.
    const auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end()) list.erase(found);
}

template <class T>
std::vector<std::shared_ptr<T>> OfKind(const std::vector<std::shared_ptr<T>>& objects, const std::string& kind) {
    // Collection order is kept, so the i-th model of a kind stays paired with the i-th fixed place
    // of that kind.
    std::vector<std::shared_ptr<T>> result;
    for (const auto& object : objects)
        if (object->Id() == kind) result.push_back(object);
    return result;
}

template <class View>
View& ViewOf(engine::GameObject& object, std::string_view path) {
    // A template without the expected view stops generation here, with its path in the message,
    // and does not leave an object standing that no list tracks.
    auto* view = object.GetComponent<View>();
    if (!view)
        throw engine::InvalidOperationError("the template \"" + std::string(path) + "\" carries no view of its kind");
    return *view;
}

// Placed objects' minimap icons, each that exists and can place itself, at their object's spot.
void InitMinimapIcons(const engine::Handle<engine::GameObject>& live, const engine::Handle<engine::GameObject>& loot) {
    for (const auto* icon : {&live, &loot})
        if (auto* object = icon->Get())
            if (auto* placing = object->GetComponent<MinimapIconController>()) placing->Init();
}

}  // namespace

// Each configured vector packs a ground position and a heading: (10, 90, -5) means x = 10, z = -5,
// turned 90 degrees. Slots whose key contains "player_spawn" go to the candidates only, so
// EntranceSlotsContains keeps no clear zone around them.
void LocationController::GenerateEntranceSlots() {
    _entranceSlots.clear();
    _playerSpawnSlot.reset();
    std::vector<LocationSlot> candidates;
    for (const auto& [key, v] : _viewDescription->EntranceSlots()) {
        LocationSlot slot{key, {v.x, 0.0f, v.z}, {v.x, v.z}, {0.0f, v.y, 0.0f}};
        if (key.find("player_spawn") != std::string::npos)
            candidates.push_back(std::move(slot));
        else
            _entranceSlots.push_back(std::move(slot));
    }
    // One candidate is drawn as the spawn. Without candidates nothing is drawn and the slot stays
    // empty.
    if (!candidates.empty()) _playerSpawnSlot = candidates[IndexDraw(candidates.size())];
}

// Fills the lists TakePlace draws from, so it has to run before GenerateChests and
// GenerateDecorations. One chunk may be in both lists. The pointers are non-owning and last only
// as long as the chunks in _chunksList.
void LocationController::GenerateChunkPlaces() {
    _chestsPlacesList.clear();
    _decorPlacesList.clear();
    _defaultChestPlace = nullptr;
    _defaultDecorPlace = nullptr;
    for (auto& column : _chunksList)
        for (auto& chunk : column) {
            if (chunk->IsBorder) continue;
            const auto position = chunk->Transform().Position();
            if (DecorZonesContains(position)) {
                _decorPlacesList.push_back(chunk.get());
                if (!_defaultDecorPlace) _defaultDecorPlace = chunk.get();
            }
            // An empty zone rules a chunk out for chests only; decorations are checked against
            // their own zones alone.
            if (!EmptyZonesContains(position) && LootZonesContains(position)) {
                _chestsPlacesList.push_back(chunk.get());
                // The first match is remembered apart from the list, so it is still there for
                // TakePlace once the list has run out. It stays null only when no chunk matched.
                if (!_defaultChestPlace) _defaultChestPlace = chunk.get();
            }
        }
}

// Gives out a chunk and strikes it from both lists, so a chest and a decoration do not draw the
// same one. Once the list is empty the fallback is returned without a draw, again and again: with
// 3 places and 5 chests, the last two share the default chunk. The result is null when no chunk
// ever qualified.
LocationChunk* LocationController::TakePlace(std::vector<LocationChunk*>& places, LocationChunk* fallback) {
    if (places.empty()) return fallback;
    // The pointer is copied out first because `places` is itself one of the two lists changed
    // below.
    LocationChunk* chunk = places[IndexDraw(places.size())];
    RemoveByIdentity(_chestsPlacesList, chunk);
    RemoveByIdentity(_decorPlacesList, chunk);
    return chunk;
}

// Returns a world position and a heading. A fixed place packs x, heading and z like the entrance
// slots, and uses no draws, so adding or removing one shifts the random stream for all that
// follows.
std::pair<engine::Vector3, float> LocationController::PlaceOnChunk(const LocationChunk& chunk,
                                                                   const engine::Vector3* fixed, float translate,
                                                                   engine::Vector2 rotation) const {
    if (fixed) return {{fixed->x, 0.0f, fixed->z}, fixed->y};
    // Angle and fraction are drawn in separate statements because C++ leaves the evaluation order
    // of function arguments open. With h = 90, r = 0.5 and translate = 4 the object stands 2 units
    // along +x from the chunk's position.
    const float h = AngleDraw();
    const float r = FractionDraw();
    const auto position = chunk.Transform().Position() + ScatteredOffset(h, r * translate);
    return {position, RangeDraw(rotation)};
}

engine::GameObject& LocationController::Place(std::string_view path, LocationChunk& chunk,
                                              const engine::Vector3& position, float heading) {
    auto& object = GetGameObject().GetWorld().Instantiate(path, &chunk.Transform());
    auto& transform = object.GetTransform();
    transform.SetPositionAndRotation(position, Yaw(heading));
    transform.SetLocalScale(engine::Vector3(1.0f));
    return object;
}

// Walks the kinds in view-table order; a container whose id has no entry there gets no view. For a
// container without a fixed place the draws run chunk, angle, fraction, rotation, prefab.
void LocationController::GenerateChests() {
    const auto containers = _objects->LootObjects();
    for (const auto& [kind, look] : _looks->LootObjectViews) {
        const auto ofKind = OfKind(containers, kind);
        const auto* places = _viewDescription->LootObjectsPlaces().Find(kind);
        for (std::size_t i = 0; i < ofKind.size(); ++i) {
            // The chunk is taken even when the place is fixed: it becomes the parent and is used
            // up, though the chest may stand elsewhere. Without a qualifying chunk, chests with
            // fixed places are skipped too.
            auto* chunk = TakePlace(_chestsPlacesList, _defaultChestPlace);
            if (!chunk) continue;
            const auto* fixed = places && places->size() > i ? &(*places)[i] : nullptr;
            const auto [position, heading] = PlaceOnChunk(*chunk, fixed, look.TranslateRandom, look.RotationRandom);
            const auto k = IndexDraw(look.Prefabs.size());
            // The checked access makes a kind without prefabs fail with an exception.
            const auto& path = look.Prefabs.at(k);
            auto& object = Place(path, *chunk, position, heading);
            auto& view = ViewOf<LocationChestController>(object, path);
            view.Init(ofKind[i], static_cast<std::int32_t>(k));
            ofKind[i]->SetPosition(position);
            // CheckPositionAvailable reads this list, so chests have to stand before the object
            // slots are filled.
            _locationLoots.emplace_back(ofKind[i], view);
        }
    }
}

// Works like GenerateChests, except that the number comes from the description and each look has a
// single prefab, so no prefab is drawn. An amount of 0 or less places nothing.
void LocationController::GenerateDecorations() {
    for (const auto& [id, placeView] : _viewDescription->DecorObjects()) {
        const auto& look = _looks->DecorObjectViews.At(id);
        for (std::int32_t i = 0; i < placeView.Amount; ++i) {
            auto* chunk = TakePlace(_decorPlacesList, _defaultDecorPlace);
            if (!chunk) break;
            const auto index = static_cast<std::size_t>(i);
            const auto* fixed = placeView.Places.size() > index ? &placeView.Places[index] : nullptr;
            const auto [position, heading] = PlaceOnChunk(*chunk, fixed, look.TranslateRandom, look.RotationRandom);
            auto& object = Place(look.Prefab, *chunk, position, heading);
            auto& view = ViewOf<LocationDecorController>(object, look.Prefab);
            InitMinimapIcons(view.MiniMapIconLive, view.MiniMapIconLoot);
            // Also read by CheckPositionAvailable, so decorations too come before the slots.
            _locationDecors.emplace_back(view);
        }
    }
}

// Works out how many slots the grid has to offer. Characters get no slots on frontier chunks, so
// their number is scaled up by the whole area over the area without a one-chunk rim. On 10 by 10
// playable chunks that is 100 / 64 = 1.5625, so 8 characters ask for ceil(12.5) = 13 slots.
void LocationController::GetObjectsCount() {
    const std::int32_t border = _description->ChunkBorder();
    const auto x = static_cast<float>(_chunksCountX - 2 * border);
    const auto z = static_cast<float>(_chunksCountZ - 2 * border);
    const auto characters = static_cast<float>(_objects->Characters().size());
    const float inner = (x - 2.0f) * (z - 2.0f);
    // A playable area two chunks wide or less has no inside to spread over: one slot a character.
    const float perCharacter = inner > 0 ? (x * z) / inner : 1.0f;
    _charactersCount = static_cast<std::int32_t>(std::ceil(perCharacter * characters));
    _objectsCount = _charactersCount + static_cast<std::int32_t>(_objects->ResourceObjects().size()) +
                    static_cast<std::int32_t>(_objects->BushObjects().size());
}

// Tests the point against the bounds of the chests and decorations placed so far. Views that are
// gone and checkers that are not set block nothing.
bool LocationController::CheckPositionAvailable(const engine::Vector3& position) const {
    for (const auto& [model, view] : _locationLoots)
        if (auto* chest = view.Get())
            if (auto* checker = chest->ResourceChecker.Get(); checker && checker->GetBounds().Contains(position))
                return false;
    for (const auto& view : _locationDecors)
        if (auto* decor = view.Get())
            for (const auto& checker : decor->ResourceCheckers)
                if (auto* box = checker.Get(); box && box->GetBounds().Contains(position)) return false;
    return true;
}

bool LocationController::EntranceSlotsContains(const engine::Vector3& position) const {
    for (const auto& slot : _entranceSlots) {
        // Squared lengths are compared, which saves the root; a point exactly on the radius still
        // counts as inside.
        const auto d = slot.Position - position;
        if (glm::dot(d, d) <= EntranceEmptyZoneRadiusSqr) return true;
    }
    return false;
}

// Rebuilds both slot lists from nothing at the current grid resolution, so PrepareObjectsSlots can
// call it repeatedly. Entrance slots, chests and decorations must be in place already, as their
// surroundings are left out.
void LocationController::FillObjectsSlotsList() {
    _objectsSlots.clear();
    _charactersSlots.clear();
    _defaultObjectSlot.reset();
    _defaultCharacterSlot.reset();
    const auto& location = *_location;
    const std::int32_t n = _objectsGridResolution;
    const auto nf = static_cast<float>(n);
    LocationChunk* firstPlayable = nullptr;
    for (auto& column : _chunksList)
        for (auto& chunk : column) {
            if (chunk->IsBorder) continue;
            if (!firstPlayable) firstPlayable = chunk.get();
            const auto origin = chunk->Transform().Position();
            // The zone test uses the chunk's own position, so an empty zone drops the whole chunk
            // and not single cells.
            if (EmptyZonesContains(origin)) continue;
            for (std::int32_t k = 0; k < n; ++k)
                for (std::int32_t m = 0; m < n; ++m) {
                    // Centre of cell (m, k), measured from the middle of the chunk. With n = 4 the
                    // x factors are -0.375, -0.125, 0.125 and 0.375, times the chunk scale.
                    const engine::Vector3 offset =
                        engine::Vector3((static_cast<float>(m) - nf / 2 + 0.5f) / nf, 0.0f,
                                        (static_cast<float>(k) - nf / 2 + 0.5f) / nf) *
                        _chunkScale;
                    const auto world = origin + offset;
                    if (!CheckPositionAvailable(world) || EntranceSlotsContains(world)) continue;
                    auto slot = std::make_shared<ObjectSlot>();
                    slot->Chunk = chunk.get();
                    slot->Position = offset;
                    slot->Order = n * (chunk->X + chunk->Z - 2) + k + m;
                    // Both noise values are sampled at the world position, so the pattern runs on
                    // across chunk borders. They are the sort keys GenerateObjects uses to choose
                    // slots.
                    _proceduralHelper->GetRiggedBillowValue(world, location.NoiseShiftA(), location.NoiseScaleA(),
                                                            slot->ValueA, location.NoiseShiftB(),
                                                            location.NoiseScaleB(), slot->ValueB);
                    _objectsSlots.push_back(slot);
                    if (!_defaultObjectSlot) _defaultObjectSlot = slot;
                    if (!chunk->IsFrontier && AvatarsZonesContains(world)) {
                        // The same pointer goes into both lists, which is what lets RemoveSlot
                        // find the slot in each by identity.
                        _charactersSlots.push_back(slot);
                        if (!_defaultCharacterSlot) _defaultCharacterSlot = slot;
                    }
                }
        }
    // The list never leaves this method empty. PrepareObjectsSlots divides by its size, and
    // GenerateObjects needs a default slot to fall back on.
    if (_objectsSlots.empty()) {
        // On a playable chunk: only those get the batches that resources and bushes go into.
        auto slot = std::make_shared<ObjectSlot>();
        slot->Chunk = firstPlayable ? firstPlayable : &ChunkAt(0, 0);
        _objectsSlots.push_back(slot);
        _defaultObjectSlot = slot;
    }
    // Characters always have a fallback too, even when no avatar zone holds a free cell.
    if (!_defaultCharacterSlot) _defaultCharacterSlot = _defaultObjectSlot;
}

// Doubles the grid resolution until there is a slot for each object, about four times as many
// slots per step. With 500 objects on 30 open chunks, n = 2 gives 120 slots, n = 4 gives 480 and n
// = 8 gives 1920, where it stops. At the iteration limit the last grid is kept, and the objects
// left over later share the default slot.
void LocationController::PrepareObjectsSlots() {
    GetObjectsCount();
    _objectsGridResolution = _viewDescription->ObjectsGridResolution();
    for (std::int32_t fill = 1;; ++fill) {
        FillObjectsSlotsList();
        if (!(static_cast<float>(_objectsCount) / static_cast<float>(_objectsSlots.size()) > 1.0f)) break;
        if (fill == CalculateObjectsSlotsIterations) {
            engine::Log::Warning("Location too small for this objects!");
            break;
        }
        _objectsGridResolution *= 2;
    }
}

// Higher values come first: a negative result puts a before b.
int LocationController::ObjectsSlotsSortZoneA(const ObjectSlot& a, const ObjectSlot& b) {
    return a.ValueA > b.ValueA ? -1 : a.ValueA < b.ValueA ? 1 : 0;
}

int LocationController::ObjectsSlotsSortZoneB(const ObjectSlot& a, const ObjectSlot& b) {
    return a.ValueB > b.ValueB ? -1 : a.ValueB < b.ValueB ? 1 : 0;
}

// Takes the slot from objects and characters alike, so neither can be given it again. Pass a
// pointer held outside the lists: a reference to a list element would show the next slot after the
// first erase, and the second call would remove the wrong one.
void LocationController::RemoveSlot(const ObjectSlotPtr& slot) {
    RemoveByIdentity(_objectsSlots, slot);
    RemoveByIdentity(_charactersSlots, slot);
}

// Kinds are served in table order, so an earlier kind gets the better slots. Bushes draw on the
// same slot list, so the order of the two passes matters as well.
void LocationController::GenerateResources() {
    for (const auto& [kind, look] : _looks->ResourceObjectViews) GenerateObjects(kind, look, false);
}

void LocationController::GenerateBushes() {
    for (const auto& [kind, look] : _looks->BushObjectViews) GenerateObjects(kind, look, true);
}

// Places the models of one kind: it makes a batch per playable chunk, ranks the free slots, gives
// the best ones out in turn, then merges each chunk's batch. Only one of the two model lists is
// filled, as chosen by `bushes`.
void LocationController::GenerateObjects(const std::string& kind, const ScatterLook& look, bool bushes) {
    std::vector<std::shared_ptr<IPlacementResource>> resources;
    std::vector<std::shared_ptr<IPlacementBush>> bushModels;
    if (bushes)
        bushModels = OfKind(_objects->BushObjects(), kind);
    else
        resources = OfKind(_objects->ResourceObjects(), kind);
    const std::size_t count = bushes ? bushModels.size() : resources.size();
    // A kind without models leaves early, so it makes no batches and uses no draws.
    if (count == 0) return;

    auto& world = GetGameObject().GetWorld();
    for (auto& column : _chunksList)
        for (auto& chunk : column) {
            if (chunk->IsBorder) continue;
            auto& object = ProceduralHelper::CreateEmptyObject(world, engine::ShadowCastingMode::Off, false, nullptr,
                                                               kind, bushes ? "Default" : "ShadowCasterDynamic");
            auto batch = std::make_shared<ResourcesChunk>();
            batch->Obj = object;
            batch->MeshRenderer = object.GetComponent<engine::MeshRenderer>();
            batch->MeshFilter = object.GetComponent<engine::MeshFilter>();
            // Set for every playable chunk, even one that ends up with no object, so the lookup by
            // kind below succeeds for any slot on a playable chunk.
            chunk->ResourcesChunks.Set(kind, std::move(batch));
        }

    // Stable, with a strict order: slots of equal value keep their grid order on every run.
    const auto sort = look.SetZoneA ? ObjectsSlotsSortZoneA : ObjectsSlotsSortZoneB;
    std::stable_sort(_objectsSlots.begin(), _objectsSlots.end(),
                     [sort](const ObjectSlotPtr& a, const ObjectSlotPtr& b) { return sort(*a, *b) < 0; });
    // The fallback for this kind is drawn before any slot is given out. It stays in the list, so
    // an object may already stand there when later ones fall back on it. If no slots are left, the
    // previous default is kept.
    if (!_objectsSlots.empty()) _defaultObjectSlot = _objectsSlots[IndexDraw(_objectsSlots.size())];

    for (std::size_t i = 0; i < count; ++i) {
        ObjectSlotPtr slot = _defaultObjectSlot;
        if (!_objectsSlots.empty()) {
            // The list was just sorted, so the front is the free slot with the highest value for
            // this kind.
            slot = _objectsSlots.front();
            RemoveSlot(slot);
        }
        const float h = AngleDraw();
        const float d = RangeDraw(look.Translate);
        const float heading = RangeDraw(look.Rotation);
        const float s = RangeDraw(look.Scale);
        const auto k = IndexDraw(look.Prefabs.size());
        const auto position = slot->Position + ScatteredOffset(h, d);
        const auto place = [&](engine::GameObject& object) {
            auto& transform = object.GetTransform();
            transform.SetPositionAndRotation(position, Yaw(heading));
            transform.SetLocalScale(engine::Vector3(s));
        };
        auto* batch = slot->Chunk->ResourcesChunks.Find(kind);
        // Slots lie on playable chunks, so this is reached only when there are none and
        // FillObjectsSlotsList fell back on chunk (0, 0).
        if (!batch)
            throw engine::InvalidOperationError("no playable chunk takes the objects of \"" + kind + "\"");
        auto& parent = (*batch)->Transform();
        const auto& path = look.Prefabs.at(k);
        if (bushes) {
            auto& object = world.Instantiate(path, &parent);
            auto& view = ViewOf<LocationBushController>(object, path);
            view.Init(bushModels[i], *slot->Chunk, "bush");
            place(object);
            if (auto* container = object.GetComponentInChildren<LocationBushContainer>(true))
                InitMinimapIcons(container->MiniMapIconLive, container->MiniMapIconLoot);
            _locationBushes.emplace_back(bushModels[i], view);
            continue;
        }
        const auto& model = resources[i];
        // Checked only after the slot and the draws are used, so a resource with nothing left gets
        // no object but leaves the placement of the others as it was.
        if (model->Amount() <= 0) continue;
        auto& object = world.Instantiate(path, &parent);
        const bool destroyed = _resouracesDamage.IsDestroyed(*model);
        // The amount drops to 0 before Init hands the model to the view, so this change cannot
        // reach the view. SetGathered below brings it to the gathered state instead.
        if (destroyed) model->SetAmount(0);
        auto& view = ViewOf<LocationResourceController>(object, path);
        view.Init(*slot->Chunk, model, this);
        place(object);
        InitMinimapIcons(view.MiniMapIconLive, view.MiniMapIconLoot);
        // Gathered at once: its collider and path obstacle go off with it.
        if (destroyed) view.SetGathered(true, true);
        _locationResources.emplace_back(model, view);
    }

    // Merging waits until all objects stand and the destroyed ones are hidden, because a hidden
    // body is to be left out of the batch.
    for (auto& column : _chunksList)
        for (auto& chunk : column)
            if (!chunk->IsBorder) chunk->CombineResourceChunk(kind);

    // Only bushes go on: their items are removed after the merge, so they are still in place while
    // it runs.
    if (!bushes) return;
    for (auto& column : _chunksList)
        for (auto& chunk : column) {
            const auto* batch = chunk->ResourcesChunks.Find(kind);
            if (!batch) continue;
            for (auto* child : (*batch)->Transform().Children()) {
                auto* container = child->GetGameObject().GetComponentInChildren<LocationBushContainer>(true);
                if (!container) continue;
                if (auto* items = container->Items.Get())
                    for (auto* item : items->GetTransform().Children()) world.Destroy(item->GetGameObject());
                break;
            }
        }
}

// Turns the free character slots into world positions in random order. It empties _charactersSlots
// and takes those slots from the objects as well, so resources and bushes should be placed first.
// FillObjectsSlotsList must have set the default slot.
void LocationController::GenerateCharactersSlots(float characterTranslate) {
    _charactersSlotsOut.clear();
    if (!_charactersSlots.empty()) _defaultCharacterSlot = _charactersSlots[IndexDraw(_charactersSlots.size())];
    // The size is read once, before the loop shrinks the list. With 13 characters wanted and 10
    // free slots, 13 positions come out and the last 3 scatter around the default slot; with 40
    // free slots all 40 come out. A negative count is raised to 0 first, as the cast would turn it
    // into a huge number.
    const auto n = std::max<std::size_t>(static_cast<std::size_t>(std::max(_charactersCount, 0)), _charactersSlots.size());
    for (std::size_t i = 0; i < n; ++i) {
        ObjectSlotPtr slot = _defaultCharacterSlot;
        if (!_charactersSlots.empty()) {
            slot = _charactersSlots[IndexDraw(_charactersSlots.size())];
            RemoveSlot(slot);
        }
        const float h = AngleDraw();
        const float r = FractionDraw();
        // A whole number of degrees from 0 to 359.
        const auto heading = static_cast<float>(IndexDraw(360));
        const auto position =
            slot->Chunk->Transform().Position() + slot->Position + ScatteredOffset(h, r * characterTranslate);
        _charactersSlotsOut.push_back({std::nullopt, position, {position.x, position.z}, {0.0f, heading, 0.0f}});
    }
}

void LocationController::CreateExitCollider() {
    const float s = _chunkScale;
    const std::int32_t border = _description->ChunkBorder();
    // The half chunk is shared by two sides, so each wall stands a quarter chunk outside the
    // playable area. Six chunks of scale 10 give a width of 65, from -32.5 to 32.5.
    const float w = s * static_cast<float>(_chunksCountX - 2 * border) + 0.5f * s;
    const float d = s * static_cast<float>(_chunksCountZ - 2 * border) + 0.5f * s;
    const float x0 = -w / 2, x1 = w / 2, z0 = -d / 2, z1 = d / 2;
    _exitColliderMesh = std::make_shared<engine::Mesh>();
    _exitColliderMesh->SetVertices({{x0, 5, z0}, {x1, 5, z0}, {x0, 5, z1}, {x1, 5, z1},
                                    {x0, 0, z0}, {x1, 0, z0}, {x0, 0, z1}, {x1, 0, z1}});
    // Two triangles for each of the four walls, with no floor or ceiling. All are wound so that
    // their faces look into the area; reversing the order of one would turn it outward.
    _exitColliderMesh->SetIndices({0, 4, 1, 4, 5, 1, 5, 7, 3, 5, 3, 1, 6, 2, 7, 2, 3, 7, 0, 2, 6, 0, 6, 4});
    _exitColliderMesh->SetNormals(std::vector<engine::Vector3>(8, engine::Vector3(0, 0, -1)));
    _exitColliderMesh->RecalculateBounds();
    auto& object = GetGameObject().GetWorld().CreateGameObject("exit_collider", &Container->LocationTransform());
    object.AddComponent<engine::MeshCollider>().SetSharedMesh(_exitColliderMesh);
    _exitColliderObject = object;
}

// Half the playable width, pulled in by EntranceDepthShift; GetSideEntranceSlots uses it as the
// distance of the side entrances from the centre.
float LocationController::LocationScaleX() const {
    return static_cast<float>(_chunksCountX - 2 * _description->ChunkBorder()) * _chunkScale * 0.5f -
           EntranceDepthShift;
}

float LocationController::LocationScaleZ() const {
    return static_cast<float>(_chunksCountZ - 2 * _description->ChunkBorder()) * _chunkScale * 0.5f -
           EntranceDepthShift;
}

// Returns one slot on each side of the area, placed by the current second. It uses a generator of
// its own, so calling it does not disturb the world's random stream, and calls within the same
// rounded second agree. A set _clock replaces the system time and makes the result repeatable.
std::vector<LocationSlot> LocationController::GetSideEntranceSlots() const {
    const double now = _clock ? _clock()
                              : std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Whole seconds in 64 bits, wrapped into the generator's 32-bit seed: no overflow in any year.
    constexpr double limit = 9.0e18;
    // The clamp comes before the cast because converting a double outside the 64-bit range is
    // undefined; 9.0e18 lies just under that limit.
    const auto seconds = static_cast<std::int64_t>(std::clamp(std::nearbyint(now), -limit, limit));
    // Only the low 32 bits are kept: 4294967301 becomes 5.
    const auto seed = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(seconds)));
    const float sx = LocationScaleX(), sz = LocationScaleZ();
    // The first corner is repeated at the end so that side + 1 is valid for the fourth side.
    const engine::Vector3 corners[] = {{-sx, 0, sz}, {sx, 0, sz}, {sx, 0, -sz}, {-sx, 0, -sz}, {-sx, 0, sz}};
    std::vector<LocationSlot> slots;
    for (int side = 0; side < 4; ++side) {
        // Seeded anew for each side, so all four share the same fraction t. With t = 0.25 and both
        // scales 20, the slots are (-10, 20), (20, 10), (10, -20) and (-20, -10) in x and z.
        engine::DoubleRandom random(seed);
        const auto t = static_cast<float>(random.NextDouble());
        const auto p = corners[side] + (corners[side + 1] - corners[side]) * t;
        // The negated position points back to the centre, so each slot faces inward: from (20, 10)
        // the heading is about 243.4 degrees.
        slots.push_back({std::nullopt, p, {p.x, p.z}, {0.0f, Heading(-p.x, -p.z), 0.0f}});
    }
    return slots;
}

}  // namespace game
