/*
 * Shows a named sprite on a target image when an animation event asks for it. Clip builds a clip
 * with such an event at time 0, and OnAnimationEvent looks the event's string parameter up among
 * the sprites added earlier.
 */
#include "engine/ui/sprite_switch.h"

#include "engine/base/log.h"
#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"

namespace engine {

void SpriteSwitch::SetTarget(Image& image) { _target = image; }

void SpriteSwitch::AddSprite(std::shared_ptr<const Sprite> sprite) {
    // A null sprite is ignored, as its name is needed for the key.
    if (!sprite) return;
    std::string name = sprite->name;
    _sprites[std::move(name)] = std::move(sprite);
}

std::shared_ptr<AnimationClip> SpriteSwitch::Clip(const std::string& clipName, const std::string& spriteName,
                                                  float length) {
    auto clip = std::make_shared<AnimationClip>(clipName, length);
    AnimationEvent show(0.0f, EventName);
    show.stringParameter = spriteName;
    clip->AddEvent(std::move(show));
    return clip;
}

void SpriteSwitch::OnAnimationEvent(const AnimationEvent& event) {
    if (event.function != EventName) return;
    Image* target = _target.Get();
    // Without a target the event is dropped before the lookup, so no warning is logged.
    if (!target) return;
    const auto found = _sprites.find(event.stringParameter);
    if (found == _sprites.end()) {
        Log::Warning("sprite switch of \"" + GetGameObject().Name() + "\": no sprite \"" + event.stringParameter + "\"");
        return;
    }
    target->SetSprite(found->second);
}

}  // namespace engine
