#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/animation/animation_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine {

class Image;
struct Sprite;

// Lets an animator's clips change a picture, as sprite keys in an editor's clips do: the event
// "SetSprite" at a clip time puts the sprite its string parameter names on the target image. It
// hears the events of the animator on its own object.
class SpriteSwitch : public Component, public IAnimationEventHandler {
public:
    static constexpr const char* EventName = "SetSprite";

    void SetTarget(Image& image);
    // Known by its name; a later sprite of the same name replaces the earlier one.
    void AddSprite(std::shared_ptr<const Sprite> sprite);
    // A clip of the given length whose start shows the named sprite.
    static std::shared_ptr<AnimationClip> Clip(const std::string& clipName, const std::string& spriteName,
                                               float length = 1.0f);

    // An unknown sprite is logged and leaves the picture as it was.
    void OnAnimationEvent(const AnimationEvent& event) override;

private:
    Handle<Image> _target;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> _sprites;
};

}  // namespace engine
