/*
 * Connects the characters to the description database and the current player through sources that
 * can be replaced. Each source sits in a function-local static that starts with a default and is
 * swapped by its setter. The default tables look entries up in References and wrap avatar entries
 * in small adapters, which check required parts once so that their accessors can dereference them
 * freely. The state is shared by the whole process, so a replaced source stays in use until it is
 * set again.
 */
#include "game/characters/character_services.h"

#include "engine/base/errors.h"
#include "game/ai/behaviour.h"
#include "game/characters/avatars/avatar_description.h"
#include "game/characters/avatars/avatar_view_description.h"
#include "game/characters/views/inventory_views.h"
#include "game/characters/weapons/weapon_description.h"
#include "game/core/references.h"
#include "game/core/text.h"
#include "game/rules/reward.h"
#include "game/shell/game_manager.h"
#include "game/shell/profile/player.h"

namespace game {
namespace {

// A kind of the typed "avatars" table, with its default weapon looked up once.
class DatabaseAvatarKind final : public IAvatarKind {
public:
    // Fails at construction when either reward is missing, so a kind that exists can always hand
    // out both by reference.
    explicit DatabaseAvatarKind(std::shared_ptr<const AvatarDescription> description)
        : _description(std::move(description)) {
        // An empty weapon id leaves the pointer null, which the interface defines as a kind
        // without a weapon.
        if (!_description->DefaultWeapon().empty())
            _defaultWeapon = References::Instance().Weapons().At(_description->DefaultWeapon());
        // Copied into a vector of pairs because the interface returns a reference to that type,
        // which must have an owner. The order of the description is kept.
        for (const auto& [key, value] : _description->Stats()) _stats.emplace_back(key, value);
        if (!_description->DieReward() || !_description->CreationReward())
            throw engine::NullReferenceError("the entry \"" + _description->Id() + "\" of \"avatars\" lacks a reward");
    }

    const std::string& Id() const override { return _description->Id(); }
    const std::shared_ptr<const IBehaviourDescription>& BehaviourDescription() const override {
        return _description->BehaviourDescription();
    }
    const std::string& CharacterId() const override { return _description->CharacterId(); }
    const std::shared_ptr<const WeaponDescription>& DefaultWeapon() const override { return _defaultWeapon; }
    const std::vector<std::pair<std::string, float>>& Stats() const override { return _stats; }
    const std::string& InventoryId() const override { return _description->InventoryId(); }
    const std::string& EquipId() const override { return _description->EquipId(); }
    const std::vector<AvatarInventoryItemDescription>& EquipItems() const override { return _description->EquipItems(); }
    const std::vector<AvatarInventoryItemDescription>& InventoryItems() const override {
        return _description->InventoryItems();
    }
    // The constructor has ruled out a null reward, so neither dereference needs a check.
    const IReward& DieReward() const override { return *_description->DieReward(); }
    const IReward& CreationReward() const override { return *_description->CreationReward(); }
    bool IsClampY() const override { return _description->IsClampY(); }

private:
    // Keeps the entry alive for as long as the adapter, since most accessors return references
    // into it.
    std::shared_ptr<const AvatarDescription> _description;
    std::shared_ptr<const WeaponDescription> _defaultWeapon;
    std::vector<std::pair<std::string, float>> _stats;
};

// Wraps a view entry and rejects one without a name up front, because Name returns a reference and
// has no way to report an absent text.
class DatabaseAvatarLook final : public IAvatarLook {
public:
    explicit DatabaseAvatarLook(std::shared_ptr<const AvatarViewDescription> view) : _view(std::move(view)) {
        if (!_view->Name())
            throw engine::NullReferenceError("the entry \"" + _view->Id() + "\" of \"avatars_view\" lacks \"name\"");
    }

    const IText& Name() const override { return *_view->Name(); }
    const std::vector<std::string>& PrefabsLocation() const override { return _view->PrefabsLocation(); }

private:
    std::shared_ptr<const AvatarViewDescription> _view;
};

// Built on first use, so it does not depend on the initialization order of statics in other source
// files. Creating the default reads no table; the lookups happen per call.
std::shared_ptr<const IAvatarTables>& InstalledAvatars() {
    static std::shared_ptr<const IAvatarTables> avatars = std::make_shared<DatabaseAvatarTables>();
    return avatars;
}

std::shared_ptr<const IBodypartViews>& InstalledBodypartViews() {
    static std::shared_ptr<const IBodypartViews> views = std::make_shared<DatabaseBodypartViews>();
    return views;
}

// The default asks the game manager on each call and stores no pointer, so a change of player is
// picked up at once. Without a manager it gives null.
std::function<IEntity*()>& PlayerSource() {
    static std::function<IEntity*()> source = [] {
        const auto* manager = GameManager::Instance();
        return manager ? static_cast<IEntity*>(manager->GetPlayer()) : nullptr;
    };
    return source;
}

}  // namespace

// Builds a new adapter per call, so two lookups of one id give different objects. Compare kinds by
// Id, not by pointer.
std::shared_ptr<const IAvatarKind> DatabaseAvatarTables::Avatar(const std::string& avatarId) const {
    return std::make_shared<DatabaseAvatarKind>(References::Instance().Avatars().At(avatarId));
}

std::shared_ptr<const IAvatarLook> DatabaseAvatarTables::AvatarView(const std::string& avatarId) const {
    return std::make_shared<DatabaseAvatarLook>(References::Instance().AvatarsView().At(avatarId));
}

std::int32_t DatabaseBodypartViews::CellBodypart(const std::string& inventoryId, const std::string& cellId) const {
    // Two separate lookups can fail here: the layout through At, then the cell through the null
    // check, whose error names both ids.
    const auto* cell = References::Instance().InventoryViews().At(inventoryId).Cells().Find(cellId);
    if (!cell)
        throw engine::KeyNotFoundError("the entry \"" + inventoryId + "\" of \"inventories_view\" has no cell \"" +
                                       cellId + "\"");
    return cell->Bodypart();
}

std::int32_t DatabaseBodypartViews::StackBodypart(const std::string& stackId) const {
    return References::Instance().InventoryStackViews().At(stackId)->Bodypart();
}

// The reference is good only while the source stays installed; a later SetBodypartViews may
// destroy the object behind it.
const IBodypartViews& CharacterServices::BodypartViews() { return *InstalledBodypartViews(); }

void CharacterServices::SetBodypartViews(std::shared_ptr<const IBodypartViews> views) {
    // Null does not clear the source but brings the database tables back, so BodypartViews always
    // has an object to dereference.
    InstalledBodypartViews() = views ? std::move(views) : std::make_shared<DatabaseBodypartViews>();
}

// As with BodypartViews, do not keep the reference across a call of SetAvatars.
const IAvatarTables& CharacterServices::Avatars() { return *InstalledAvatars(); }

void CharacterServices::SetAvatars(std::shared_ptr<const IAvatarTables> avatars) {
    // Null restores the database tables, which lets a temporary source be undone without saving
    // the earlier one.
    InstalledAvatars() = avatars ? std::move(avatars) : std::make_shared<DatabaseAvatarTables>();
}

// The first call fetches the stored function and tests it, the second pair of parentheses runs it.
// Calling an empty std::function would throw, so that case gives null.
IEntity* CharacterServices::CurrentPlayer() { return PlayerSource() ? PlayerSource()() : nullptr; }

// Unlike the two table setters, an empty source does not restore the default: CurrentPlayer then
// returns null until another source is set.
void CharacterServices::SetCurrentPlayer(std::function<IEntity*()> source) { PlayerSource() = std::move(source); }

}  // namespace game
