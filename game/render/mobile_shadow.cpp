/*
 * Fits an orthographic camera to a slice of the view, draws the casters through it and publishes
 * the finished map. SetUp builds the camera, material and texture, and does nothing until a sun is
 * assigned, so it is tried again from several places. While enabled, the component listens to the
 * view camera's pre-cull: each event runs Refocus, which also computes the matrix, then draws into
 * a temporary target and copies that into the lasting texture. Release undoes SetUp, and the next
 * enable builds everything anew.
 */
#include "game/render/mobile_shadow.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/render_device.h"
#include "engine/render/resources/material.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"

namespace game {

using engine::Matrix4;
using engine::Quaternion;
using engine::Vector3;

Matrix4 MobileShadow::BiasMatrix() {
    Matrix4 bias(0.5f);
    // The constructor puts 0.5 on the whole diagonal, so the last column must supply both the
    // shift and a w of 1. An x of −1 becomes −0.5 + 0.5 = 0, and 1 becomes 1.
    bias[3] = engine::Vector4(0.5f, 0.5f, 0.5f, 1.0f);
    return bias;
}

engine::Camera* MobileShadow::ShadowCamera() const { return _shadowCamera.Get(); }

engine::GameObject* MobileShadow::ShadowCameraObject() const { return _shadowObject.Get(); }

void MobileShadow::Awake() {
    _viewCamera = GetGameObject().GetComponent<engine::Camera>();
    _matrixId = engine::Shader::PropertyToID("_shadowMatrix");
    _textureId = engine::Shader::PropertyToID("_LightMapDynamic");
    _blurId = engine::Shader::PropertyToID("_MobileShadowBlur");
    _opacityId = engine::Shader::PropertyToID("_ShadowOpacity");
    _shadowMatrix = Matrix4(1.0f);
    SetUp();
}

void MobileShadow::OnEnable() {
    // Release empties this handle on disable, so enabling again has to rebuild.
    if (!_shadowCamera)
        SetUp();
    if (_viewCamera)
        _preCull = _viewCamera->PreCull.Subscribe([this](engine::Camera&) {
            // The event brings only the camera. The device is taken from the running renderer, and
            // without one the map is not redrawn.
            if (auto* renderer = engine::SceneRenderer::Current(); renderer && renderer->Device())
                OnViewPreCull(*renderer->Device());
        });
}

void MobileShadow::OnDisable() {
    _preCull.Disconnect();
    Release();
}

void MobileShadow::OnDestroy() {
    _preCull.Disconnect();
    Release();
}

void MobileShadow::SetUp() {
    if (!SunLight)
        return;
    _sun = SunLight;
    if (!_fadeMaterial) {
        _fadeMaterial = std::make_shared<engine::Material>(engine::Shader::Find("Hidden/MobileShadow"));
        _fadeMaterial->name = "MobileShadow";
        _fadeMaterial->SetTexture("_FadeTex", ShadowFadeTexture);
    }
    // SetUp also runs when only the sun handle was lost. The camera then still exists, and just
    // the sun and a missing material are renewed.
    if (_shadowObject)
        return;
    auto& object = GetWorld().CreateGameObject("_Shadow Camera");
    auto& camera = object.AddComponent<engine::Camera>();
    camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
    // Black is the value for "no caster", so the clear colour is part of the map's meaning.
    camera.SetBackgroundColor(engine::Color{0.0f, 0.0f, 0.0f, 1.0f});
    camera.SetOrthographic(true);
    camera.SetDepth(-100.0f);
    camera.SetAspect(1.0f);
    camera.SetCullingMask(CastShadowLayers);
    camera.SetReplacementShader(engine::Shader::Find("Morvex/ShadowBaker"), "CustomShadow");
    // Drawn only on request, from the view camera's pre-cull.
    camera.SetEnabled(false);
    _shadowObject = object;
    _shadowCamera = camera;
    CreateTexture();
}

void MobileShadow::CreateTexture() {
    const int size = static_cast<int>(TextureSize);
    _shadowTexture = std::make_shared<engine::RenderTexture>(size, size, true, engine::FilterMode::Bilinear);
    _shadowTexture->name = "_LightMapDynamic";
    if (auto* camera = _shadowCamera.Get())
        camera->SetTargetTexture(_shadowTexture);
}

// Undoes SetUp and can run twice, as on disable and then destroy: the second call finds empty
// handles. The pending check keeps an object that is already being destroyed from being destroyed
// again.
void MobileShadow::Release() {
    if (auto* camera = _shadowCamera.Get())
        camera->SetTargetTexture(nullptr);
    if (auto* object = _shadowObject.Get(); object && !object->IsDestroyPending())
        GetWorld().Destroy(*object);
    _shadowObject.Reset();
    _shadowCamera.Reset();
    _fadeMaterial.reset();
    _shadowTexture.reset();
}

void MobileShadow::OnViewPreCull(engine::RenderDevice& device) {
    // Picks up a sun that was assigned after Awake, or replaced after the earlier one was
    // destroyed.
    if (!_sun || !_shadowCamera)
        SetUp();
    auto* sun = _sun.Get();
    auto* camera = _shadowCamera.Get();
    if (!sun || !camera || !_viewCamera)
        return;

    const Quaternion rotation = OverrideRotation ? OverrideSunRotation : sun->GetTransform().Rotation();
    const Vector3 direction = rotation * Vector3(0.0f, 0.0f, 1.0f);
    // Must precede the draw: it places the camera and computes the matrix published below.
    Refocus(direction, rotation);

    const int size = static_cast<int>(TextureSize);
    // A changed TextureSize takes effect here. The camera lets go of the old texture before it is
    // dropped.
    if (!_shadowTexture || _shadowTexture->Width() != size) {
        camera->SetTargetTexture(nullptr);
        _shadowTexture.reset();
        CreateTexture();
    }
    device.SetGlobalFloat(_opacityId, ShadowOpacity);
    camera->SetCullingMask(CastShadowLayers);

    auto rendered = device.GetTemporary(size, size, true);
    camera->SetTargetTexture(rendered);
    camera->Render();
    // Pass 0 reads the raw picture, pass 1 reads the result of pass 0, and pass 2 writes the
    // lasting map in both branches. Each temporary is released once it has been read, so no more
    // than two are held at a time.
    if (SoftShadow) {
        _fadeMaterial->SetFloat(_blurId, BlurSize);
        auto across = device.GetTemporary(size, size, false);
        device.Blit(rendered, across, _fadeMaterial, 0);
        // The camera must not keep a target that goes back to the pool on the next line.
        camera->SetTargetTexture(nullptr);
        device.ReleaseTemporary(rendered);
        auto blurred = device.GetTemporary(size, size, false);
        device.Blit(across, blurred, _fadeMaterial, 1);
        device.ReleaseTemporary(across);
        device.DiscardContents(_shadowTexture);
        device.Blit(blurred, _shadowTexture, _fadeMaterial, 2);
        device.ReleaseTemporary(blurred);
    } else {
        device.DiscardContents(_shadowTexture);
        device.Blit(rendered, _shadowTexture, _fadeMaterial, 2);
        camera->SetTargetTexture(nullptr);
        device.ReleaseTemporary(rendered);
    }
    device.SetGlobalTexture(_textureId, _shadowTexture);
    device.SetGlobalMatrix(_matrixId, _shadowMatrix);
}

void MobileShadow::Refocus(const Vector3& lightDirection, const Quaternion& lightRotation) {
    const float n = 0.9f * ShadowDistance;
    const float f = ShadowDistance;
    static constexpr float Viewport[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int i = 0; i < 8; ++i) {
        const auto& v = Viewport[i % 4];
        // Corners 0 to 3 lie on the near side and 4 to 7 on the far side, in the same order around
        // the view.
        _corners[static_cast<std::size_t>(i)] = _viewCamera->ViewportToWorldPoint({v[0], v[1], i < 4 ? n : f});
    }
    Vector3 sum(0.0f);
    for (const auto& corner : _corners)
        sum += corner;
    Vector3 center = sum / 8.0f;
    // Corner 0 is near (0, 1) and corner 6 is far (1, 0), so this is half a diagonal through the
    // slice. It does not change as the view turns, which keeps the texel size constant.
    _radius = glm::distance(_corners[0], _corners[6]) * 0.5f;
    // Texels per world unit: 512 texels over a radius of 16 give 512 / 32 = 16.
    _texelScale = static_cast<float>(TextureSize) / (2.0f * _radius);

    // Whole texels in the light's plane: the map shifts in steps the receivers cannot see as shimmer.
    const Vector3 euler = glm::eulerAngles(lightRotation);
    const Quaternion snap(Vector3(euler.x, euler.y, 0.0f));
    // In the light's frame, x = 3.3 at 16 texels per unit is 52.8, floored to 52, which comes back
    // as 3.25. Depth along the light is left unrounded because it does not shift the texels.
    Vector3 light = glm::inverse(snap) * center * _texelScale;
    light.x = std::floor(light.x);
    light.y = std::floor(light.y);
    center = snap * (light / _texelScale);
    _center = center;

    auto& camera = *_shadowCamera;
    auto& transform = camera.GetTransform();
    const Vector3 position = center - lightDirection * (4.0f * _radius);
    const Vector3 offset = position - transform.Position();
    // Tolerance is compared with a squared distance, so 1e-6 means a move of 0.001 units.
    if (glm::dot(offset, offset) >= Tolerance) {
        transform.SetPosition(position);
        transform.LookAt(center, lightRotation * Vector3(0.0f, 1.0f, 0.0f));
    }
    const float r = _radius;
    camera.SetOrthographicSize(2.0f * r);
    camera.SetNearClipPlane(0.0f);
    camera.SetFarClipPlane(8.0f * r);
    // The width of 2r must match the one in _texelScale, or the snapped steps stop being whole
    // texels. The camera stands 4r behind the centre, so a depth of 8r puts the centre halfway.
    camera.SetProjectionMatrix(glm::ortho(-r, r, -r, r, 0.0f, 8.0f * r));
    // Applied from right to left: world to camera, to clip space, to 0…1. It reads the camera's
    // matrices, so it has to follow the changes above.
    _shadowMatrix = _bias * camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
}

}  // namespace game
