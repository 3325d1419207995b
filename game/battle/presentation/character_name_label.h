#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/scene/scene_object.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class Label;
}  // namespace engine

namespace game {

// The name over a drawn character, a label on the HUD's canvas held LiftPixels above where the
// character's neck lands on the location camera's screen; hidden while the neck is behind the camera.
// It takes its label object with it when it goes.
class CharacterNameLabel {
public:
    static constexpr float LiftPixels = 16.0f;
    static constexpr float FontSize = 18.0f;

    CharacterNameLabel(engine::Canvas& canvas, const std::string& name);
    ~CharacterNameLabel();
    CharacterNameLabel(const CharacterNameLabel&) = delete;
    CharacterNameLabel& operator=(const CharacterNameLabel&) = delete;

    void SetShown(bool shown);
    bool Shown() const;
    void Place(const engine::Camera& camera, const engine::Vector3& neck);
    // Null once the canvas took it with it.
    engine::Label* Label() const;

private:
    engine::Handle<engine::Canvas> _canvas;
    engine::Handle<engine::Label> _label;
    bool _shown = true;
    bool _inView = true;
};

}  // namespace game
