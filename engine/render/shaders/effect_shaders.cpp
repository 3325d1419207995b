#include "engine/render/shaders/effect_shaders.h"

#include <array>
#include <string>

namespace engine {

namespace {

// Declarations every effect shader starts with.
constexpr std::string_view Transforms = R"(uniform mat4 u_Model;
uniform mat4 u_ViewProjection;
)";

// Geometry drawn flat: only the position matters, skinned for characters.
std::string PositionVertex() {
    return "@vertex\nin vec3 a_Position;\n" + std::string(SkinningVertexDeclarations()) + R"(void main() {
    gl_Position = u_ViewProjection * u_Model * Skin() * vec4(a_Position, 1.0);
}
@fragment
out vec4 o_Color;
)";
}

std::string ShadowBaker() {
    return "@shader Morvex/ShadowBaker\n@tag Queue Geometry\n@tag RenderType Opaque\n@common\n" +
           std::string(Transforms) + "@pass\n@cull off\n" + PositionVertex() +
           "void main() {\n    o_Color = vec4(1.0);\n}\n";
}

std::string MobileShadow() {
    std::string text = "@shader Hidden/MobileShadow\n@common\n" + std::string(Transforms) + R"(uniform sampler2D _MainTex;
uniform sampler2D _FadeTex;
uniform float _MobileShadowBlur = 1.0;

// Five taps with binomial weights along one axis.
vec4 Blur(vec2 uv, vec2 axis) {
    vec2 step = axis * _MobileShadowBlur / vec2(textureSize(_MainTex, 0));
    return texture(_MainTex, uv) * 0.375 +
           (texture(_MainTex, uv + step) + texture(_MainTex, uv - step)) * 0.25 +
           (texture(_MainTex, uv + 2.0 * step) + texture(_MainTex, uv - 2.0 * step)) * 0.0625;
}
)";
    text += "@pass blur_x\n" + std::string(BlitPassStages()) + "void main() {\n    o_Color = Blur(v_UV, vec2(1.0, 0.0));\n}\n";
    text += "@pass blur_y\n" + std::string(BlitPassStages()) + "void main() {\n    o_Color = Blur(v_UV, vec2(0.0, 1.0));\n}\n";
    text += "@pass fade\n" + std::string(BlitPassStages()) + R"(void main() {
    float amount = texture(_MainTex, v_UV).r * texture(_FadeTex, v_UV).r;
    o_Color = vec4(amount, amount, amount, 1.0);
}
)";
    return text;
}

// Silhouettes of what lies hidden behind nearer surfaces: only the fragments that fail the ordinary depth
// test show, and only where the stencil holds no mark of a shown character (its own nearer parts), so
// a visible surface is left as it is.
std::string XRay() {
    return "@shader Morvex/XRay\n@tag Queue Transparent\n@tag RenderType Transparent\n@common\n" +
           std::string(Transforms) + R"(uniform vec4 _XRayColor = vec4(0.35, 0.75, 1.0, 0.45);
@pass
@blend SrcAlpha OneMinusSrcAlpha
@zwrite off
@ztest greater
@stencil 1 notequal
@cull back
)" + PositionVertex() +
           "void main() {\n    o_Color = _XRayColor;\n}\n";
}

// The square of pixelation: each fragment shows the low-resolution copy of the screen where it lies,
// so the point-filtered copy's texels read as large cells.
std::string Pixelate() {
    return "@shader Morvex/Pixelate\n@tag Queue Overlay\n@common\n" + std::string(Transforms) +
           R"(uniform sampler2D _PixelateTexture;
@pass
@zwrite off
@ztest always
@cull off
@vertex
in vec3 a_Position;
out vec4 v_Clip;
void main() {
    gl_Position = u_ViewProjection * u_Model * vec4(a_Position, 1.0);
    v_Clip = gl_Position;
}
@fragment
in vec4 v_Clip;
out vec4 o_Color;
void main() {
    o_Color = vec4(texture(_PixelateTexture, v_Clip.xy / v_Clip.w * 0.5 + 0.5).rgb, 1.0);
}
)";
}

struct Sources {
    std::array<std::string, 4> texts = {ShadowBaker(), MobileShadow(), XRay(), Pixelate()};
    std::array<BuiltinShaderSource, 4> list = {{
        {"builtin/morvex_shadow_baker.shader", texts[0]},
        {"builtin/hidden_mobile_shadow.shader", texts[1]},
        {"builtin/morvex_xray.shader", texts[2]},
        {"builtin/morvex_pixelate.shader", texts[3]},
    }};
};

}  // namespace

std::span<const BuiltinShaderSource> EffectShaderSources() {
    static const Sources sources;
    return sources.list;
}

}  // namespace engine
