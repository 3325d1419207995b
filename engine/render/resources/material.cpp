/*
 * Stores a material's property values by id and its keywords by name, over a shader that is never
 * null. Setters that change the shader, queue, values or keywords end in Touch(), so a new setter
 * should do the same. Getters read only the material's own values and replace a missing one with a
 * fixed default, without consulting globals or the shader.
 */
#include "engine/render/resources/material.h"

#include "engine/base/errors.h"

namespace engine {

namespace {

std::string StName(std::string_view name) { return std::string(name) + "_ST"; }

}  // namespace

Material::Material(std::shared_ptr<const Shader> shader) : _shader(std::move(shader)) {
    if (!_shader)
        throw ArgumentNullError("shader");
}

void Material::SetShader(std::shared_ptr<const Shader> shader) {
    // Checked before the assignment, so a failed call keeps the old shader. PassCount and
    // RenderQueue dereference it unchecked.
    if (!shader)
        throw ArgumentNullError("shader");
    _shader = std::move(shader);
    Touch();
}

void Material::SetRenderQueue(int queue) {
    // Every negative value is folded to -1, which means the shader's own queue; 0 is a real queue.
    _renderQueue = queue < 0 ? -1 : queue;
    Touch();
}

void Material::SetFloat(int id, float value) {
    _values.Set(id, value);
    Touch();
}

void Material::SetColor(int id, Color value) {
    _values.Set(id, ToVector(value));
    Touch();
}

void Material::SetVector(int id, Vector4 value) {
    _values.Set(id, value);
    Touch();
}

void Material::SetMatrix(int id, const Matrix4& value) {
    _values.Set(id, value);
    Touch();
}

void Material::SetTexture(int id, std::shared_ptr<Texture> texture) {
    _values.Set(id, std::move(texture));
    Touch();
}

void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
    const int id = Shader::PropertyToID(StName(name));
    // Scale and offset share one vector, so the other half must be read back first. Setting offset
    // (0.5, 0.25) on an unset property stores (1, 1, 0.5, 0.25); a later scale of (2, 2) makes it
    // (2, 2, 0.5, 0.25).
    auto st = _values.TryGetVector(id).value_or(Vector4(1, 1, 0, 0));
    SetVector(id, Vector4(st.x, st.y, offset.x, offset.y));
}

void Material::SetTextureScale(std::string_view name, Vector2 scale) {
    const int id = Shader::PropertyToID(StName(name));
    auto st = _values.TryGetVector(id).value_or(Vector4(1, 1, 0, 0));
    SetVector(id, Vector4(scale.x, scale.y, st.z, st.w));
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
    const auto st = _values.TryGetVector(Shader::PropertyToID(StName(name))).value_or(Vector4(1, 1, 0, 0));
    return {st.z, st.w};
}

Vector2 Material::GetTextureScale(std::string_view name) const {
    // The fallback reads as scale 1 and offset 0, matching what the setters start from.
    const auto st = _values.TryGetVector(Shader::PropertyToID(StName(name))).value_or(Vector4(1, 1, 0, 0));
    return {st.x, st.y};
}

float Material::GetFloat(int id) const { return _values.TryGetFloat(id).value_or(0.0f); }

Color Material::GetColor(int id) const { return ToColor(_values.TryGetVector(id).value_or(Vector4(0.0f))); }

Vector4 Material::GetVector(int id) const { return _values.TryGetVector(id).value_or(Vector4(0.0f)); }

Matrix4 Material::GetMatrix(int id) const { return _values.TryGetMatrix(id).value_or(Matrix4(1.0f)); }

void Material::SetMainTexture(std::shared_ptr<Texture> texture) {
    // The id is looked up once and shared by all materials, which avoids a name lookup on each
    // call.
    static const int id = Shader::PropertyToID("_MainTex");
    SetTexture(id, std::move(texture));
}

std::shared_ptr<Texture> Material::MainTexture() const {
    static const int id = Shader::PropertyToID("_MainTex");
    return GetTexture(id);
}

void Material::SetMainColor(Color color) {
    static const int id = Shader::PropertyToID("_Color");
    SetColor(id, color);
}

Color Material::MainColor() const {
    static const int id = Shader::PropertyToID("_Color");
    // Falls back to white, while GetColor on the same unset id gives transparent black.
    return ToColor(_values.TryGetVector(id).value_or(Vector4(1.0f)));
}

void Material::EnableKeyword(std::string_view keyword) {
    // Touches only when the set really changed, unlike the value setters, which touch even for an
    // equal value.
    if (_keywords.Enable(keyword))
        Touch();
}

void Material::DisableKeyword(std::string_view keyword) {
    if (_keywords.Disable(keyword))
        Touch();
}

void Material::SetKeyword(std::string_view keyword, bool enabled) {
    if (enabled)
        EnableKeyword(keyword);
    else
        DisableKeyword(keyword);
}

std::uint32_t Material::KeywordMask(const KeywordSet& globalKeywords) const {
    std::uint32_t mask = 0;
    const auto& names = _shader->Keywords();
    // Bits follow the order of the shader's own list. With keywords A, B, C, where A is enabled
    // here and C globally, the mask is 1 | 4 = 5. Enabled names the shader does not list are
    // ignored. The shift is defined only for i below 32, so a shader may list at most 32 keywords.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (_keywords.IsEnabled(names[i]) || globalKeywords.IsEnabled(names[i]))
            mask |= 1u << i;
    return mask;
}

}  // namespace engine
