/*
 * Creates new item stacks when an item is used, either of one fixed item or of one drawn by
 * weight. Both behaviours read their settings once, in the constructor, and on Use end in
 * PlaceNewStack, which builds the stack and looks for room. The draw keeps no random state of its
 * own: a counter among the player's resources is the seed, so the same counter value and the same
 * entry list give the same item.
 */
#include "game/characters/items/new_item_behaviours.h"

#include <cstdint>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "game/characters/inventory/inventory_content.h"
#include "game/core/keyed_read.h"
#include "game/rules/inventory_rules.h"
#include "game/rules/randoms/random_model.h"
#include "game/rules/resources/resource_collection.h"
#include "game/rules/resources/static_resource.h"

namespace game {
namespace {

std::string ItemOf(const RawNodePtr& node) {
    return ReadKey("item", [&] { return GetString(node, "item", ""); });
}

// A missing "data" becomes an empty node instead of null, because PlaceNewStack calls DeepCopy on
// it without a check.
RawNodePtr DataOf(const RawNodePtr& node) {
    const auto data = ReadKey("data", [&] { return TryGetNode(node, "data"); });
    return data ? data : RawNode::Make();
}

void PlaceNewStack(const std::string& item, const RawNodePtr& data, IEntity* character, IInventories* inventories) {
    // A stack writes its state into the node it is built with; the content's node must not change.
    const auto stack = BuildInventoryStack(item, data->DeepCopy());
    if (inventories && inventories->Add(*stack)) return;
    const auto carried = InventoriesOf(character, "inventories");
    // The carried inventories are skipped when they are the very object that has just refused the
    // stack. When no inventories were passed in, this is the first attempt.
    if (carried.get() != inventories && carried->Add(*stack)) return;
    engine::Log::Warning("new_item: no room for " + std::to_string(stack->GetAmount()) + " of \"" + item +
                         "\"; the goods are lost");
}

}  // namespace

NewItemInventoryItemBehaviour::NewItemInventoryItemBehaviour(const RawNodePtr& node, IInventoryStack* stack)
    : InventoryItemBehaviour(stack), _item(ItemOf(node)), _data(DataOf(node)) {}

void NewItemInventoryItemBehaviour::Use(IEntity*, IEntity* character, IInventories* inventories) {
    PlaceNewStack(_item, _data, character, inventories);
}

RandomInventoryItemDescription::RandomInventoryItemDescription(const RawNodePtr& node)
    : _itemId(ItemOf(node)),
      _data(DataOf(node)),
      _weight(ReadKey("weight", [&] { return GetFloat(node, "weight", 0); })) {}

RandomItemInventoryItemBehaviour::RandomItemInventoryItemBehaviour(const RawNodePtr& node, IInventoryStack* stack)
    : InventoryItemBehaviour(stack), _random(ReadKey("random", [&] { return GetString(node, "random", ""); })) {
    ReadKey("items", [&] {
        for (const auto& entry : GetNodeList(node, "items")) _itemDescriptions.emplace_back(entry);
    });
}

// Takes the first entry whose running share of the total weight reaches r. Weights 1, 3 and 4 give
// the bounds 0.125 and 0.5: r = 0.3 fails the first, meets the second and takes the middle entry,
// while r = 0.7 meets neither and takes the last. Reordering the entries changes what a given r
// yields.
const RandomInventoryItemDescription* RandomItemInventoryItemBehaviour::Pick(double r) const {
    if (_itemDescriptions.empty()) return nullptr;
    float sum = 0;
    for (const auto& entry : _itemDescriptions) sum += entry.Weight();
    float total = 0;
    // The last entry is not tested but serves as the fallback, so rounding in the float sums
    // cannot leave a draw without a result.
    for (std::size_t i = 0; i + 1 < _itemDescriptions.size(); ++i) {
        total += _itemDescriptions[i].Weight();
        // With all weights 0 the quotient is NaN and never holds: the walk ends on the last entry.
        if (r <= static_cast<double>(total / sum)) return &_itemDescriptions[i];
    }
    return &_itemDescriptions.back();
}

void RandomItemInventoryItemBehaviour::Use(IEntity* player, IEntity* character, IInventories* inventories) {
    auto& counter = GetResourceCollection(player, "resources").Get<StaticResource>(_random);
    // The range test that follows is written in negated form so that NaN, which fails both
    // comparisons, is refused too.
    const double amount = counter.Amount();
    // A counter beyond the 64-bit range has no seed; refusing it beats an undefined conversion.
    if (!(amount > -9223372036854775808.0 && amount < 9223372036854775808.0))
        throw engine::OverflowError("the counter \"" + _random + "\" is outside the 64-bit range");
    // The cast drops the fraction, so a counter of 7.9 draws the same entry as 7.
    const auto seed = static_cast<std::int64_t>(amount);
    const auto* entry = Pick(SinFraction(static_cast<double>(seed)));
    // Raised before the stack is placed and even when the list is empty, so a draw is used up
    // whether or not its goods find room.
    counter.SetAmount(counter.Amount() + 1);
    if (entry) PlaceNewStack(entry->ItemId(), entry->Data(), character, inventories);
}

}  // namespace game
