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

class IBehaviourDescription;
class IReward;
class IText;
class WeaponDescription;

// One starting stack of a kind: an amount drawn in [MinAmount, MaxAmount].
struct AvatarInventoryItemDescription {
    std::string ItemId;
    std::int32_t MinAmount = 0;
    std::int32_t MaxAmount = 0;
};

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

// Reads the raw "avatars" and "avatars_view" sections of the running description database and
// builds the record on every lookup; the typed tables of the database take its place once they
// are built.
class ContentAvatarTables final : public IAvatarTables {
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

// Reads the raw view sections of the running description database; the typed view tables take
// its place once they are built.
class ContentBodypartViews final : public IBodypartViews {
public:
    std::int32_t CellBodypart(const std::string& inventoryId, const std::string& cellId) const override;
    std::int32_t StackBodypart(const std::string& stackId) const override;
};

// What the characters reach of the running game, installed at start-up and by tests.
class CharacterServices {
public:
    // The kinds; the content stand-in until another is installed.
    static const IAvatarTables& Avatars();
    static void SetAvatars(std::shared_ptr<const IAvatarTables> avatars);

    // The equipment's body parts; the content stand-in until another is installed.
    static const IBodypartViews& BodypartViews();
    static void SetBodypartViews(std::shared_ptr<const IBodypartViews> views);

    // The current profile, which death rewards are paid to; the game manager's player until
    // another source is installed; null when there is none.
    static IEntity* CurrentPlayer();
    static void SetCurrentPlayer(std::function<IEntity*()> source);
};

}  // namespace game
