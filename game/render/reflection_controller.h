#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"
#include "game/render/quality_levels.h"

namespace engine {
class Camera;
class GameObject;
class RenderTexture;
class Shader;
}  // namespace engine

namespace game {

class GameManager;
class ILocationController;

// The ground's mirror at the Ultra level: just before the view camera culls, the scene is drawn
// mirrored in the plane y = 0 (raised by ClipPlaneOffset, with an oblique near plane so that nothing
// below it shows) into a texture of half the view's size, published as "_ReflectionTex". Below Ultra
// the texture and the mirror's camera are freed. Lives on the view camera's object.
class ReflectionController : public engine::Component {
public:
    static constexpr float ClipPlaneOffset = 0.07f;
    // Never mirrored: the layer of the water and wet surfaces that show the reflection.
    static constexpr int UnreflectedLayer = 4;

    std::uint32_t ReflectLayers = ~0u;

    void Init(GameManager& gameManager, const ILocationController& locationController);
    // The same with the quality selection alone: all it reads of the game manager.
    void Init(Selection<std::optional<GraphicsQuality>>& quality, const ILocationController& locationController);
    void Dispose();

    bool Initialised() const { return _initialised; }
    engine::Camera* ViewCamera() const { return _viewCamera; }
    // Null while the level is below Ultra (after the first frame there).
    engine::Camera* ReflectionCamera() const;
    const std::shared_ptr<engine::RenderTexture>& ReflectionTexture() const { return _texture; }

    // The mirror of the plane (a, b, c, d), with a x + b y + c z + d = 0.
    static engine::Matrix4 CalculateReflectionMatrix(const engine::Vector4& plane);
    // The plane (normal, d) in the camera's space of the point and normal given in world space.
    static engine::Vector4 CameraSpacePlane(const engine::Matrix4& worldToCamera, const engine::Vector3& point,
                                            const engine::Vector3& normal);

protected:
    void OnDestroy() override { Dispose(); }

private:
    void CreateReflectionCamera();
    void OnPreCull(engine::Camera& camera);
    void RenderReflection(engine::Camera& view, engine::Camera& reflection);
    void FreeTexture();

    Selection<std::optional<GraphicsQuality>>* _quality = nullptr;
    const ILocationController* _locationController = nullptr;  // non-owning: outlives the initialised component
    engine::Camera* _viewCamera = nullptr;
    engine::Handle<engine::GameObject> _reflectionObject;
    engine::Handle<engine::Camera> _reflectionCamera;
    std::shared_ptr<engine::RenderTexture> _texture;
    engine::Color _reflectionColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool _initialised = false;
    bool _onlyViewCamera = true;
    int _textureId = 0;
    engine::Connection _hook;
};

// Makes its camera draw the objects whose shaders carry the tag "XRay" with XRayShader while enabled.
class XRayReplacement : public engine::Component {
public:
    std::shared_ptr<const engine::Shader> XRayShader;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
