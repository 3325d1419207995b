/*
 * Declares the read-only presentation data of characters, kept apart from the gameplay description
 * of the same kind. A view description covers one kind's model, texts, sounds, icons and health
 * bar colours. The death animation types work as a pair: the association table gives base names
 * for a killing weapon, and the animation section holds the forces, cut limbs and trigger under
 * each animation's name. The objects are filled by their constructors and offer no setters of
 * their own, so changes belong in the data.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/base/ordered_map.h"
#include "game/core/description.h"
#include "game/core/text.h"

namespace game {

// How a kind of character looks and sounds (an entry of "avatars_view", keyed by the kind's id).
class AvatarViewDescription final : public Description {
public:
    // Throws when the name is null. Most other keys may be absent.
    AvatarViewDescription(std::string id, const RawNodePtr& node);

    const std::string& Prefab() const { return _prefab; }
    // A text object built from its own typed node, shared so that holders need not copy it.
    const std::shared_ptr<const IText>& Name() const { return _name; }
    // False when the key is absent, as are the other flags of this class.
    bool NameIsLocalized() const { return _nameIsLocalized; }
    // The lists here may be empty, so check the size before picking an element.
    const std::vector<std::string>& PrefabsLocation() const { return _prefabsLocation; }
    const std::string& DeathAnimations() const { return _deathAnimations; }
    const std::string& DeathSound() const { return _deathSound; }
    const std::vector<std::string>& StepSound() const { return _stepSound; }
    const std::vector<std::string>& RunSound() const { return _runSound; }
    const std::vector<std::string>& GetDamage() const { return _getDamage; }
    const std::string& LootSound() const { return _lootSound; }
    const std::string& LootIcon() const { return _lootIcon; }
    const std::string& UseControllerTag() const { return _useControllerTag; }
    const std::string& AttackControllerTag() const { return _attackControllerTag; }
    const std::vector<std::string>& AgressionSound() const { return _agressionSound; }
    // Read as a list of its own, with no check that its length matches the list of sounds.
    const std::vector<float>& AgressionSoundTime() const { return _agressionSoundTime; }
    bool IsBot() const { return _isBot; }
    bool HideName() const { return _hideName; }
    const std::vector<std::int32_t>& MovementMode() const { return _movementMode; }
    // Zero when the data does not set it.
    std::int32_t WallDamage() const { return _wallDamage; }
    // Health bar colours; a text that does not parse as an HTML colour is transparent black.
    engine::Color DefaultColor() const { return _defaultColor; }
    engine::Color HotColor() const { return _hotColor; }
    engine::Color DotColor() const { return _dotColor; }
    engine::Color DeltaColor() const { return _deltaColor; }
    // Read from "color_hp_bar" as four whole numbers from 0 to 255, not from a colour text like
    // the others. Fewer than four numbers give transparent black.
    engine::Color ColorHp() const { return _colorHp; }
    const std::vector<std::string>& Phrases() const { return _phrases; }
    const std::vector<std::int32_t>& TargetBodyParts() const { return _targetBodyParts; }

private:
    std::string _prefab;
    std::shared_ptr<const IText> _name;
    // The flags, the number and the other plain members have no initialisers and are set one by
    // one in the constructor, so a new one needs a read there too.
    bool _nameIsLocalized;
    std::vector<std::string> _prefabsLocation;
    std::string _deathAnimations;
    std::string _deathSound;
    std::vector<std::string> _stepSound;
    std::vector<std::string> _runSound;
    std::vector<std::string> _getDamage;
    std::string _lootSound;
    std::string _lootIcon;
    std::string _useControllerTag;
    std::string _attackControllerTag;
    std::vector<std::string> _agressionSound;
    std::vector<float> _agressionSoundTime;
    bool _isBot;
    bool _hideName;
    std::vector<std::int32_t> _movementMode;
    std::int32_t _wallDamage;
    engine::Color _defaultColor;
    engine::Color _hotColor;
    engine::Color _dotColor;
    engine::Color _deltaColor;
    engine::Color _colorHp;
    std::vector<std::string> _phrases;
    std::vector<std::int32_t> _targetBodyParts;
};

// Ragdoll part name to the force pushed onto it.
using DeathForcesViews = engine::OrderedMap<engine::Vector3>;

// One death animation of "death_animation_views".
class DeathAnimationView {
public:
    // Needs a "forces" node, which may be empty. Each force in it must have at least three
    // numbers.
    explicit DeathAnimationView(const RawNodePtr& node);
    // Holds only the parts named in the data, so look a part up before relying on it.
    const DeathForcesViews& ForcesViews() const { return _forcesViews; }
    // Flags by position in the list, whose length is whatever the data gives.
    const std::vector<bool>& CutLimbs() const { return _cutLimbs; }
    const std::vector<std::string>& CutLimbsSound() const { return _cutLimbsSound; }
    // Empty when the data names no trigger.
    const std::string& DeathAnimationTrigger() const { return _deathAnimationTrigger; }
    // Zero when the data gives no delay.
    float DeathAnimationDelay() const { return _deathAnimationDelay; }

private:
    // Filled in the order of the data, one vector per part name.
    DeathForcesViews _forcesViews;
    std::vector<bool> _cutLimbs;
    std::vector<std::string> _cutLimbsSound;
    std::string _deathAnimationTrigger;
    float _deathAnimationDelay;
};

// The whole "death_animation_views" section: death animations by name.
class DeathAnimationViews : public engine::OrderedMap<DeathAnimationView> {
public:
    // The class is itself the map, so lookup and iteration are those of OrderedMap. An entry that
    // is not a node throws, which keeps the whole section from loading.
    explicit DeathAnimationViews(const RawNodePtr& node);
};

// An entry of "death_animation_associations": killing weapon id to the base names of the death
// animations it may play.
class AvatarDeathAnimationViews final : public Description {
public:
    // The id names the entry, and each key inside the node is a weapon id.
    AvatarDeathAnimationViews(std::string id, const RawNodePtr& node);
    // A weapon without an entry is simply not in the map, so callers have to allow for that.
    const engine::OrderedMap<std::vector<std::string>>& Items() const { return _items; }

private:
    engine::OrderedMap<std::vector<std::string>> _items;
};

}  // namespace game
