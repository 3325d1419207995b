/*
 * Draws the scene mirrored in a horizontal plane into a half-size texture for other shaders, and
 * lets a camera swap its shaders for an X-ray one. Init creates a hidden camera and hooks the
 * global pre-cull event. At Ultra each accepted event makes the texture if needed and renders the
 * mirrored view before the real one is drawn. At other levels the texture and the hidden camera
 * are freed, and the next Ultra event creates them again.
 */
#include "game/render/reflection_controller.h"

#include "engine/render/render_device.h"
#include "engine/render/resources/texture.h"
#include "engine/render/scene/camera.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/scene_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "game/render/effect_hosts.h"
#include "game/render/quality_levels.h"

namespace game {

using engine::Matrix4;
using engine::Vector3;
using engine::Vector4;

Matrix4 ReflectionController::CalculateReflectionMatrix(const Vector4& p) {
    // Rows as written; GLM keeps columns, so each row is spread over the four columns.
    const float rows[4][4] = {
        {1.0f - 2.0f * p.x * p.x, -2.0f * p.x * p.y, -2.0f * p.x * p.z, -2.0f * p.x * p.w},
        {-2.0f * p.x * p.y, 1.0f - 2.0f * p.y * p.y, -2.0f * p.y * p.z, -2.0f * p.y * p.w},
        {-2.0f * p.x * p.z, -2.0f * p.y * p.z, 1.0f - 2.0f * p.z * p.z, -2.0f * p.z * p.w},
        {0.0f, 0.0f, 0.0f, 1.0f},
    };
    Matrix4 m(1.0f);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            m[column][row] = rows[row][column];
    return m;
}

Vector4 ReflectionController::CameraSpacePlane(const Matrix4& worldToCamera, const Vector3& point,
                                               const Vector3& normal) {
    const Vector3 p = Vector3(worldToCamera * Vector4(point, 1.0f));
    // With w = 0 the camera's translation does not touch the normal. The returned w makes the
    // plane equation zero at the given point.
    const Vector3 n = glm::normalize(Vector3(worldToCamera * Vector4(normal, 0.0f)));
    return Vector4(n, -glm::dot(p, n));
}

engine::Camera* ReflectionController::ReflectionCamera() const { return _reflectionCamera.Get(); }

void ReflectionController::Init(GameManager& gameManager, const ILocationController& locationController) {
    Init(QualitySelection(gameManager), locationController);
}

void ReflectionController::Init(Selection<std::optional<GraphicsQuality>>& quality, const ILocationController& locationController) {
    // Only the address is kept and it is read at each pre-cull, so the selection must outlive the
    // hook.
    _quality = &quality;
    _textureId = engine::Shader::PropertyToID("_ReflectionTex");
    _locationController = &locationController;
    _viewCamera = GetGameObject().GetComponent<engine::Camera>();
    CreateReflectionCamera();
    // A repeated Init replaces the hook, so one event does not render the reflection twice.
    _hook.Disconnect();
    _hook = engine::Camera::OnPreCull().Subscribe([this](engine::Camera& camera) { OnPreCull(camera); });
    _initialised = true;
}

void ReflectionController::Dispose() {
    _hook.Disconnect();
    FreeTexture();
    // FreeTexture returns early when there is no texture, so a camera made by Init that never saw
    // an Ultra frame is destroyed here.
    if (auto* object = _reflectionObject.Get(); object && !object->IsDestroyPending())
        GetWorld().Destroy(*object);
    _reflectionObject.Reset();
    _reflectionCamera.Reset();
    _initialised = false;
}

void ReflectionController::CreateReflectionCamera() {
    if (auto* old = _reflectionObject.Get(); old && !old->IsDestroyPending())
        GetWorld().Destroy(*old);
    auto& object = GetWorld().CreateGameObject("_Reflection Camera");
    auto& camera = object.AddComponent<engine::Camera>();
    camera.SetDepth(-100.0f);
    // Clears one bit of the mask: for layer 4 that is 1 << 4 = 16, and objects on that layer stay
    // out of the reflection.
    camera.SetCullingMask(ReflectLayers & ~(1u << UnreflectedLayer));
    // Drawn only on request, from the view camera's pre-cull.
    camera.SetEnabled(false);
    _reflectionObject = object;
    _reflectionCamera = camera;
}

void ReflectionController::OnPreCull(engine::Camera& camera) {
    // The event is global. With _onlyViewCamera set, an event from another camera, the reflection
    // camera included, ends here.
    if (!_initialised || (_onlyViewCamera && &camera != _viewCamera) || !_viewCamera)
        return;
    // The level is polled, so a change takes effect at the next pre-cull. An empty selection
    // compares unequal to Ultra and also frees the texture.
    if (_quality->Item() != GraphicsQuality::Ultra) {
        FreeTexture();
        return;
    }
    if (!_texture) {
        // FreeTexture drops the camera along with the texture, so coming back to Ultra needs both.
        if (!_reflectionCamera)
            CreateReflectionCamera();
        // Half the size on each side, a quarter of the pixels: 1920 × 1080 gives 960 × 540.
        _texture = std::make_shared<engine::RenderTexture>(_viewCamera->PixelWidth() / 2,
                                                           _viewCamera->PixelHeight() / 2, true);
        _texture->name = "_ReflectionTex";
        _reflectionCamera->SetTargetTexture(_texture);
        if (auto* renderer = engine::SceneRenderer::Current(); renderer && renderer->Device())
            renderer->Device()->SetGlobalTexture(_textureId, _texture);
    }
    _reflectionColor = engine::RenderSettings::Current().ambientLight;
    _reflectionCamera->SetBackgroundColor(_reflectionColor);
    RenderReflection(*_viewCamera, *_reflectionCamera);
}

void ReflectionController::RenderReflection(engine::Camera& view, engine::Camera& reflection) {
    auto* renderer = engine::SceneRenderer::Current();
    if (!renderer || !renderer->Device())
        return;
    auto& device = *renderer->Device();

    reflection.SetNearClipPlane(view.NearClipPlane());
    reflection.SetFarClipPlane(view.FarClipPlane());
    auto& transform = reflection.GetTransform();
    transform.SetPositionAndRotation(view.GetTransform().Position(), view.GetTransform().Rotation());

    // Describes the plane y = ClipPlaneOffset, hence the negative w.
    const Vector4 plane(0.0f, 1.0f, 0.0f, -ClipPlaneOffset);
    const Matrix4 mirror = CalculateReflectionMatrix(plane);
    const Vector3 reflected = Vector3(mirror * Vector4(GetTransform().Position(), 1.0f));
    // World points are mirrored first and then seen through the unchanged view matrix.
    reflection.SetWorldToCameraMatrix(view.WorldToCameraMatrix() * mirror);

    const Vector3 up(0.0f, 1.0f, 0.0f);
    // Uses the mirrored matrix set just above, so the order matters: the plane must be in the
    // reflection camera's space.
    const Vector4 clip = CameraSpacePlane(reflection.WorldToCameraMatrix(), up * ClipPlaneOffset, up);
    // The oblique projection lays the near plane on the mirror plane, so geometry below it does
    // not show up in the reflection.
    reflection.SetProjectionMatrix(view.CalculateObliqueMatrix(clip));

    // Put back also when the render throws: the view's own draw follows in this frame.
    struct Restore {
        engine::RenderDevice& device;
        engine::Transform& transform;
        Vector3 position;
        engine::Color ambient;
        ~Restore() {
            transform.SetPosition(position);
            engine::RenderSettings::Current().ambientLight = ambient;
            // Goes back to false and not to a saved value, so normal culling is expected on entry.
            device.SetInvertCulling(false);
        }
    } restore{device, transform, view.GetTransform().Position(), engine::RenderSettings::Current().ambientLight};

    // A mirrored view turns every face around.
    device.SetInvertCulling(true);
    engine::RenderSettings::Current().ambientLight = _reflectionColor;
    transform.SetPosition(reflected);
    reflection.Render();
}

void ReflectionController::FreeTexture() {
    // Makes the call at every pre-cull below Ultra cheap once everything is freed.
    if (!_texture)
        return;
    // The camera gives up its target before the texture is dropped.
    if (auto* camera = _reflectionCamera.Get())
        camera->SetTargetTexture(nullptr);
    _texture.reset();
    if (auto* object = _reflectionObject.Get(); object && !object->IsDestroyPending())
        GetWorld().Destroy(*object);
    _reflectionObject.Reset();
    _reflectionCamera.Reset();
}

void XRayReplacement::OnEnable() {
    // Needs both a camera on this object and a shader; otherwise the camera keeps drawing as
    // before.
    if (auto* camera = GetGameObject().GetComponent<engine::Camera>(); camera && XRayShader)
        camera->SetReplacementShader(XRayShader, "XRay");
}

void XRayReplacement::OnDisable() {
    // Resets the camera even if OnEnable set nothing, so a replacement installed by other code is
    // cleared too.
    if (auto* camera = GetGameObject().GetComponent<engine::Camera>())
        camera->ResetReplacementShader();
}

}  // namespace game
