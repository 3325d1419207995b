#include "game/characters/character_services.h"

#include "engine/base/errors.h"
#include "game/ai/behaviour.h"
#include "game/characters/weapons/weapon_description.h"
#include "game/core/description.h"
#include "game/core/references.h"
#include "game/core/text.h"
#include "game/rules/reward.h"
#include "game/shell/game_manager.h"
#include "game/shell/profile/player.h"

namespace game {
namespace {

// The entry under the id of a raw section; KeyNotFoundError naming the section when absent.
RawNodePtr Entry(std::string_view section, const std::string& id) {
    const auto table = References::Instance().GetNode(section);
    if (!table || !table->Contains(id))
        throw engine::KeyNotFoundError("the table \"" + std::string(section) + "\" has no entry \"" + id + "\"");
    const auto entry = GetNode(table, id);
    if (!entry) throw engine::NullReferenceError("the entry \"" + id + "\" of \"" + std::string(section) + "\" is null");
    return entry;
}

// A required node: a missing key names the table, the entry and the key.
RawNodePtr Required(const RawNodePtr& node, std::string_view table, const std::string& id, std::string_view key) {
    if (!node->Contains(key))
        throw engine::KeyNotFoundError("the entry \"" + id + "\" of \"" + std::string(table) + "\" lacks \"" +
                                       std::string(key) + "\"");
    return GetNode(node, key);
}

std::vector<AvatarInventoryItemDescription> ReadItems(const RawNodePtr& node, std::string_view key) {
    std::vector<AvatarInventoryItemDescription> items;
    if (!node->Contains(key)) return items;
    const auto list = GetArray(node, key);
    if (!list) return items;
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(list->Size()); ++i) {
        const auto entry = GetArray(list, i);
        const auto range = entry && entry->Size() >= 2 ? GetIntList(entry, 1) : std::vector<std::int32_t>();
        if (range.size() < 2)
            throw engine::FormatError("an item entry of \"" + std::string(key) + "\" is not [id, [min, max]]");
        items.push_back({GetString(entry, 0, ""), range[0], range[1]});
    }
    return items;
}

class ContentAvatarKind final : public IAvatarKind {
public:
    ContentAvatarKind(std::string id, const RawNodePtr& node)
        : _id(std::move(id)),
          _behaviour(BuildBehaviourDescription(Required(node, "avatars", _id, "behaviour"))),
          _characterId(GetString(node, "character", "")),
          _inventoryId(GetString(node, "inventory", "")),
          _equipId(GetString(node, "equip", "")),
          _equipItems(ReadItems(node, "equip_items")),
          _inventoryItems(ReadItems(node, "inventory_items")),
          _dieReward(BuildTyped<IReward>(Required(node, "avatars", _id, "die_reward"))),
          _creationReward(BuildTyped<IReward>(Required(node, "avatars", _id, "creation_reward"))),
          _isClampY(GetBool(node, "is_clamp_y", true)) {
        const auto weapon = GetString(node, "default_weapon", "");
        if (!weapon.empty()) _defaultWeapon = References::Instance().Weapons().At(weapon);
        const auto stats = Required(node, "avatars", _id, "stats");
        for (const auto& [key, value] : *stats) _stats.emplace_back(key, ToFloat(value));
    }

    const std::string& Id() const override { return _id; }
    const std::shared_ptr<const IBehaviourDescription>& BehaviourDescription() const override { return _behaviour; }
    const std::string& CharacterId() const override { return _characterId; }
    const std::shared_ptr<const WeaponDescription>& DefaultWeapon() const override { return _defaultWeapon; }
    const std::vector<std::pair<std::string, float>>& Stats() const override { return _stats; }
    const std::string& InventoryId() const override { return _inventoryId; }
    const std::string& EquipId() const override { return _equipId; }
    const std::vector<AvatarInventoryItemDescription>& EquipItems() const override { return _equipItems; }
    const std::vector<AvatarInventoryItemDescription>& InventoryItems() const override { return _inventoryItems; }
    const IReward& DieReward() const override { return *_dieReward; }
    const IReward& CreationReward() const override { return *_creationReward; }
    bool IsClampY() const override { return _isClampY; }

private:
    std::string _id;
    std::shared_ptr<const IBehaviourDescription> _behaviour;
    std::string _characterId;
    std::shared_ptr<const WeaponDescription> _defaultWeapon;
    std::vector<std::pair<std::string, float>> _stats;
    std::string _inventoryId;
    std::string _equipId;
    std::vector<AvatarInventoryItemDescription> _equipItems;
    std::vector<AvatarInventoryItemDescription> _inventoryItems;
    std::shared_ptr<IReward> _dieReward;
    std::shared_ptr<IReward> _creationReward;
    bool _isClampY;
};

class ContentAvatarLook final : public IAvatarLook {
public:
    ContentAvatarLook(const std::string& id, const RawNodePtr& node)
        : _name(BuildTyped<IText>(Required(node, "avatars_view", id, "name"))),
          _prefabsLocation(GetStringList(node, "prefabs_location")) {}

    const IText& Name() const override { return *_name; }
    const std::vector<std::string>& PrefabsLocation() const override { return _prefabsLocation; }

private:
    std::shared_ptr<IText> _name;
    std::vector<std::string> _prefabsLocation;
};

std::shared_ptr<const IAvatarTables>& InstalledAvatars() {
    static std::shared_ptr<const IAvatarTables> avatars = std::make_shared<ContentAvatarTables>();
    return avatars;
}

std::shared_ptr<const IBodypartViews>& InstalledBodypartViews() {
    static std::shared_ptr<const IBodypartViews> views = std::make_shared<ContentBodypartViews>();
    return views;
}

std::function<IEntity*()>& PlayerSource() {
    static std::function<IEntity*()> source = [] {
        const auto* manager = GameManager::Instance();
        return manager ? static_cast<IEntity*>(manager->GetPlayer()) : nullptr;
    };
    return source;
}

}  // namespace

std::shared_ptr<const IAvatarKind> ContentAvatarTables::Avatar(const std::string& avatarId) const {
    return std::make_shared<ContentAvatarKind>(avatarId, Entry("avatars", avatarId));
}

std::shared_ptr<const IAvatarLook> ContentAvatarTables::AvatarView(const std::string& avatarId) const {
    return std::make_shared<ContentAvatarLook>(avatarId, Entry("avatars_view", avatarId));
}

std::int32_t ContentBodypartViews::CellBodypart(const std::string& inventoryId, const std::string& cellId) const {
    const auto cells = TryGetNode(Entry("inventories_view", inventoryId), "cells");
    if (!cells || !cells->Contains(cellId))
        throw engine::KeyNotFoundError("the entry \"" + inventoryId + "\" of \"inventories_view\" has no cell \"" +
                                       cellId + "\"");
    return GetInt(GetNode(cells, cellId), "bodypart", -1);
}

std::int32_t ContentBodypartViews::StackBodypart(const std::string& stackId) const {
    return GetInt(Entry("inventory_stack_view", stackId), "bodypart", 0);
}

const IBodypartViews& CharacterServices::BodypartViews() { return *InstalledBodypartViews(); }

void CharacterServices::SetBodypartViews(std::shared_ptr<const IBodypartViews> views) {
    InstalledBodypartViews() = views ? std::move(views) : std::make_shared<ContentBodypartViews>();
}

const IAvatarTables& CharacterServices::Avatars() { return *InstalledAvatars(); }

void CharacterServices::SetAvatars(std::shared_ptr<const IAvatarTables> avatars) {
    InstalledAvatars() = avatars ? std::move(avatars) : std::make_shared<ContentAvatarTables>();
}

IEntity* CharacterServices::CurrentPlayer() { return PlayerSource() ? PlayerSource()() : nullptr; }

void CharacterServices::SetCurrentPlayer(std::function<IEntity*()> source) { PlayerSource() = std::move(source); }

}  // namespace game
