#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/math.h"
#include "game/core/entity.h"
#include "game/core/raw_node_extension.h"

namespace game {

// A character as the location's character entries set it up once created: the triggers it
// answers, its named points and its behaviour.
class ILocationCharacter : public virtual IEntity {
public:
    virtual void SetTriggerAssociations(const RawNodePtr& triggers) = 0;
    virtual void SetPointOfInterest(const std::string& id, const engine::Vector3& point) = 0;
    // Builds the behaviour of the "behaviours" entry; an absent id fails.
    virtual void SetBehaviour(const std::string& behaviourId) = 0;
    // Marks its position as final: the battle leaves it where it was made instead of moving it to a
    // character slot.
    virtual void InitPosition() = 0;
};

// The location's character collection as its character entries create characters through it.
class ILocationCharacters {
public:
    virtual ~ILocationCharacters() = default;
    // Creates, places and adds a character of the kind; rotation is a yaw in degrees.
    virtual std::shared_ptr<ILocationCharacter> CreateAvatar(const std::string& avatarId, const engine::Vector3& position,
                                                             IEntity* player, float rotation, const std::string& luid,
                                                             std::int32_t rewardSet) = 0;
};

// The location's parties as its character entries join characters to them.
class ILocationParties {
public:
    virtual ~ILocationParties() = default;
    virtual void AddToParty(const std::string& partyId, const std::shared_ptr<ILocationCharacter>& character) = 0;
};

}  // namespace game
