/*
 * Produces the localised tooltip lines of an item stack. Each formatter that shows numbers works
 * them out, turns them into text and lets Line put them into the translated term. The weapon line
 * needs only the weapon record, while armour and speed compare the character's current "stats"
 * with those that the item's equip behaviour reports for wearing it. StatsWorn throws for an item
 * that does not fit, so the tooltip types chosen for an item have to match its behaviour.
 */
#include "game/characters/views/tooltip_formatters.h"

#include <charconv>

#include "engine/base/errors.h"
#include "engine/localization/localization.h"
#include "game/characters/items/equip_behaviours.h"
#include "game/core/references.h"
#include "game/rules/inventory_rules.h"
#include "game/rules/resources/resource_collection.h"

namespace game {
namespace {

// Gives the shortest text that reads back as the same float: 0.1f becomes "0.1", where
// std::to_string gives "0.100000". The buffer is large enough for any float in this form. to_chars
// writes no terminator, hence the explicit end.
std::string ShortestText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The states behaviour of the stack's item and the player's stats with the item on.
engine::OrderedMap<float> StatsWorn(const ITooltipManager& manager, const IInventoryStack& stack) {
    const auto& item = *manager.GetReferences().Items().At(stack.Id());
    const auto* equip = dynamic_cast<const EquipItemDescription*>(&item);
    if (!equip) throw engine::InvalidCastError("the item \"" + stack.Id() + "\" is not worn");
    // The behaviour must itself be the states one; an item whose behaviour is a "composite" is
    // refused, as the cast does not look inside it.
    const auto* states = dynamic_cast<const StatesEquipBehaviour*>(&equip->EquipBehaviour());
    if (!states) throw engine::InvalidCastError("the item \"" + stack.Id() + "\" changes no stats when worn");
    return states->GetStats(&manager.PlayerCharacter());
}

double CurrentStat(const ITooltipManager& manager, std::string_view id) {
    return GetResourceCollection(&manager.PlayerCharacter(), "stats")[id].Amount();
}

}  // namespace

TextFormatterInventoryStackViewBase::TextFormatterInventoryStackViewBase(const ITooltipManager* manager,
                                                                         InventoryStackPtr stack,
                                                                         std::shared_ptr<const InventoryStackView> view)
    : _manager(manager), _stack(std::move(stack)), _view(std::move(view)) {
    // The formatters dereference the manager and the stack unchecked, so null is refused here. The
    // view is not tested, so View() can return null.
    if (!_manager) throw engine::ArgumentNullError("manager");
    if (!_stack) throw engine::ArgumentNullError("stack");
}

std::string TextFormatterInventoryStackViewBase::Line(std::string_view term,
                                                      const std::vector<std::string>& values) const {
    const auto text = _manager->GetLocalization().Translate(term);
    std::string line;
    line.reserve(text.size());
    // One pass from left to right: "{0} dmg, {1}/s" with "12" and "1.5" becomes "12 dmg, 1.5/s".
    // Inserted values are not scanned again, and a mark without a value, such as "{2}" here, is
    // copied as it stands.
    for (std::size_t at = 0; at < text.size();) {
        bool replaced = false;
        for (std::size_t n = 0; n < values.size() && !replaced; ++n) {
            const auto mark = "{" + std::to_string(n) + "}";
            // The closing brace is part of the mark, so "{1}" does not match the start of "{10}".
            if (text.compare(at, mark.size(), mark) == 0) {
                line += values[n];
                at += mark.size();
                replaced = true;
            }
        }
        if (!replaced) line += text[at++];
    }
    return line;
}

std::string WeaponTextFormatterInventoryStackView::FormatText() const {
    const auto& weapon = *Manager().GetReferences().Weapons().At(Stack()->Id());
    const float speed = weapon.SpeedModifier();
    // The modifier shortens both phases of an attack: 0.6 and 0.4 seconds at speed 2 take 0.3 +
    // 0.2 = 0.5 seconds, which is 2 attacks per second.
    const float perSecond = 1.0f / (weapon.AttackDamageTime() / speed + weapon.AttackEndingTime() / speed);
    return Line("inventory_stack_view_tooltip_param_weapon",
                {std::to_string(weapon.Damage()), ShortestText(perSecond)});
}

std::string ArmorTextFormatterInventoryStackView::FormatText() const {
    const auto worn = StatsWorn(Manager(), *Stack());
    // At requires "armor" among the worn stats, whereas the speed line below copes with missing
    // ones.
    const double gained = static_cast<double>(worn.At("armor")) - CurrentStat(Manager(), "armor");
    return Line("inventory_stack_view_tooltip_param_armor", {std::to_string(TruncateToInt(gained))});
}

std::string SpeedTextFormatterInventoryStackView::FormatText() const {
    const auto worn = StatsWorn(Manager(), *Stack());
    const double speed = CurrentStat(Manager(), "move_speed");
    const double modifier = CurrentStat(Manager(), "move_speed_modifier");
    const auto* wornSpeed = worn.Find("move_speed");
    const auto* wornModifier = worn.Find("move_speed_modifier");
    // A stat that the item does not report keeps its current value, so an item may change just one
    // of the two factors.
    const double speedWorn = wornSpeed ? static_cast<double>(*wornSpeed) : speed;
    const double modifierWorn = wornModifier ? static_cast<double>(*wornModifier) : modifier;
    // The products are compared because the two stats multiply, as in MoveAction::GetSpeed. With
    // speed 4, raising the modifier from 1 to 1.25 gives 50 - 40 = 10; an item that slows the
    // character gives a negative number.
    const double gained = speedWorn * modifierWorn * 10 - speed * modifier * 10;
    return Line("inventory_stack_view_tooltip_param_speed", {std::to_string(TruncateToInt(gained))});
}

}  // namespace game
