/*
 * Presents a live location to placement through small interfaces. A query builds a new vector from
 * the collection's items at that moment, while the items stay shared with the location, so what
 * placement writes to them lands in the model. Characters need a wrapper; loot, resources and
 * bushes are handed over as they are. ObjectPlacementLooks is separate from the adapter and works
 * from the reference tables.
 */
#include "game/location/location_placement.h"

#include "engine/base/errors.h"
#include "game/core/references.h"
#include "game/rules/resources/static_resource.h"

namespace game {
namespace {

// A character as placement sees it: known by its kind.
class PlacementCharacter final : public IPlacementCharacter {
public:
    // Binds to the character's own "health" stat, so SetHealth changes the real character and not
    // a copy.
    explicit PlacementCharacter(std::shared_ptr<CharacterModel> character)
        : _character(std::move(character)), _health(_character->Stats()->Get<LimitedResource>("health")) {}
    const std::string& Id() const override { return _character->AvatarId(); }
    double Health() const override { return _health.Amount(); }
    double MaximumHealth() const override { return _health.Maximum(); }
    void SetHealth(double amount) override { _health.SetAmount(amount); }

private:
    // Must stay declared before _health: members initialise in declaration order, and _health is
    // looked up through this pointer.
    std::shared_ptr<CharacterModel> _character;
    LimitedResource& _health;
};

// Relies on the implicit shared_ptr conversion, so it compiles only when the item type derives
// from To. Order is kept and ownership shared.
template <class To, class Collection>
std::vector<std::shared_ptr<To>> Upcast(const Collection& collection) {
    std::vector<std::shared_ptr<To>> items;
    for (const auto& item : collection) items.push_back(item);
    return items;
}

// Serves resource and bush views alike, as both have these five getters. The list is positional
// and three entries are Vector2, so a swapped pair would still compile.
ScatterLook ScatterOf(const auto& view) {
    return {view.Prefabs(), view.Scale(), view.Rotation(), view.Translate(), view.SetZoneA()};
}

}  // namespace

LocationPlacementModel::LocationPlacementModel(std::shared_ptr<const LocationModel> location)
    : _location(std::move(location)) {
    // Checked once here; the queries then use _location without testing it.
    if (!_location) throw engine::ArgumentNullError("placement needs a location model");
}

std::vector<std::shared_ptr<IPlacementCharacter>> LocationPlacementModel::Characters() const {
    std::vector<std::shared_ptr<IPlacementCharacter>> characters;
    for (const auto& character : *_location->Characters())
        characters.push_back(std::make_shared<PlacementCharacter>(character));
    return characters;
}

std::vector<std::shared_ptr<IPlacementLoot>> LocationPlacementModel::LootObjects() const {
    return Upcast<IPlacementLoot>(*_location->LootObjects());
}

std::vector<std::shared_ptr<IPlacementResource>> LocationPlacementModel::ResourceObjects() const {
    return Upcast<IPlacementResource>(*_location->ResourceObjects());
}

std::vector<std::shared_ptr<IPlacementBush>> LocationPlacementModel::BushObjects() const {
    return Upcast<IPlacementBush>(*_location->BushObjects());
}

PlacementLooks ObjectPlacementLooks(const References& references) {
    PlacementLooks looks;
    // Loot has a turn range and a single shift value, with no scale or zone flag, so it cannot go
    // through ScatterOf.
    for (const auto& [id, view] : references.LootObjectViews())
        looks.LootObjectViews.Set(id, {view->Prefabs(), view->RotationRandom(), view->TranslateRandom()});
    for (const auto& [id, view] : references.ResourceObjectViews()) looks.ResourceObjectViews.Set(id, ScatterOf(*view));
    for (const auto& [id, view] : references.BushObjectViews()) looks.BushObjectViews.Set(id, ScatterOf(*view));
    return looks;
}

}  // namespace game
