/*
 * Holds the engine's own shader texts and hands them out as pairs of name and text views. Texts
 * written as one literal are viewed directly, while those joined from shared stages are built as
 * strings once, when the list is first asked for. The stage fragments and the transparent head are
 * also returned on their own, so that other shader sources can build on them. Joining is plain
 * concatenation: each fragment has to end in a newline and at the point where the next one takes
 * up.
 */
#include "engine/render/shaders/builtin_shaders.h"

#include <array>
#include <string>

namespace engine {

namespace {

// Depth is neither tested nor written, so among overlapping elements the one drawn last lies on
// top. _MainTex_ST scales the uv by xy and then shifts it by zw: with (0.5, 0.5, 0.5, 0.0) the
// corner uv (1, 1) samples (1.0, 0.5).
constexpr std::string_view UiDefault = R"(@shader UI/Default
@tag Queue Transparent
@tag RenderType Transparent
@common
uniform mat4 u_Model;
uniform mat4 u_ViewProjection;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST = vec4(1.0, 1.0, 0.0, 0.0);
uniform vec4 _Color = vec4(1.0);
@pass
@blend SrcAlpha OneMinusSrcAlpha
@zwrite off
@ztest always
@cull off
@vertex
in vec3 a_Position;
in vec2 a_UV;
in vec4 a_Color;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color * _Color;
    gl_Position = u_ViewProjection * u_Model * vec4(a_Position, 1.0);
}
@fragment
in vec2 v_UV;
in vec4 v_Color;
out vec4 o_Color;
void main() {
    o_Color = texture(_MainTex, v_UV) * v_Color;
}
)";

// Uses u_Model and u_ViewProjection without declaring them, so the @common of a shader that joins
// this must do so, or its vertex stage does not compile. It starts with state lines and therefore
// has to follow directly after a @pass line.
constexpr std::string_view BlitStages = R"(@zwrite off
@ztest always
@cull off
@vertex
in vec3 a_Position;
in vec2 a_UV;
out vec2 v_UV;
void main() {
    v_UV = a_UV;
    gl_Position = u_ViewProjection * u_Model * vec4(a_Position, 1.0);
}
@fragment
in vec2 v_UV;
out vec4 o_Color;
)";

// The head ends at "@pass" so that the state lines of the shared stages fall inside the pass. The
// appended main copies each texel as it is, alpha included.
std::string HiddenBlit() {
    return R"(@shader Hidden/Blit
@common
uniform mat4 u_Model;
uniform mat4 u_ViewProjection;
uniform sampler2D _MainTex;
@pass
)" + std::string(BlitStages) +
           "void main() {\n    o_Color = texture(_MainTex, v_UV);\n}\n";
}

// Both stages of a pass that draws a mesh in its vertex colours tinted by _Color.
constexpr std::string_view VertexColorStages = R"(@vertex
in vec3 a_Position;
in vec4 a_Color;
out vec4 v_Color;
void main() {
    v_Color = a_Color * _Color;
    gl_Position = u_ViewProjection * u_Model * vec4(a_Position, 1.0);
}
@fragment
in vec4 v_Color;
out vec4 o_Color;
void main() {
    o_Color = v_Color;
}
)";

std::string UnlitColor() {
    return R"(@shader Unlit/Color
@tag Queue Geometry
@tag RenderType Opaque
@common
uniform mat4 u_Model;
uniform mat4 u_ViewProjection;
uniform vec4 _Color = vec4(1.0);
@pass
)" + std::string(VertexColorStages);
}

// The stages are the same text as those of UI/Default; only the tags and the pass state differ. A
// change to the uv or tint rule in one has to be made in the other as well if they are to stay
// alike.
constexpr std::string_view UnlitTexture = R"(@shader Unlit/Texture
@tag Queue Geometry
@tag RenderType Opaque
@common
uniform mat4 u_Model;
uniform mat4 u_ViewProjection;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST = vec4(1.0, 1.0, 0.0, 0.0);
uniform vec4 _Color = vec4(1.0);
@pass
@vertex
in vec3 a_Position;
in vec2 a_UV;
in vec4 a_Color;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color * _Color;
    gl_Position = u_ViewProjection * u_Model * vec4(a_Position, 1.0);
}
@fragment
in vec2 v_UV;
in vec4 v_Color;
out vec4 o_Color;
void main() {
    o_Color = texture(_MainTex, v_UV) * v_Color;
}
)";

// Soft round dots whose light adds up; the vertex colour carries each particle's fade.
constexpr std::string_view ParticlesAdditiveStages = R"(@vertex
in vec3 a_Position;
in vec2 a_UV;
in vec4 a_Color;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = a_UV;
    v_Color = a_Color * _Color;
    gl_Position = u_ViewProjection * u_Model * vec4(a_Position, 1.0);
}
@fragment
in vec2 v_UV;
in vec4 v_Color;
out vec4 o_Color;
void main() {
    float d = length(v_UV - vec2(0.5)) * 2.0;
    float falloff = clamp(1.0 - d, 0.0, 1.0);
    o_Color = vec4(v_Color.rgb, v_Color.a * falloff * falloff);
}
)";

std::string ParticlesAdditive() {
    return TransparentShaderHead("Particles/Additive", "SrcAlpha One") + std::string(ParticlesAdditiveStages);
}

// Additive ribbons in their vertex colours: the fade a ribbon needs lies in its vertices (weapon
// trails).
std::string ParticlesAdditiveRibbon() {
    // These stages read no uv, so the mesh needs only positions and colours. With this blend the
    // vertex alpha scales the light added, and an alpha of 0 leaves the background unchanged.
    return TransparentShaderHead("Particles/AdditiveRibbon", "SrcAlpha One") + std::string(VertexColorStages);
}

// Vertex-coloured geometry that eats itself away as _Dissolve goes from 0 to 1, glowing at the edge.
constexpr std::string_view UnlitDissolve = R"(@shader Unlit/Dissolve
@tag Queue Geometry
@tag RenderType Opaque
@common
uniform mat4 u_Model;
uniform mat4 u_ViewProjection;
uniform vec4 _Color = vec4(1.0);
uniform vec4 _EdgeColor = vec4(1.0, 0.55, 0.15, 1.0);
uniform float _Dissolve = 0.0;
@pass
@cull off
@vertex
in vec3 a_Position;
in vec4 a_Color;
out vec4 v_Color;
out vec3 v_Local;
void main() {
    v_Color = a_Color * _Color;
    v_Local = a_Position;
    gl_Position = u_ViewProjection * u_Model * vec4(a_Position, 1.0);
}
@fragment
in vec4 v_Color;
in vec3 v_Local;
out vec4 o_Color;
float hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }
float noise(vec3 p) {
    vec3 i = floor(p);
    vec3 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float a = mix(mix(hash(i), hash(i + vec3(1, 0, 0)), f.x), mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y);
    float b = mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x), mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y);
    return mix(a, b, f.z);
}
void main() {
    float n = noise(v_Local * 4.0);
    if (n < _Dissolve) discard;
    float edge = 1.0 - smoothstep(0.0, 0.08, n - _Dissolve);
    o_Color = mix(v_Color, _EdgeColor, _Dissolve > 0.0 ? edge : 0.0);
}
)";

// Members are initialised in the order they are declared, and the list holds views into the four
// strings, so the strings must stay above it. A copy of this struct would still view the strings
// of the one it was copied from, which is why a single static instance is used in place.
struct Sources {
    std::string blit = HiddenBlit();
    std::string unlitColor = UnlitColor();
    std::string additive = ParticlesAdditive();
    std::string additiveRibbon = ParticlesAdditiveRibbon();
    std::array<BuiltinShaderSource, 7> list = {{
        {"builtin/ui_default.shader", UiDefault},
        {"builtin/hidden_blit.shader", blit},
        {"builtin/unlit_color.shader", unlitColor},
        {"builtin/unlit_texture.shader", UnlitTexture},
        {"builtin/particles_additive.shader", additive},
        {"builtin/particles_additive_ribbon.shader", additiveRibbon},
        {"builtin/unlit_dissolve.shader", UnlitDissolve},
    }};
};

}  // namespace

// The static is built on the first call, and the returned span and its views stay valid until the
// program's statics are destroyed.
std::span<const BuiltinShaderSource> BuiltinShaderSources() {
    static const Sources sources;
    return sources.list;
}

std::string_view BlitPassStages() { return BlitStages; }

std::string_view VertexColorPassStages() { return VertexColorStages; }

// Both arguments are pasted in verbatim. The result is a new string on each call, so whoever keeps
// a view of it must keep the string too. It ends inside the pass, after the state lines, so
// further state lines or "@vertex" can follow.
std::string TransparentShaderHead(std::string_view name, std::string_view blend) {
    return "@shader " + std::string(name) + R"(
@tag Queue Transparent
@tag RenderType Transparent
@common
uniform mat4 u_Model;
uniform mat4 u_ViewProjection;
uniform vec4 _Color = vec4(1.0);
@pass
@blend )" + std::string(blend) + R"(
@zwrite off
@cull off
)";
}

// Belongs in the vertex stage before main. Bone indices must lie in 0 to 31, the size of the
// palette. Weights are used as given and not normalised: (0.75, 0.25, 0, 0) blends two bones three
// to one, and mesh data should sum to 1.
std::string_view SkinningVertexDeclarations() {
    return R"(in vec4 a_Bones;
in vec4 a_Weights;
uniform mat4 u_Bones[32];
mat4 Skin() {
    float total = a_Weights.x + a_Weights.y + a_Weights.z + a_Weights.w;
    if (total <= 0.001)
        return mat4(1.0);
    return u_Bones[int(a_Bones.x)] * a_Weights.x + u_Bones[int(a_Bones.y)] * a_Weights.y +
           u_Bones[int(a_Bones.z)] * a_Weights.z + u_Bones[int(a_Bones.w)] * a_Weights.w;
}
)";
}

}  // namespace engine
