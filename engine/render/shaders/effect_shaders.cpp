#include "engine/render/shaders/effect_shaders.h"

#include <array>

namespace engine {

namespace {

constexpr std::string_view ShadowBaker = R"(@shader Morvex/ShadowBaker
@tag Queue Geometry
@tag RenderType Opaque
@common
uniform mat4 u_Model;
uniform mat4 u_ViewProjection;
@pass
@cull off
@vertex
in vec3 a_Position;
void main() {
    gl_Position = u_ViewProjection * u_Model * vec4(a_Position, 1.0);
}
@fragment
out vec4 o_Color;
void main() {
    o_Color = vec4(1.0);
}
)";

// Blits draw a full-target quad with an identity camera; the passes only differ in their fragment.
#define MOBILE_SHADOW_VERTEX \
    "@vertex\n"                                                         \
    "in vec3 a_Position;\n"                                             \
    "in vec2 a_UV;\n"                                                   \
    "out vec2 v_UV;\n"                                                  \
    "void main() {\n"                                                   \
    "    v_UV = a_UV;\n"                                                \
    "    gl_Position = u_ViewProjection * u_Model * vec4(a_Position, 1.0);\n" \
    "}\n"

constexpr std::string_view MobileShadow = R"(@shader Hidden/MobileShadow
@common
uniform mat4 u_Model;
uniform mat4 u_ViewProjection;
uniform sampler2D _MainTex;
uniform sampler2D _FadeTex;
uniform float _MobileShadowBlur = 1.0;

// Five taps with binomial weights along one axis.
vec4 Blur(vec2 uv, vec2 axis) {
    vec2 step = axis * _MobileShadowBlur / vec2(textureSize(_MainTex, 0));
    return texture(_MainTex, uv) * 0.375 +
           (texture(_MainTex, uv + step) + texture(_MainTex, uv - step)) * 0.25 +
           (texture(_MainTex, uv + 2.0 * step) + texture(_MainTex, uv - 2.0 * step)) * 0.0625;
}
@pass blur_x
@zwrite off
@ztest always
@cull off
)" MOBILE_SHADOW_VERTEX R"(@fragment
in vec2 v_UV;
out vec4 o_Color;
void main() {
    o_Color = Blur(v_UV, vec2(1.0, 0.0));
}
@pass blur_y
@zwrite off
@ztest always
@cull off
)" MOBILE_SHADOW_VERTEX R"(@fragment
in vec2 v_UV;
out vec4 o_Color;
void main() {
    o_Color = Blur(v_UV, vec2(0.0, 1.0));
}
@pass fade
@zwrite off
@ztest always
@cull off
)" MOBILE_SHADOW_VERTEX R"(@fragment
in vec2 v_UV;
out vec4 o_Color;
void main() {
    float amount = texture(_MainTex, v_UV).r * texture(_FadeTex, v_UV).r;
    o_Color = vec4(amount, amount, amount, 1.0);
}
)";

#undef MOBILE_SHADOW_VERTEX

constexpr std::string_view XRay = R"(@shader Morvex/XRay
@tag Queue Transparent
@tag RenderType Transparent
@common
uniform mat4 u_Model;
uniform mat4 u_ViewProjection;
uniform vec4 _XRayColor = vec4(0.35, 0.75, 1.0, 0.45);
@pass
@blend SrcAlpha OneMinusSrcAlpha
@zwrite off
@ztest always
@cull off
@vertex
in vec3 a_Position;
void main() {
    gl_Position = u_ViewProjection * u_Model * vec4(a_Position, 1.0);
}
@fragment
out vec4 o_Color;
void main() {
    o_Color = _XRayColor;
}
)";

constexpr std::array<BuiltinShaderSource, 3> Sources = {{
    {"builtin/morvex_shadow_baker.shader", ShadowBaker},
    {"builtin/hidden_mobile_shadow.shader", MobileShadow},
    {"builtin/morvex_xray.shader", XRay},
}};

}  // namespace

std::span<const BuiltinShaderSource> EffectShaderSources() { return Sources; }

}  // namespace engine
