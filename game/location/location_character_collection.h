#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "game/characters/inventory/inventory_interfaces.h"
#include "game/core/ts_now.h"
#include "game/location/location_characters.h"

namespace game {

// A character as the location model and the location rules read it.
class ILocationCharacterModel : public virtual ILocationCharacter {
public:
    // The id of its kind.
    virtual const std::string& AvatarId() const = 0;
    virtual bool IsDead() const = 0;
    // The amount of its "health" stat, its maximum, and a set through the stat's own rule.
    virtual double Health() const = 0;
    virtual double MaximumHealth() const = 0;
    virtual void SetHealth(double amount) = 0;
    virtual engine::Vector3 Position() const = 0;
    // Turns it by Euler angles in degrees.
    virtual void SetRotation(const engine::Vector3& rotation) = 0;
    // The ids of the location parties it belongs to, in joining order.
    virtual const std::vector<std::string>& Parties() const = 0;
    // Records one more party (no duplicate check).
    virtual void SetParties(const std::string& partyId) = 0;
    // Its carried goods (not its equipment).
    virtual const std::shared_ptr<IInventories>& Inventories() const = 0;
};

// The characters of a location: the entity property "characters" of the location model.
class ILocationCharacterCollection : public virtual IModel, public virtual ILocationCharacters {
public:
    using Entry = std::pair<std::string, std::shared_ptr<ILocationCharacterModel>>;

    // Raised by every addition and every character's change; removals raise nothing.
    virtual engine::Event<>& CharactersChanged() = 0;
    // Key and character, in collection order.
    virtual std::vector<Entry> CharacterEntries() const = 0;
    // Detaches and forgets the character under the key; raises nothing.
    virtual void RemoveItem(const std::string& key) = 0;
    // A corpse of the kind at the point: created and added as any character, placed, health 0.
    virtual std::shared_ptr<ILocationCharacter> CreateDeadAvatar(const std::string& avatarId,
                                                                 const engine::Vector3& position, IEntity* player) = 0;
};

// Builds a location's character collection from (clock, the content's raw "characters", its init
// node). The character subsystem installs the real one.
using LocationCharactersFactory = std::function<std::shared_ptr<ILocationCharacterCollection>(
    std::shared_ptr<const ITsNow> clock, const RawNodePtr& descriptions, const RawNodePtr& initNode)>;

}  // namespace game
