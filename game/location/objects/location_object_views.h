#pragma once

#include <string>
#include <vector>

#include "engine/base/math.h"
#include "game/core/description.h"

namespace game {

// The look of a loot container kind ("loot_object_views"): its templates, sounds, the turn and
// shift that placement draws, and the opening progress bar.
class LootObjectView final : public Description {
public:
    LootObjectView(std::string id, const RawNodePtr& node);

    const std::string& Name() const { return _name; }
    const std::string& LootTitleSprite() const { return _lootTitleSprite; }
    const std::vector<std::string>& Prefabs() const { return _prefabs; }
    const std::vector<std::string>& LootSounds() const { return _lootSounds; }
    const std::vector<std::string>& UnlockSounds() const { return _unlockSounds; }
    // (minimum, maximum)
    const engine::Vector2& RotationRandom() const { return _rotationRandom; }
    float TranslateRandom() const { return _translateRandom; }
    float LootProgressBarScale() const { return _lootProgressBarScale; }
    const engine::Vector3& LootProgressBarOffset() const { return _lootProgressBarOffset; }

private:
    std::string _name;
    std::string _lootTitleSprite;
    std::vector<std::string> _prefabs;
    std::vector<std::string> _lootSounds;
    std::vector<std::string> _unlockSounds;
    engine::Vector2 _rotationRandom;
    float _translateRandom;
    float _lootProgressBarScale;
    engine::Vector3 _lootProgressBarOffset;
};

// The look of a bush kind ("bush_object_views"): templates and the ranges placement draws from.
class BushObjectView final : public Description {
public:
    BushObjectView(std::string id, const RawNodePtr& node);

    const std::vector<std::string>& Prefabs() const { return _prefabs; }
    // (minimum, maximum) each
    const engine::Vector2& Scale() const { return _scale; }
    const engine::Vector2& Rotation() const { return _rotation; }
    const engine::Vector2& Translate() const { return _translate; }
    // Which ordering of candidate places placement uses.
    bool SetZoneA() const { return _setZoneA; }

private:
    std::vector<std::string> _prefabs;
    engine::Vector2 _scale;
    engine::Vector2 _rotation;
    engine::Vector2 _translate;
    bool _setZoneA;
};

// The look of a gatherable kind ("resource_object_views"): as a bush's, plus its dissolve sound.
class ResourceObjectView final : public Description {
public:
    ResourceObjectView(std::string id, const RawNodePtr& node);

    const std::vector<std::string>& Prefabs() const { return _prefabs; }
    const std::string& Tool() const { return _tool; }
    const engine::Vector2& Scale() const { return _scale; }
    const engine::Vector2& Rotation() const { return _rotation; }
    const engine::Vector2& Translate() const { return _translate; }
    bool SetZoneA() const { return _setZoneA; }
    const std::string& DisolveSound() const { return _disolveSound; }
    const std::string& UseIcon() const { return _useIcon; }

private:
    std::vector<std::string> _prefabs;
    std::string _tool;
    engine::Vector2 _scale;
    engine::Vector2 _rotation;
    engine::Vector2 _translate;
    bool _setZoneA;
    std::string _disolveSound;
    std::string _useIcon;
};

using LootObjectViews = Descriptions<LootObjectView>;
using BushObjectViews = Descriptions<BushObjectView>;
using ResourceObjectViews = Descriptions<ResourceObjectView>;

}  // namespace game
