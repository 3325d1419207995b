/*
 * Reads the presentation data of characters: looks and sounds per kind, the death animations, and
 * the table linking killing weapons to those animations. Most keys are optional and fall back to
 * an empty text, an empty list, false or zero. Names and force vectors are checked strictly and
 * throw. Colours come in two formats, text and a list of channels, and both end as transparent
 * black when they cannot be used.
 */
#include "game/characters/avatars/avatar_view_description.h"

#include "engine/base/errors.h"
#include "engine/ui/rich_text.h"
#include "game/core/keyed_read.h"

namespace game {
namespace {

// The text is read under its key, but a failed parse is absorbed by value_or instead of being
// reported. A missing key gives an empty text and goes through the same parse.
engine::Color ReadColor(const RawNodePtr& node, std::string_view key) {
    const auto text = ReadKey(key, [&] { return GetString(node, key, ""); });
    return engine::RichText::ParseColor(text).value_or(engine::Color{0, 0, 0, 0});
}

engine::Color ReadColorHp(const RawNodePtr& node) {
    const auto channels = ReadKey("color_hp_bar", [&] { return GetIntList(node, "color_hp_bar"); });
    // A short list counts as no colour, which also keeps the four index reads below within bounds.
    // Elements after the fourth are ignored.
    if (channels.size() < 4) return engine::Color{0, 0, 0, 0};
    // Channels are written as 0 to 255 and stored as 0 to 1, so [255, 51, 0, 255] becomes (1, 0.2,
    // 0, 1). The cast comes before the division, which would otherwise be free to round to whole
    // numbers.
    auto channel = [&](std::size_t i) { return static_cast<float>(channels[i]) / 255.0f; };
    return engine::Color{channel(0), channel(1), channel(2), channel(3)};
}

}  // namespace

AvatarViewDescription::AvatarViewDescription(std::string id, const RawNodePtr& node)
    : Description(std::move(id), node) {
    // These lambdas pair each read with its key and fix the fallback for the type, so the
    // assignments below differ only in the key.
    auto text = [&](std::string_view key) { return ReadKey(key, [&] { return GetString(node, key, ""); }); };
    auto texts = [&](std::string_view key) { return ReadKey(key, [&] { return GetStringList(node, key); }); };
    auto ints = [&](std::string_view key) { return ReadKey(key, [&] { return GetIntList(node, key); }); };
    auto flag = [&](std::string_view key) { return ReadKey(key, [&] { return GetBool(node, key, false); }); };
    _prefab = text("prefab");
    // The name is a typed text object rather than a string, so it has no simple fallback and a
    // null node is an error.
    _name = ReadKey("name", [&] {
        const auto name = GetNode(node, "name");
        if (!name) throw engine::NullReferenceError("the name is null");
        return std::shared_ptr<const IText>(BuildTyped<IText>(name));
    });
    _nameIsLocalized = flag("name_is_localized");
    _prefabsLocation = texts("prefabs_location");
    _deathAnimations = text("death_animations");
    _deathSound = text("death_sound");
    _stepSound = texts("step_sound");
    _runSound = texts("run_sound");
    _getDamage = texts("get_damage");
    _lootSound = text("loot_sound");
    _lootIcon = text("loot_icon");
    _useControllerTag = text("use_controller_tag");
    _attackControllerTag = text("attack_controller_tag");
    _agressionSound = texts("aggression_sound");
    _agressionSoundTime = ReadKey("aggression_sound_time", [&] { return GetFloatList(node, "aggression_sound_time"); });
    _isBot = flag("is_bot");
    _hideName = flag("hide_name");
    _movementMode = ints("movement_mode");
    _wallDamage = ReadKey("wall_damage", [&] { return GetInt(node, "wall_damage", 0); });
    _defaultColor = ReadColor(node, "hp_default_color");
    _hotColor = ReadColor(node, "hp_hot_color");
    _dotColor = ReadColor(node, "hp_dot_color");
    _deltaColor = ReadColor(node, "hp_delta_color");
    _colorHp = ReadColorHp(node);
    _phrases = texts("phrases");
    _targetBodyParts = ints("target_body_parts");
}

DeathAnimationView::DeathAnimationView(const RawNodePtr& node) {
    ReadKey("forces", [&] {
        const auto forces = GetNode(node, "forces");
        if (!forces) throw engine::NullReferenceError("the forces are null");
        // The keys are free-form part names, and each value is read again through its parent so
        // that the list getter does the conversion.
        for (const auto& [part, value] : *forces) {
            const auto force = ReadKey(part, [&] { return GetFloatList(forces, part); });
            // At least three numbers are needed for the vector. [0, 5, -2, 9] gives (0, 5, -2),
            // and [0, 5] throws with the part's name in the message.
            if (force.size() < 3) throw engine::ArgumentOutOfRangeError("the force \"" + part + "\" needs [x, y, z]");
            _forcesViews.Set(part, engine::Vector3(force[0], force[1], force[2]));
        }
    });
    _cutLimbs = ReadKey("cut_limbs", [&] { return GetBoolList(node, "cut_limbs"); });
    _cutLimbsSound = ReadKey("cut_limbs_sound", [&] { return GetStringList(node, "cut_limbs_sound"); });
    _deathAnimationTrigger =
        ReadKey("death_animation_trigger", [&] { return GetString(node, "death_animation_trigger", ""); });
    _deathAnimationDelay = ReadKey("death_animation_delay", [&] { return GetFloat(node, "death_animation_delay", 0); });
}

DeathAnimationViews::DeathAnimationViews(const RawNodePtr& node) {
    // The node must not be null, since it is dereferenced straight away.
    Reserve(node->Size());
    for (const auto& [name, value] : *node) {
        // Tested before AsNode, so that a plain value in place of a node is reported with the
        // animation's name.
        if (!value.IsNode()) throw engine::InvalidCastError("the death animation \"" + name + "\" is not a node");
        Set(name, ReadNamed("death animation", name, [&] { return DeathAnimationView(value.AsNode()); }));
    }
}

AvatarDeathAnimationViews::AvatarDeathAnimationViews(std::string id, const RawNodePtr& node)
    : Description(std::move(id), node) {
    // Every key of the entry is taken as a weapon id, so the node can hold nothing but lists of
    // animation names.
    for (const auto& [weapon, value] : *node)
        _items.Set(weapon, ReadKey(weapon, [&] { return GetStringList(node, weapon); }));
}

}  // namespace game
