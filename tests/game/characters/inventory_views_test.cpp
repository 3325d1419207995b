/*
 * Covers the display side of the inventory: views read from JSON nodes, and formatters that turn
 * an item into tooltip text. The view tests check default values and that malformed entries are
 * refused with the faulty name in the message. The formatter tests load extended goods data, give
 * a character known stats, and compare finished strings. A formatter reaches the goods data, the
 * character and the localization terms through the tooltip manager, a role the fixture plays
 * itself.
 */
#include "game/characters/views/inventory_views.h"

#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/localization/localization.h"
#include "game/characters/views/tooltip_formatters.h"
#include "game/rules/resources/resource_collection.h"
#include "tests/game/characters/goods_fixture.h"

namespace goods_test {
namespace {

// A missing text field yields a fixed placeholder such as "Name", while missing behaviour fields
// yield an empty string. Code that tests for an absent name can't rely on it being empty.
TEST(InventoryViews, AStackViewWithOnlyASpriteTakesTheDefaults) {
    const InventoryStackViews views(Node(R"({
        "herb": {"sprite": "icon_herb"},
        "vest": {"sprite": "icon_vest", "name": "item_vest", "bodypart": 4, "use_behaviour": "equip",
                 "use_behaviour_button_text": "button_wear", "sound_use": "zip", "is_builder_item": true,
                 "craft_complete_sound": ["ding"], "tooltip_types": ["armor", "speed"]}})"));
    const auto& herb = *views.At("herb");
    EXPECT_EQ(herb.Id(), "herb");
    EXPECT_EQ(herb.Sprite(), "icon_herb");
    EXPECT_EQ(herb.Name(), "Name");
    EXPECT_EQ(herb.Description(), "Description");
    EXPECT_EQ(herb.FullDescription(), "FullDescription");
    EXPECT_EQ(herb.Bodypart(), 0);
    EXPECT_EQ(herb.UseBehaviour(), "");
    EXPECT_EQ(herb.UseBehaviourButtonText(), "");
    EXPECT_TRUE(herb.TooltipTypes().empty());
    EXPECT_FALSE(herb.IsBuilderItem());
    const auto& vest = *views.At("vest");
    EXPECT_EQ(vest.Name(), "item_vest");
    EXPECT_EQ(vest.Bodypart(), 4);
    EXPECT_EQ(vest.UseBehaviour(), "equip");
    EXPECT_EQ(vest.UseBehaviourButtonText(), "button_wear");
    EXPECT_EQ(vest.SoundCraftComplete(), std::vector<std::string>{"ding"});
    EXPECT_EQ(vest.TooltipTypes(), (std::vector<std::string>{"armor", "speed"}));
    EXPECT_TRUE(vest.IsBuilderItem());
}

// A cell view without a body part gives -1, whereas a stack view without one gives 0, so the two
// defaults must not be treated as the same value.
TEST(InventoryViews, AnEmptyCellShowsItsOwnBodyPartOrNone) {
    const InventoryViews views(Node(R"({
        "equip": {"cells": {"0": {"bodypart": 3}, "1": {}}},
        "bag": {}})"));
    const auto& cells = views.At("equip").Cells();
    ASSERT_EQ(cells.Size(), 2u);
    EXPECT_EQ(cells.At("0").Bodypart(), 3);
    EXPECT_EQ(cells.At("1").Bodypart(), -1);
    EXPECT_EQ(cells.At("1").Id(), "1");
    // A view without a "cells" entry is valid and has no cells, but asking for an unknown view id
    // throws.
    EXPECT_TRUE(views.At("bag").Cells().Empty());
    EXPECT_THROW(views.At("chest"), engine::KeyNotFoundError);
}

TEST(InventoryViews, EntriesOfTheWrongShapeAreRefusedByName) {
    // The stacks flag picks which of the two view classes reads the section. The last field is the
    // text that must appear in the error, either the entry's key or the field at fault.
    const struct {
        const char* section;
        bool stacks;
        const char* mentioned;
    } cases[] = {
        {R"({"herb": 3})", true, "herb"},
        {R"({"herb": {"bodypart": "arm"}})", true, "bodypart"},
        {R"({"herb": {"tooltip_types": "armor"}})", true, "tooltip_types"},
        {R"({"equip": []})", false, "equip"},
        {R"({"equip": {"cells": {"0": 1}}})", false, "\"0\""},
        {R"({"equip": {"cells": {"0": {"bodypart": [1]}}}})", false, "bodypart"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        try {
            if (c.stacks)
                InventoryStackViews{Node(c.section)};
            else
                InventoryViews{Node(c.section)};
            // Reached only when the constructor didn't throw, so bad data that is silently
            // accepted fails the test.
            ADD_FAILURE() << "accepted";
        } catch (const engine::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentioned), std::string::npos) << e.what();
        }
    }
}

// The goods document with a sword, armours and boots, the player's character with its stats and
// the three tooltip terms.
class TooltipFormattersTest : public ::testing::Test, public ITooltipManager {
protected:
    // Members are built in the order of their declaration, and references takes requests in its
    // constructor, so requests has to stay above it.
    NoRequests requests;
    References references{requests, nullptr};
    std::shared_ptr<Entity> character = std::make_shared<Entity>("character");
    engine::Localization localization;

    // The order matters: the factory is set up and the recording variant added before the document
    // is loaded, and the document gets its extra entries before it is written out as text.
    void SetUp() override {
        FactoryManager::Init();
        FactoryManager::Factory().AddVariant<IEquipBehaviour, RecordingEquipBehaviour>("recording");
        const auto document = GoodsContent::Document();
        const auto add = [&](const char* section, const char* entries) {
            // Keeps the parsed node alive during the loop, which walks over its entries.
            const auto extra = Node(entries);
            for (const auto& [key, value] : *extra) GetNode(document, section)->Set(key, value);
        };
        // The two times add up to the length of one attack. The sword needs 0.4 + 0.6 = 1 second
        // and the spear 0.3 + 0.5 = 0.8, which gives 1 and 1 / 0.8 = 1.25 hits per second.
        add("weapons", R"({"sword": {"damage": 30, "attack_damage_time": 0.4, "attack_ending_time": 0.6,
                                     "speed_modifier": 1, "attack_action": {"type": "simple"}},
                           "spear": {"damage": 12, "attack_damage_time": 0.3, "attack_ending_time": 0.5,
                                     "speed_modifier": 1, "attack_action": {"type": "simple"}}})");
        add("items", R"({"sword": {"type": "weapon", "weapon": "sword"}, "spear": {"type": "weapon", "weapon": "spear"},
                         "plate": {"type": "equip", "equip_behaviour": {"type": "durability", "stats": {"armor": 15}}},
                         "scale": {"type": "equip", "equip_behaviour": {"type": "states", "stats": {"armor": 2.7}}},
                         "rags": {"type": "equip", "equip_behaviour": {"type": "states", "stats": {"armor": -2.7}}},
                         "boots": {"type": "equip", "equip_behaviour": {"type": "states",
                                   "stats_modifiers": {"move_speed_modifier": 1.1}}},
                         "skates": {"type": "equip", "equip_behaviour": {"type": "states",
                                    "stats": {"move_speed": 1.5}, "stats_modifiers": {"move_speed_modifier": 2}}}})");
        references.LoadFromText(engine::Json::Write(document));
        // These stats are the base that the armour and speed formatters compare against. A base
        // speed of 5 and a modifier of 1 make the shown speed 5 x 1 x 10 = 50 before an item is
        // worn.
        character->AddProperty("stats", std::make_shared<ResourceCollection>(
                                            Node(R"({"armor": {"type": "static_resource"},
                                                     "move_speed": {"type": "static_resource"},
                                                     "move_speed_modifier": {"type": "static_resource"}})"),
                                            RawNode::Make()));
        Stat("armor").SetAmount(40);
        Stat("move_speed").SetAmount(5);
        Stat("move_speed_modifier").SetAmount(1);
        // The armour term mixes in text that only looks like placeholders. With the single value
        // 15, {0} becomes 15 and {{0}} becomes {15}, while {x}, the stray braces and {1}, which
        // has no value, stay as they are.
        localization.AddTerms("English", {{"inventory_stack_view_tooltip_param_weapon", "Damage {0}, {1} hits/s"},
                                          {"inventory_stack_view_tooltip_param_armor", "Armor {0} {x} }{ {{0}} {1}"},
                                          {"inventory_stack_view_tooltip_param_speed", "Speed {0}"}});
    }

    const References& GetReferences() const override { return references; }
    const IEntity& PlayerCharacter() const override { return *character; }
    const engine::Localization& GetLocalization() const override { return localization; }

    // Returns the character's own resource by reference, so a test can change a stat between two
    // calls and see its effect on the text.
    IResource& Stat(const char* id) { return GetResourceCollection(character.get(), "stats")[id]; }

    // Wraps each item in a plain limited stack, whatever its real type. The formatters therefore
    // have to find the weapon or equipment data through the item id, not through the class of the
    // stack.
    template <class Formatter>
    std::string Text(const std::string& item) {
        const auto stack = std::make_shared<LimitedInvetoryStack>(item, Node(R"({"max_amount": 1})"), RawNode::Make());
        return Formatter(this, stack, nullptr).FormatText();
    }
};

TEST_F(TooltipFormattersTest, AWeaponShowsItsDamageAndAttacksPerSecond) {
    EXPECT_EQ(Text<WeaponTextFormatterInventoryStackView>("sword"), "Damage 30, 1 hits/s");
    EXPECT_EQ(Text<WeaponTextFormatterInventoryStackView>("spear"), "Damage 12, 1.25 hits/s");
    // An item that is no weapon makes the weapon formatter throw rather than show zeros, so the
    // formatter has to be matched to the item beforehand.
    EXPECT_THROW(Text<WeaponTextFormatterInventoryStackView>("plate"), engine::KeyNotFoundError);
    EXPECT_EQ(Text<EmptyTextFormatterInventoryStackView>("sword"), "");
}

TEST_F(TooltipFormattersTest, ArmourGainedIsTruncatedTowardZeroAndOnlyPlaceholdersAreReplaced) {
    EXPECT_EQ(Text<ArmorTextFormatterInventoryStackView>("plate"), "Armor 15 {x} }{ {15} {1}");
    // The gain of 2.7 is shown as 2 and -2.7 as -2. Rounding down would turn the second into -3.
    EXPECT_EQ(Text<ArmorTextFormatterInventoryStackView>("scale"), "Armor 2 {x} }{ {2} {1}");
    EXPECT_EQ(Text<ArmorTextFormatterInventoryStackView>("rags"), "Armor -2 {x} }{ {-2} {1}");
    // The text shows the gain, not the total, so plate still reads 15 when the character's armour
    // drops from 40 to 0.
    Stat("armor").SetAmount(0);
    EXPECT_EQ(Text<ArmorTextFormatterInventoryStackView>("plate"), "Armor 15 {x} }{ {15} {1}");
    // The two failures differ: boots are equipment but have no armour stat, while ring and wood
    // are not equipment of the needed kind at all.
    EXPECT_THROW(Text<ArmorTextFormatterInventoryStackView>("boots"), engine::KeyNotFoundError);
    EXPECT_THROW(Text<ArmorTextFormatterInventoryStackView>("ring"), engine::InvalidCastError);
    EXPECT_THROW(Text<ArmorTextFormatterInventoryStackView>("wood"), engine::InvalidCastError);
}

TEST_F(TooltipFormattersTest, SpeedGainedIsSpeedTimesModifierTimesTenTruncatedTowardZero) {
    // 5 x 1.1 x 10 - 5 x 1 x 10, after the float error of 1.1.
    EXPECT_EQ(Text<SpeedTextFormatterInventoryStackView>("boots"), "Speed 5");
    // (5 + 1.5) x 2 x 10 - 50.
    EXPECT_EQ(Text<SpeedTextFormatterInventoryStackView>("skates"), "Speed 80");
    // An item that changes neither shows 0.
    EXPECT_EQ(Text<SpeedTextFormatterInventoryStackView>("plate"), "Speed 0");
    // An item's modifier multiplies the character's own: 5 x 0.5 x 1.1 x 10 = 27.5 against 5 x 0.5
    // x 10 = 25. The gain of 2.5 is cut to 2.
    Stat("move_speed_modifier").SetAmount(0.5);
    EXPECT_EQ(Text<SpeedTextFormatterInventoryStackView>("boots"), "Speed 2");
    EXPECT_THROW(Text<SpeedTextFormatterInventoryStackView>("sword"), engine::InvalidCastError);
}

}  // namespace
}  // namespace goods_test
