#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/characters/inventory/inventory_interfaces.h"
#include "game/characters/views/inventory_views.h"
#include "game/core/factory_builder.h"

namespace engine {
class Localization;
}

namespace game {

class References;

// What the tooltip lines read of the running game: the description database, the player's battle
// character (whose stats an item is compared with) and the localisation. The game manager gives
// them to the inventory screen.
class ITooltipManager {
public:
    virtual ~ITooltipManager() = default;
    virtual const References& GetReferences() const = 0;
    virtual const IEntity& PlayerCharacter() const = 0;
    virtual const engine::Localization& GetLocalization() const = 0;
};

// One localised tooltip line of a stack.
class TextFormatterInventoryStackViewBase {
public:
    static constexpr std::string_view FamilyName = "TextFormatterInventoryStackViewBase";
    // (the game, the stack, the stack's view); the game outlives every formatter.
    using FactoryArgs =
        FactoryArguments<const ITooltipManager*, InventoryStackPtr, std::shared_ptr<const InventoryStackView>>;

    TextFormatterInventoryStackViewBase(const ITooltipManager* manager, InventoryStackPtr stack,
                                        std::shared_ptr<const InventoryStackView> view);
    virtual ~TextFormatterInventoryStackViewBase() = default;
    virtual std::string FormatText() const = 0;

    const ITooltipManager& Manager() const { return *_manager; }
    const InventoryStackPtr& Stack() const { return _stack; }
    const std::shared_ptr<const InventoryStackView>& View() const { return _view; }

protected:
    // The term translated, each "{n}" replaced by values[n]; nothing else of the text is read as
    // format, so a translation with stray braces shows as written.
    std::string Line(std::string_view term, const std::vector<std::string>& values) const;

private:
    const ITooltipManager* _manager;
    InventoryStackPtr _stack;
    std::shared_ptr<const InventoryStackView> _view;
};

// "weapon": damage and attacks per second of the item's weapon.
class WeaponTextFormatterInventoryStackView final : public TextFormatterInventoryStackViewBase {
public:
    using TextFormatterInventoryStackViewBase::TextFormatterInventoryStackViewBase;
    std::string FormatText() const override;
};

// "armor": the armour the player's character gains by wearing the item.
class ArmorTextFormatterInventoryStackView final : public TextFormatterInventoryStackViewBase {
public:
    using TextFormatterInventoryStackViewBase::TextFormatterInventoryStackViewBase;
    std::string FormatText() const override;
};

// "empty": no line.
class EmptyTextFormatterInventoryStackView final : public TextFormatterInventoryStackViewBase {
public:
    using TextFormatterInventoryStackViewBase::TextFormatterInventoryStackViewBase;
    std::string FormatText() const override { return {}; }
};

// "speed": the move speed (times ten) the player's character gains by wearing the item.
class SpeedTextFormatterInventoryStackView final : public TextFormatterInventoryStackViewBase {
public:
    using TextFormatterInventoryStackViewBase::TextFormatterInventoryStackViewBase;
    std::string FormatText() const override;
};

}  // namespace game
