#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/math.h"
#include "engine/render/resources/render_resource.h"
#include "engine/render/resources/shader.h"
#include "engine/render/resources/shader_values.h"
#include "engine/render/resources/texture.h"

namespace engine {

// A shader with its property values and enabled keywords. Copying makes an instance that can be
// changed without touching the original. Unset properties read as the global value of the same
// id when drawn, else as the shader's own default.
class Material : public RenderResource {
public:
    std::string name;

    explicit Material(std::shared_ptr<const Shader> shader);  // null throws ArgumentNullError

    const std::shared_ptr<const Shader>& GetShader() const { return _shader; }
    void SetShader(std::shared_ptr<const Shader> shader);  // keeps the values and keywords
    int PassCount() const { return _shader->PassCount(); }

    // The shader's queue unless set; -1 resets it.
    int RenderQueue() const { return _renderQueue >= 0 ? _renderQueue : _shader->RenderQueue(); }
    void SetRenderQueue(int queue);

    void SetFloat(int id, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
    void SetColor(int id, Color value);
    void SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToID(name), value); }
    void SetVector(int id, Vector4 value);
    void SetVector(std::string_view name, Vector4 value) { SetVector(Shader::PropertyToID(name), value); }
    void SetMatrix(int id, const Matrix4& value);
    void SetMatrix(std::string_view name, const Matrix4& value) { SetMatrix(Shader::PropertyToID(name), value); }
    void SetTexture(int id, std::shared_ptr<Texture> texture);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
        SetTexture(Shader::PropertyToID(name), std::move(texture));
    }
    // Kept as the vector property "<name>_ST": scale in xy, offset in zw.
    void SetTextureOffset(std::string_view name, Vector2 offset);
    void SetTextureScale(std::string_view name, Vector2 scale);
    Vector2 GetTextureOffset(std::string_view name) const;
    Vector2 GetTextureScale(std::string_view name) const;

    bool HasProperty(int id) const { return _values.Find(id) != nullptr; }
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }
    // Unset or of another kind: 0, transparent black, zero, identity, null.
    float GetFloat(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    Color GetColor(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const;
    Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToID(name)); }
    Matrix4 GetMatrix(int id) const;
    std::shared_ptr<Texture> GetTexture(int id) const { return _values.GetTexture(id); }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
    const ShaderValues& Values() const { return _values; }

    // "_MainTex" and "_Color", the properties almost every shader has; an unset "_Color" reads white,
    // as the engine's shaders default it.
    void SetMainTexture(std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> MainTexture() const;
    void SetMainColor(Color color);
    Color MainColor() const;

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    void SetKeyword(std::string_view keyword, bool enabled);
    bool IsKeywordEnabled(std::string_view keyword) const { return _keywords.IsEnabled(keyword); }
    const KeywordSet& Keywords() const { return _keywords; }

    // The shader variant to draw: bit i set when the shader's keyword i is enabled here or globally.
    std::uint32_t KeywordMask(const KeywordSet& globalKeywords) const;

private:
    std::shared_ptr<const Shader> _shader;
    ShaderValues _values;
    KeywordSet _keywords;
    int _renderQueue = -1;
};

}  // namespace engine
