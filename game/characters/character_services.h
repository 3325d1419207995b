#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/core/entity.h"
#include "game/core/raw_node_extension.h"

namespace game {

class AvatarInventoryItemDescription;
class IBehaviourDescription;
class IReward;
class IText;
class WeaponDescription;

// A kind of character ("avatars" entry) as the character model reads it.
class IAvatarKind {
public:
    virtual ~IAvatarKind() = default;
    virtual const std::string& Id() const = 0;
    virtual const std::shared_ptr<const IBehaviourDescription>& BehaviourDescription() const = 0;
    virtual const std::string& CharacterId() const = 0;
    // Null when the kind names none.
    virtual const std::shared_ptr<const WeaponDescription>& DefaultWeapon() const = 0;
    // Starting stat amounts in the kind's order.
    virtual const std::vector<std::pair<std::string, float>>& Stats() const = 0;
    virtual const std::string& InventoryId() const = 0;
    virtual const std::string& EquipId() const = 0;
    virtual const std::vector<AvatarInventoryItemDescription>& EquipItems() const = 0;
    virtual const std::vector<AvatarInventoryItemDescription>& InventoryItems() const = 0;
    virtual const IReward& DieReward() const = 0;
    virtual const IReward& CreationReward() const = 0;
    // Ground-bound: every position set forces y to 0.
    virtual bool IsClampY() const = 0;
};

// The look of a kind ("avatars_view" entry) as the characters collection reads it.
class IAvatarLook {
public:
    virtual ~IAvatarLook() = default;
    virtual const IText& Name() const = 0;
    virtual const std::vector<std::string>& PrefabsLocation() const = 0;
};

// Where kinds and their looks are found by id; an absent id fails with KeyNotFoundError.
class IAvatarTables {
public:
    virtual ~IAvatarTables() = default;
    virtual std::shared_ptr<const IAvatarKind> Avatar(const std::string& avatarId) const = 0;
    virtual std::shared_ptr<const IAvatarLook> AvatarView(const std::string& avatarId) const = 0;
};

// The typed "avatars" and "avatars_view" tables of the running description database.
class DatabaseAvatarTables final : public IAvatarTables {
public:
    std::shared_ptr<const IAvatarKind> Avatar(const std::string& avatarId) const override;
    std::shared_ptr<const IAvatarLook> AvatarView(const std::string& avatarId) const override;
};

// The body-part model ids that the character views show for equipment ("inventories_view" and
// "inventory_stack_view" entries); an absent entry fails with KeyNotFoundError.
class IBodypartViews {
public:
    virtual ~IBodypartViews() = default;
    // Shown while the cell of the layout is empty; -1 shows none.
    virtual std::int32_t CellBodypart(const std::string& inventoryId, const std::string& cellId) const = 0;
    // Shown while the item is worn.
    virtual std::int32_t StackBodypart(const std::string& stackId) const = 0;
};

// The typed "inventories_view" and "inventory_stack_view" tables of the running description database.
class DatabaseBodypartViews final : public IBodypartViews {
public:
    std::int32_t CellBodypart(const std::string& inventoryId, const std::string& cellId) const override;
    std::int32_t StackBodypart(const std::string& stackId) const override;
};

// What the characters reach of the running game, installed at start-up and by tests.
class CharacterServices {
public:
    // The kinds; the database's tables until another source is installed.
    static const IAvatarTables& Avatars();
    static void SetAvatars(std::shared_ptr<const IAvatarTables> avatars);

    // The equipment's body parts; the database's tables until another source is installed.
    static const IBodypartViews& BodypartViews();
    static void SetBodypartViews(std::shared_ptr<const IBodypartViews> views);

    // The current profile, which death rewards are paid to; the game manager's player until
    // another source is installed; null when there is none.
    static IEntity* CurrentPlayer();
    static void SetCurrentPlayer(std::function<IEntity*()> source);
};

}  // namespace game
