/*
 * Lets bots choose, open and empty loot, and use or clear items. ChooseLootTypeTreeNode sets a
 * loot object or a chest as the owner's target, and the take nodes then move the better weapons,
 * better armour and medicine out of the source through the shared TakeFrom. Emptied loot objects
 * and chests are recorded on the owner, and the choosing and unlocking nodes read those records to
 * pass over what is done. A corpse is not recorded; its target is cleared instead. The unlock
 * nodes queue an action and succeed at once, without waiting for it to finish.
 */
#include "game/ai/nodes/loot_nodes.h"

#include <limits>
#include <memory>
#include <vector>

#include "game/ai/bot_math.h"
#include "game/ai/bot_world.h"
#include "game/ai/nodes/combat_nodes.h"
#include "game/characters/character_model.h"
#include "game/characters/inventory/inventory_interfaces.h"
#include "game/characters/items/equip_behaviours.h"
#include "game/characters/items/item_behaviour.h"
#include "game/characters/items/item_description.h"
#include "game/core/references.h"
#include "game/location/location_description.h"
#include "game/shell/profile/player.h"
#include "game/zone/i_vorx.h"

namespace game {
namespace {

// When the equipment refuses a better armour piece: take the worn one off to make room, or leave
// the new one where it lies.
enum class OnArmourRefused { ReplaceWorn, Leave };

// The body part an armour piece covers; empty when it names none.
std::string GetBodypart(const IInventoryStack& stack) {
    // The first matching tag in the container's order wins, and the same word is then used to
    // search the equipment for the worn piece.
    for (const auto& tag : stack.Tags())
        if (tag == "boots" || tag == "head" || tag == "chest" || tag == "legs") return tag;
    return "";
}

// Falls back to 0 at each step: no equip item under the id, an equip behaviour of another type, or
// no "armor" among its stats. TakeArmour wants strictly more than the old value, so a piece that
// ends up at 0 is never taken over an empty slot.
float ArmourValue(const std::string& itemId) {
    const auto item = References::Instance().Items().Get<EquipItemDescription>(itemId);
    const auto* stats = item ? dynamic_cast<const StatesEquipBehaviour*>(&item->EquipBehaviour()) : nullptr;
    const float* armour = stats ? stats->GetCleanStats().Find("armor") : nullptr;
    return armour ? *armour : 0.0f;
}

// Puts the new stack on in place of the worn one; the worn one goes back on when the new one
// does not fit after all, so nothing is lost. True when the new one is on.
bool Replace(IInventories& equip, IInventoryStack& stack, const InventoryStackPtr& worn) {
    // The worn stack has to come off first, because the new one needs its room.
    equip.RemoveStack(*worn);
    if (equip.Add(stack)) return true;
    equip.Add(*worn);
    return false;
}

void TakeWeapon(IInventories& source, const CharacterModel& owner, IInventories& equip, const InventoryStackPtr& stack) {
    const float worth = References::Instance().Weapons().At(stack->Id())->Worth();
    // A tie leaves the weapon where it lies: against a worn 40, another 40 stays and 41 is taken.
    // The floor of 0 means that even an unarmed bot passes over a weapon worth 0 or less.
    if (!(worth > WornWeaponWorth(owner, 0.0f))) return;
    const auto worn = equip.FindStacks("weapon", {});
    const bool taken = worn.empty() ? equip.Add(*stack) : Replace(equip, *stack, worn.front());
    // Removed from the source only once the equipment has accepted it, so a refused weapon remains
    // there.
    if (taken) source.RemoveStack(*stack);
}

void TakeArmour(IInventories& source, IInventories& equip, const InventoryStackPtr& stack, OnArmourRefused refused) {
    const auto part = GetBodypart(*stack);
    // A piece that names no body part is compared with 0 and has no worn counterpart, so it can be
    // added but never swapped in.
    const auto worn = part.empty() ? std::vector<InventoryStackPtr>{} : equip.FindStacks(part, {});
    const float oldValue = worn.empty() ? 0.0f : ArmourValue(worn.front()->Id());
    if (!(ArmourValue(stack->Id()) > oldValue)) return;
    // A plain add is tried first, even when something is worn. Take a chest piece of 12 over a
    // worn 8: if the add is refused, ReplaceWorn swaps the two, while Leave keeps the 12 in the
    // source.
    bool taken = equip.Add(*stack);
    if (!taken && refused == OnArmourRefused::ReplaceWorn && !worn.empty()) taken = Replace(equip, *stack, worn.front());
    if (taken) source.RemoveStack(*stack);
}

// One pass over the source, cell by cell; what cannot be taken stays where it is.
void TakeFrom(IInventories& source, CharacterModel& owner, OnArmourRefused refused) {
    auto& world = IBotWorld::Instance();
    auto& equip = world.MutableEquip(owner);
    auto& bag = world.MutableInventories(owner);
    const auto parts = source.InventoryParts();
    for (const auto& part : parts)
        for (const auto& cell : part->Cells()) {
            // Empty cells are skipped before their stack is read, as the tags are taken from it
            // without a null test.
            if (cell->IsEmpty()) continue;
            // A copy of the pointer, not a reference into the cell, since the stack may be removed
            // from the source while it is still in use below.
            const auto stack = cell->Stack();
            const auto& tags = stack->Tags();
            // The first matching tag decides, so a stack tagged both "weapon" and "armor" is
            // treated as a weapon alone. Worn gear is read again for each stack, so a later find
            // has to beat what this same pass has just put on.
            if (tags.contains("weapon"))
                TakeWeapon(source, owner, equip, stack);
            else if (tags.contains("armor"))
                TakeArmour(source, equip, stack, refused);
            else if (tags.contains("medic") && bag.Add(*stack))
                source.RemoveStack(*stack);
        }
}

// Empties the source under the owner's loot target, opens it and records it as looted.
EBehaviourTreeNodeResult TakeTarget(LocationModel& location, CharacterModel& owner, BotLootSource source,
                                    TargetLootType kind) {
    auto& world = IBotWorld::Instance();
    // Copied so that the key stays the same through the calls below, whatever they change on the
    // owner.
    const std::string key = owner.TargetLootObject;
    auto* inventories = world.LootInventories(location, source, key);
    // Nothing is opened or recorded when the source cannot be found.
    if (!inventories) return EBehaviourTreeNodeResult::FAIL;
    TakeFrom(*inventories, owner, OnArmourRefused::ReplaceWorn);
    world.UnlockLoot(location, source, key);
    // Recorded even if some items were left behind, so the bot does not choose this source again
    // for the remains.
    owner.AddLootedObjects(kind, key);
    return EBehaviourTreeNodeResult::SUCCESS;
}

bool InWhiteZone(const Player& player, engine::Vector3 point) {
    const auto& vorx = player.Vorx();
    // Without a vorx no point counts as inside, so the searches in ChooseLootTypeTreeNode find
    // nothing. Height is ignored: only x and z are checked.
    return vorx && vorx->WhiteVorxZone().CheckInZone(point.x, point.z, 0.0f);
}

void Queue(CharacterModel& owner, std::shared_ptr<IEntityAction> action) {
    action->Init();
    owner.Actions()->Add(std::move(action));
}

bool AnyChestUnlooted(LocationModel& location, const CharacterModel& owner) {
    // Goes by the location's chest points and the owner's record alone; neither distance nor zone
    // matters here.
    for (const auto& [key, point] : IBotWorld::Instance().DescriptionOf(location).ChestLootPoints())
        if (!ContainsId(owner.BuildingLootedObjects, key)) return true;
    return false;
}

}  // namespace

UseItemTreeNodeDescription::UseItemTreeNodeDescription(const RawNodePtr& node)
    : BehaviourTreeNodeDescription(node), _item(GetString(node, "item", "")) {}

EBehaviourTreeNodeResult UseItemTreeNode::Run(Player& player, LocationModel&, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    // Worn items are searched before the bag, so a matching worn stack is used first.
    for (auto* inventories : {&world.MutableEquip(owner), &world.MutableInventories(owner)})
        for (const auto& part : inventories->InventoryParts())
            for (const auto& cell : part->Cells()) {
                const auto stack = cell->Stack();
                // An empty cell may give a null stack, which has to be ruled out before the id is
                // read.
                if (!stack || stack->Id() != Description().Item() || stack->GetAmount() <= 0) continue;
                // The behaviour gets the very inventories the stack was found in. Returning right
                // after it limits a run to one use and ends the walk before cells the use may have
                // changed are visited.
                stack->UseBehaviour().Use(&player, &owner, inventories);
                return EBehaviourTreeNodeResult::SUCCESS;
            }
    return EBehaviourTreeNodeResult::FAIL;
}

EBehaviourTreeNodeResult CleanOutInventoryTargetTreeNode::Run(Player& player, LocationModel&, CharacterModel&) {
    auto& world = IBotWorld::Instance();
    // Acts on the player's character, not on the bot running the node; with no such character
    // there is nothing to clear and the node still succeeds.
    if (auto* hero = world.PlayerCharacter(player)) {
        world.MutableInventories(*hero).ClearCells();
        world.MutableEquip(*hero).ClearCells();
    }
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult TakeLootTreeNode::Run(Player&, LocationModel& location, CharacterModel& owner) {
    // The source and the kind must match: LootObject goes with Loot and Container with
    // BuildingLoot, the same kinds ChooseLootTypeTreeNode sets as targets.
    return TakeTarget(location, owner, BotLootSource::LootObject, TargetLootType::Loot);
}

EBehaviourTreeNodeResult TakeChestLootTreeNode::Run(Player&, LocationModel& location, CharacterModel& owner) {
    return TakeTarget(location, owner, BotLootSource::Container, TargetLootType::BuildingLoot);
}

EBehaviourTreeNodeResult TakeCorpseLootTreeNode::Run(Player&, LocationModel& location, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    auto* corpse = world.FindCharacter(location, owner.TargetLootCorpse);
    if (!corpse) return EBehaviourTreeNodeResult::FAIL;
    // Only the corpse's carried inventories are searched, not its equipment. With Leave, armour
    // the equipment refuses stays on the corpse instead of pushing out the worn piece.
    TakeFrom(world.MutableInventories(*corpse), owner, OnArmourRefused::Leave);
    world.ClearLootTarget(owner);
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult ClearLootTargetTreeNode::Run(Player&, LocationModel&, CharacterModel& owner) {
    IBotWorld::Instance().ClearLootTarget(owner);
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult ChooseLootTypeTreeNode::Run(Player& player, LocationModel& location, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    const auto from = world.Position(owner);
    float lootDistance = std::numeric_limits<float>::max();
    std::string lootKey;
    std::size_t lootCount = 0;
    world.ForEachLootObject(location, [&](const BotWorldObject& loot) {
        // Counts every object, looted or outside the zone too, because the count is compared with
        // the size of the looted list below.
        ++lootCount;
        const float d = glm::distance(from, loot.position);
        // Strictly nearer, so of two equally distant objects the first visited is kept.
        if (lootDistance > d && !ContainsId(owner.LootedObjects, loot.index) && InWhiteZone(player, loot.position)) {
            lootKey = loot.index;
            lootDistance = d;
        }
    });
    float chestDistance = std::numeric_limits<float>::max();
    std::string chestKey;
    const auto& points = world.DescriptionOf(location).ChestLootPoints();
    for (const auto& [key, point] : points) {
        // Chest points are flat pairs that become x and z. The height is set to 0, so the bot's
        // own height adds to its distance from a chest.
        const engine::Vector3 ground{point[0], 0.0f, point[1]};
        const float d = glm::distance(from, ground);
        if (chestDistance > d && !ContainsId(owner.BuildingLootedObjects, key) && InWhiteZone(player, ground)) {
            chestKey = key;
            chestDistance = d;
        }
    }
    // By the counts, not by what the searches found: a kind left only outside the zone still
    // counts as there.
    const bool lootLeft = owner.LootedObjects.size() < lootCount;
    const bool chestsLeft = owner.BuildingLootedObjects.size() < points.Size();
    // A tie goes to loot: at 9 and 9 the loot object is chosen, at 12 and 9 the chest. A kind
    // whose search found nothing keeps the maximum distance and so loses to one that was found.
    // With neither kind left the old target stays.
    if (lootLeft && (!chestsLeft || !(lootDistance > chestDistance)))
        world.SetTargetLootObject(owner, TargetLootType::Loot, lootKey);
    else if (chestsLeft)
        world.SetTargetLootObject(owner, TargetLootType::BuildingLoot, chestKey);
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult UnlockLootTreeNode::Run(Player&, LocationModel& location, CharacterModel& owner) {
    auto& world = IBotWorld::Instance();
    const auto from = world.Position(owner);
    const BotWorldObject* nearest = nullptr;
    // Copied during the walk and compared afterwards: nearest points into this vector, which must
    // not grow once that pointer is taken.
    std::vector<BotWorldObject> unlooted;
    world.ForEachLootObject(location, [&](const BotWorldObject& loot) {
        if (!ContainsId(owner.LootedObjects, loot.index)) unlooted.push_back(loot);
    });
    // Picks by distance alone, without the zone test or the owner's stored target that the other
    // loot nodes go by.
    for (const auto& loot : unlooted)
        if (!nearest || glm::distance(from, loot.position) < glm::distance(from, nearest->position)) nearest = &loot;
    auto action = nearest ? world.MakeUnlockLootAction(owner, location, BotLootSource::LootObject, nearest->index)
                          : nullptr;
    if (!action) return EBehaviourTreeNodeResult::FAIL;
    Queue(owner, std::move(action));
    return EBehaviourTreeNodeResult::SUCCESS;
}

EBehaviourTreeNodeResult UnlockBuildingLootTreeNode::Run(Player&, LocationModel& location, CharacterModel& owner) {
    // This asks whether there is any unlooted chest at all; the one to open is the owner's stored
    // target.
    if (!AnyChestUnlooted(location, owner)) return EBehaviourTreeNodeResult::FAIL;
    auto action = IBotWorld::Instance().MakeUnlockLootAction(owner, location, BotLootSource::Container,
                                                             owner.TargetLootObject);
    if (!action) return EBehaviourTreeNodeResult::FAIL;
    Queue(owner, std::move(action));
    return EBehaviourTreeNodeResult::SUCCESS;
}

}  // namespace game
