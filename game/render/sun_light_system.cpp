/*
 * Keeps the shadow map and the global shader state in step with the graphics quality. Init
 * subscribes to the quality selection, applies the present level at once, then sets the fog and
 * the day's lighting; later changes come through the same QualitySet. Dispose ends the
 * subscription, whose callback holds a pointer to this object. The lamp switch is separate and
 * only turns its lights and glow on or off.
 */
#include "game/render/sun_light_system.h"

#include "engine/render/render_device.h"
#include "engine/render/scene/light.h"
#include "engine/render/scene/mesh_renderer.h"
#include "game/render/mobile_shadow.h"
#include "game/render/quality_levels.h"

namespace game {

namespace {

// Shared by every instance, looked up once.
struct FogIds {
    int nearDistance = engine::Shader::PropertyToID("_FogNearDistance");
    int farDistance = engine::Shader::PropertyToID("_FogFarDistance");
    int paramZ = engine::Shader::PropertyToID("_FogParamZ");
    int paramW = engine::Shader::PropertyToID("_FogParamW");
};

const FogIds& Fog() {
    static const FogIds ids;
    return ids;
}

// Sets either state outright, so a keyword left on by a higher level goes off when the level
// drops.
void SetKeyword(engine::RenderDevice& device, const char* keyword, bool enabled) {
    if (enabled)
        device.EnableGlobalKeyword(keyword);
    else
        device.DisableGlobalKeyword(keyword);
}

}  // namespace

void SunLightSystem::Init(GameManager& manager, IBattleController& battleController) {
    Init(QualitySelection(manager), battleController);
}

void SunLightSystem::Init(Selection<std::optional<GraphicsQuality>>& quality, IBattleController&) {
    _connections += quality.Selected.Subscribe(
        [this](Selection<std::optional<GraphicsQuality>>&, const std::optional<GraphicsQuality>&,
               const std::optional<GraphicsQuality>& quality) {
            QualitySet(quality);
        });
    QualitySet(quality.Item());

    PublishFog(FogDistance.x, FogDistance.y);

    if (MobileShadow && MobileShadow->SunLight)
        MobileShadow->SunLight->SetColor(DayLightColor);
    engine::RenderSettings::Current().ambientLight = DayAmbientColor;
    PointLight->SetIntensity(0.0f);
    PointLight->SetEnabled(false);
    MobileShadow->ShadowOpacity = 1.0f;
    MobileShadow->OverrideRotation = false;
}

void SunLightSystem::QualitySet(std::optional<GraphicsQuality> quality) {
    if (!quality)
        return;
    const auto settings = SettingsOf(*quality);
    if (!settings)
        return;
    if (auto* shadow = MobileShadow.Get()) {
        // Inside the class the plain name MobileShadow means the handle, so the type needs its
        // namespace.
        shadow->TextureSize = static_cast<game::MobileShadow::Dimension>(settings->ShadowTextureSize);
        shadow->SoftShadow = settings->SoftShadow;
        // A level without a blur size leaves the one already set.
        if (settings->BlurSize)
            shadow->BlurSize = *settings->BlurSize;
    }
    if (auto* device = engine::RenderDevice::Main()) {
        SetKeyword(*device, "FOG", settings->Fog);
        SetKeyword(*device, "HIGH", settings->High);
        SetKeyword(*device, "ULTRA", settings->Ultra);
    }
}

void SunLightSystem::SetFogDistanceScale(float fogDistanceScale) {
    PublishFog(FogDistance.x * fogDistanceScale, FogDistance.y * fogDistanceScale);
}

void SunLightSystem::PublishFog(float nearDistance, float farDistance) {
    auto* device = engine::RenderDevice::Main();
    if (!device)
        return;
    const auto& ids = Fog();
    device->SetGlobalFloat(ids.nearDistance, nearDistance);
    device->SetGlobalFloat(ids.farDistance, farDistance);
    // With 25 and 35, Z is -0.1 and W is 3.5, so the factor is 1 at depth 25, 0.5 at 30 and 0 at
    // 35. The two distances must differ, so a fog scale must not be zero.
    device->SetGlobalFloat(ids.paramZ, -1.0f / (farDistance - nearDistance));
    device->SetGlobalFloat(ids.paramW, farDistance / (farDistance - nearDistance));
}

void SunLightSystem::Dispose() {
    // The keywords, fog values and ambient light stay as last set.
    _connections.DisconnectAll();
}

// Null entries and renderers without a material are skipped, so the lists may have gaps.
void SunLightSwitch::SetLights(bool on) {
    static const int emit = engine::Shader::PropertyToID("_EmitValue");
    for (auto* light : Lights)
        if (light)
            light->SetEnabled(on);
    for (auto* renderer : Renderers)
        if (renderer)
            if (auto material = renderer->GetMaterial())
                material->SetFloat(emit, on ? 1.0f : 0.0f);
}

}  // namespace game
