/*
 * Extends the shared character document with the tables that HUD tests need and loads the result
 * into the running database. HudDocument builds the node tree, and HudContent lets a test alter it
 * and then installs it. Ids tie the tables together: an avatar's equipment names an item and its
 * stack, the item names a weapon, and the weapon's view is stored under the weapon's id. A
 * HudContent therefore has to exist before characters are made or effects are looked up.
 */
#pragma once

// The character document with what the HUD's bars read: a dressed hero whose five worn parts and a
// pocket are tag cells, a foe, their health colours, a burn, and the heal preview action.

#include <functional>
#include <memory>
#include <string>

#include "engine/json/json.h"
#include "game/characters/effects.h"
#include "tests/game/characters/character_fixture.h"

namespace hud_test {

using namespace game;

// The tags of knife, helmet and charm match cells 0, 1 and 6 of hud_gear, so the hero can wear all
// three at once. Burn is 4 ticks of -3 health, 12 lost in all, and salve is 5 ticks of 5, 25
// gained in all. A test that expects totals depends on these numbers.
inline RawNodePtr HudDocument() {
    const auto document = character_test::CharacterContent::Document();
    // The text is parsed during the call, so it may come from a temporary string, as it does in
    // the avatar helper below.
    const auto set = [&](const char* section, const char* key, const char* json) {
        GetNode(document, section)->Set(key, engine::Json::ParseNode(json));
    };
    set("inventories", "hud_gear", R"({"cells": {"0": {"type": "equip", "tag": "weapon"},
        "1": {"type": "equip", "tag": "head"}, "2": {"type": "equip", "tag": "chest"},
        "3": {"type": "equip", "tag": "legs"}, "4": {"type": "equip", "tag": "boots"},
        "5": {"type": "equip", "tag": "quick_1"}, "6": {"type": "equip", "tag": "pocket"}}})");
    set("inventory_stacks", "helmet", R"({"type": "durability", "tags": ["head"], "max_durability": 40})");
    set("inventory_stacks", "charm", R"({"type": "durability", "tags": ["pocket"], "max_durability": 10})");
    set("inventory_stacks", "knife", R"({"type": "weapon", "tags": ["weapon"], "max_durability": 50})");
    set("items", "helmet", R"({"type": "equip"})");
    set("items", "charm", R"({"type": "equip"})");
    set("items", "knife", R"({"type": "weapon", "weapon": "knife"})");
    set("weapons", "knife", R"({"attack_range": 1, "speed_modifier": 1, "attack_action": {"type": "simple"}})");
    set("weapon_views", "knife", R"({"prefab": "weapons/knife", "is_steelarm": true})");
    // A weapon that the view table lacks.
    set("inventory_stacks", "club", R"({"type": "weapon", "tags": ["weapon"], "max_durability": 50})");
    set("items", "club", R"({"type": "weapon", "weapon": "club"})");
    set("weapons", "club", R"({"attack_range": 1, "speed_modifier": 1, "attack_action": {"type": "simple"}})");
    set("effects", "burn", R"({"type": "tick", "ticks": 4, "time": 1,
        "reward": {"type": "stat", "resource": "health", "amount": {"type": "single", "amount": -3}},
        "attach_reward": {"type": "empty"}, "detach_reward": {"type": "empty"},
        "calculate_amount_reward": {"type": "calc_by_time", "per_tick_amount": {"type": "single", "amount": -3},
                                    "tick_left_key": "tick_left"},
        "force_complete_requirement": {"type": "false"}})");
    set("effects", "salve", R"({"type": "tick", "ticks": 5, "time": 1,
        "reward": {"type": "stat", "resource": "health", "amount": {"type": "single", "amount": 5}},
        "attach_reward": {"type": "empty"}, "detach_reward": {"type": "empty"},
        "calculate_amount_reward": {"type": "calc_by_time", "per_tick_amount": {"type": "single", "amount": 5},
                                    "tick_left_key": "tick_left"},
        "force_complete_requirement": {"type": "false"}})");
    // The list names both the healing salve and the harming burn, so the preview has to deal with
    // gains and losses.
    document->Set("actions", engine::Json::ParseNode(R"({"calc_heal_amount_by_time": {
        "requirement": {"type": "true"}, "price": {"type": "free"},
        "reward": {"type": "calc_effects_amount_by_time", "effects": ["salve", "burn"]}}})"));
    // The equip text is pasted in as it stands, so it must itself be a JSON array, such as [].
    // Avatars built here share the default character, 100 health and the hud_gear cells. Hollow is
    // written out separately because it needs a character whose health has a maximum of 0, the
    // case where current health divided by the maximum has no value.
    const auto avatar = [&](const char* id, const char* equip) {
        set("avatars", id, (std::string(R"({"behaviour": {"type": "null"}, "character": "default", "default_weapon": "fist",
        "stats": {"health": 100, "move_speed": 4, "move_speed_modifier": 1}, "inventory": "backpack",
        "equip": "hud_gear", "kill_reward": {"type": "empty"}, "die_reward": {"type": "empty"},
        "creation_reward": {"type": "empty"}, "equip_items": )") + equip + "}").c_str());
    };
    // The helmet's 12 and the charm's 1 lie below their maximum durability of 40 and 10, while the
    // knife's 50 equals its maximum.
    avatar("hero", R"([["knife", [50, 50]], ["helmet", [12, 12]], ["charm", [1, 1]]])");
    avatar("foe", "[]");
    // Carries no weapon item, which leaves its default weapon, the fist. Its helmet is at the full
    // 40.
    avatar("ghost", R"([["helmet", [40, 40]]])");
    // Carries the club, so a weapon in hand has no view entry. The avatar's own view has a name
    // but no health colours.
    avatar("brute", R"([["club", [50, 50]]])");
    avatar("nameless", "[]");  // no view
    set("characters", "hollow", R"({"stats": {"health": {"type": "limited_resource", "max_amount": 0},
        "move_speed": {"type": "static_resource"}, "move_speed_modifier": {"type": "static_resource"}}})");
    set("avatars", "hollow", R"({"behaviour": {"type": "null"}, "character": "hollow", "stats": {"health": 0},
        "inventory": "backpack", "equip": "hud_gear", "kill_reward": {"type": "empty"},
        "die_reward": {"type": "empty"}, "creation_reward": {"type": "empty"}})");
    set("avatars_view", "hollow", R"({"name": {"type": "simple", "text": "Hollow"}})");
    set("avatars_view", "hero", R"({"name": {"type": "simple", "text": "Hero"}, "name_is_localized": true,
        "hp_default_color": "#4FB0D0", "hp_hot_color": "#4FD05A", "hp_dot_color": "#B04FD0",
        "hp_delta_color": "#FFFFFF"})");
    set("avatars_view", "foe", R"({"name": {"type": "simple", "text": "Foe"},
        "hp_default_color": "#D04F4F", "hp_hot_color": "#4FD05A", "hp_dot_color": "#B04FD0",
        "hp_delta_color": "#FFFFFF"})");
    set("avatars_view", "brute", R"({"name": {"type": "simple", "text": "Brute"}})");
    set("avatars_view", "ghost", R"({"name": {"type": "simple", "text": "Ghost"}, "name_is_localized": true,
        "hp_default_color": "#A0A0A0", "hp_hot_color": "#4FD05A", "hp_dot_color": "#B04FD0",
        "hp_delta_color": "#FFFFFF"})");
    // The views differ in what they leave out: foe has colours but no name_is_localized, while
    // brute and hollow have nothing but a name. Filling these gaps would remove the cases where a
    // reader has to manage without the field.
    return document;
}

// The HUD document, changed by the test when it gives a change, installed as the running database
// for as long as the object lives.
class HudContent {
public:
    explicit HudContent(const std::function<void(const RawNodePtr&)>& change = {}) {
        const auto document = HudDocument();
        // The change works on the node tree before it is written out, so it can add or replace
        // entries in any table. An empty function, the default, is skipped because calling it
        // would throw.
        if (change) change(document);
        // Loading goes through text, so later edits to the node tree do not reach the database.
        content.Database().LoadFromText(engine::Json::Write(document));
    }

    static std::shared_ptr<CharacterModel> Make(const std::string& avatarId, const std::string& name = "someone") {
        return character_test::CharacterContent::Make(avatarId, name);
    }
    // Starts a running tick effect of the table on the character.
    static void AddEffect(CharacterModel& character, const std::string& id) {
        // The id must name a tick entry such as burn, since a TickEffect is built whatever type
        // the table gives. The effect gets a new node of its own, so two effects with the same id
        // do not share one.
        character.Effects()->Add(
            std::make_shared<TickEffect>(&character, References::Instance().Effects().At(id), RawNode::Make()));
    }

    character_test::CharacterContent content;
};

}  // namespace hud_test
