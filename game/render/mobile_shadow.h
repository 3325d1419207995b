#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/base/event.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_object.h"

namespace engine {
class Camera;
class GameObject;
class Light;
class Material;
class RenderDevice;
class RenderTexture;
class Texture;
}  // namespace engine

namespace game {

// The shadow map of the scene's view: once a frame, just before the view camera culls, the layers of
// CastShadowLayers are drawn from a hidden orthographic camera along the sun into a square texture
// (white where a caster is), optionally blurred, and published with the matrix from world space into
// it and an opacity: "_LightMapDynamic", "_shadowMatrix", "_ShadowOpacity". The map covers the slice of
// the view between 0.9 × ShadowDistance and ShadowDistance, and its camera moves in whole texels so
// that shadows hold still while the view moves. Lives on the view camera's object.
class MobileShadow : public engine::Component {
public:
    enum class Dimension { x256 = 256, x512 = 512, x1024 = 1024, x2048 = 2048 };

    // Settings, read each frame.
    engine::Light* SunLight = nullptr;  // without it nothing is made or published
    Dimension TextureSize = Dimension::x512;
    std::uint32_t CastShadowLayers = 0;
    std::shared_ptr<engine::Texture> ShadowFadeTexture;
    float ShadowDistance = 25.0f;
    float ShadowOpacity = 0.7f;
    bool SoftShadow = false;
    float BlurSize = 1.0f;
    bool ShowDebug = false;  // no hidden objects here; kept for the scenes that set it
    bool OverrideRotation = false;
    engine::Quaternion OverrideSunRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float Tolerance = 1e-6f;

    // Maps −1…1 to 0…1 on every axis.
    static engine::Matrix4 BiasMatrix();

    engine::Camera* ViewCamera() const { return _viewCamera; }
    // Null until set up (and after disabling).
    engine::Camera* ShadowCamera() const;
    engine::GameObject* ShadowCameraObject() const;
    const std::shared_ptr<engine::RenderTexture>& ShadowTexture() const { return _shadowTexture; }
    const std::shared_ptr<engine::Material>& FadeMaterial() const { return _fadeMaterial; }
    const engine::Matrix4& ShadowMatrix() const { return _shadowMatrix; }
    const std::array<engine::Vector3, 8>& FrustumCorners() const { return _corners; }
    const engine::Vector3& FrustumCenter() const { return _center; }
    float FocusRadius() const { return _radius; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SetUp();
    void CreateTexture();
    void Release();
    void OnViewPreCull(engine::RenderDevice& device);
    void Refocus(const engine::Vector3& lightDirection, const engine::Quaternion& lightRotation);

    engine::Camera* _viewCamera = nullptr;
    engine::Handle<engine::GameObject> _shadowObject;
    engine::Handle<engine::Camera> _shadowCamera;
    engine::Handle<engine::Light> _sun;  // the sun whose transform is kept
    std::shared_ptr<engine::RenderTexture> _shadowTexture;
    std::shared_ptr<engine::Material> _fadeMaterial;
    float _radius = 0.0f;
    std::array<engine::Vector3, 8> _corners{};
    engine::Vector3 _center{0.0f};
    float _texelScale = 0.0f;
    engine::Matrix4 _shadowMatrix{1.0f};
    engine::Matrix4 _bias = BiasMatrix();
    int _matrixId = 0;
    int _textureId = 0;
    int _blurId = 0;
    int _opacityId = 0;
    engine::Connection _preCull;
};

}  // namespace game
