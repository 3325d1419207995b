/*
 * Builds the shader texts for ground, grass, structures, objects, characters, marks and the
 * painting of body textures. The lit ones put the same block of light, shadow and fog helpers into
 * their @common. The keywords pick the bodies of those helpers, so a fragment calls ApplyFog, or
 * Shadow where it uses it, without testing a keyword itself. In each lit fragment the surface
 * colour is multiplied by light first and fogged last. The texts are built once, on the first
 * request, and the list handed out only views them.
 */
#include "engine/render/shaders/world_shaders.h"

#include <array>
#include <string>

namespace engine {

namespace {

// Declarations and helpers every world shader starts its @common with.
constexpr std::string_view Lighting = R"(
uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_ViewProjection;
uniform vec4 _SunDirection = vec4(0.0, 1.0, 0.0, 0.0);
uniform vec4 _SunColor = vec4(0.0);
uniform vec4 _AmbientColor = vec4(1.0);
uniform vec4 _PointLightPos0 = vec4(0.0);
uniform vec4 _PointLightPos1 = vec4(0.0);
uniform vec4 _PointLightPos2 = vec4(0.0);
uniform vec4 _PointLightPos3 = vec4(0.0);
uniform vec4 _PointLightColor0 = vec4(0.0);
uniform vec4 _PointLightColor1 = vec4(0.0);
uniform vec4 _PointLightColor2 = vec4(0.0);
uniform vec4 _PointLightColor3 = vec4(0.0);
uniform float _FogParamZ = 0.0;
uniform float _FogParamW = 1.0;
uniform vec4 _FogColor = vec4(0.62, 0.7, 0.78, 1.0);

vec3 PointLight(vec4 light, vec4 color, vec3 position, vec3 normal) {
    vec3 toLight = light.xyz - position;
    float d2 = max(dot(toLight, toLight), 1e-6);
    float facing = max(0.0, dot(normal, toLight * inversesqrt(d2)));
    return color.rgb * facing / (1.0 + d2 * light.w);
}

vec3 Lighting(vec3 position, vec3 normal) {
    // The offset keeps an unset direction from normalising a zero vector.
    vec3 sun = normalize(_SunDirection.xyz + vec3(0.0, 1e-6, 0.0));
    vec3 light = _AmbientColor.rgb + _SunColor.rgb * max(0.0, dot(normal, sun));
    light += PointLight(_PointLightPos0, _PointLightColor0, position, normal);
    light += PointLight(_PointLightPos1, _PointLightColor1, position, normal);
    light += PointLight(_PointLightPos2, _PointLightColor2, position, normal);
    light += PointLight(_PointLightPos3, _PointLightColor3, position, normal);
    return light;
}

vec3 ApplyFog(vec3 color, float depth) {
#ifdef FOG
    float keep = clamp(depth * _FogParamZ + _FogParamW, 0.0, 1.0);
    return mix(_FogColor.rgb, color, keep);
#else
    return color;
#endif
}

#ifdef HIGH
uniform sampler2D _LightMapDynamic;
uniform mat4 _shadowMatrix;
uniform float _ShadowOpacity = 0.0;

float ShadowTap(vec2 uv) {
    if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0)
        return 0.0;
    return texture(_LightMapDynamic, uv).r;
}

// 1 where lit, down to 1 - opacity in full shadow; the map holds how much shadow falls on a texel.
float Shadow(vec3 position) {
    vec4 s = _shadowMatrix * vec4(position, 1.0);
    vec2 uv = s.xy / max(abs(s.w), 1e-6);
#ifdef ULTRA
    vec2 texel = 1.0 / vec2(textureSize(_LightMapDynamic, 0));
    float amount = (ShadowTap(uv + texel * vec2(-0.5, -0.5)) + ShadowTap(uv + texel * vec2(0.5, -0.5)) +
                    ShadowTap(uv + texel * vec2(-0.5, 0.5)) + ShadowTap(uv + texel * vec2(0.5, 0.5))) * 0.25;
#else
    float amount = ShadowTap(uv);
#endif
    return 1.0 - amount * _ShadowOpacity;
}
#else
float Shadow(vec3 position) { return 1.0; }
#endif
)";

// The vertex stage the lit shaders share: world position, normal, uv, colour and eye depth.
constexpr std::string_view LitVertex = R"(@vertex
in vec3 a_Position;
in vec3 a_Normal;
in vec2 a_UV;
in vec4 a_Color;
out vec3 v_World;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
out float v_Depth;
out vec4 v_Clip;
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_World = world.xyz;
    v_Normal = mat3(u_Model) * a_Normal;
    v_UV = a_UV;
    v_Color = a_Color;
    v_Depth = -(u_View * world).z;
    gl_Position = u_ViewProjection * world;
    v_Clip = gl_Position;
}
@fragment
in vec3 v_World;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
in float v_Depth;
in vec4 v_Clip;
out vec4 o_Color;
)";

// The fragment half of that stage: the inputs every lit shader's fragment reads.
constexpr std::string_view LitFragmentInputs = LitVertex.substr(LitVertex.find("@fragment"));

// The layer weights are divided by their sum, so only their proportions count: a vertex colour of
// (1, 1, 0) takes half of each of the first two layers, and (3, 1, 0) takes three quarters and one
// quarter. Negative red or green counts as 0. Where the weights sum to almost nothing the first
// layer is used alone, which also avoids a division by zero.
std::string Terrain() {
    // The reflection uniforms are declared under the same condition that guards their use, so the
    // two tests must change together. Dividing v_Clip by its w gives -1 to 1, which is mapped to 0
    // to 1 to find the fragment's place in the mirrored image; a wetness of 1 mixes in 35 percent
    // of it. The border colour is mixed in after light and shadow but before fog, so it stays
    // unlit yet fades with distance.
    return std::string(R"(@shader Morvex/Terrain
@tag Queue Geometry
@tag RenderType Opaque
@keywords FOG HIGH ULTRA REFLECTION
@common
)") + std::string(Lighting) +
           R"(
uniform sampler2D _Layer0;
uniform sampler2D _Layer1;
uniform sampler2D _Layer2;
uniform sampler2D _LayerMix;
uniform vec4 _Layer0_ST = vec4(1.0, 1.0, 0.0, 0.0);
uniform vec4 _Layer1_ST = vec4(1.0, 1.0, 0.0, 0.0);
uniform vec4 _Layer2_ST = vec4(1.0, 1.0, 0.0, 0.0);
uniform vec4 _LayerMix_ST = vec4(1.0, 1.0, 0.0, 0.0);
// Tints of the three layers, so that the ground reads by its noise even without textures.
uniform vec4 _LayerColor0 = vec4(0.42, 0.6, 0.24, 1.0);
uniform vec4 _LayerColor1 = vec4(0.58, 0.47, 0.3, 1.0);
uniform vec4 _LayerColor2 = vec4(0.52, 0.53, 0.5, 1.0);
uniform vec4 _BorderColor = vec4(0.0, 0.098, 0.176, 1.0);
#if defined(REFLECTION) && defined(ULTRA)
uniform sampler2D _LayerWet;
uniform vec4 _LayerWet_ST = vec4(1.0, 1.0, 0.0, 0.0);
uniform sampler2D _ReflectionTex;
#endif
@pass
)" + std::string(LitVertex) +
           R"(
void main() {
    // Red, green and blue weigh the three layers; alpha 0 marks the border outside the playable area.
    vec3 w = vec3(max(v_Color.r, 0.0), max(v_Color.g, 0.0), clamp(v_Color.b, 0.0, 1.0));
    float total = w.x + w.y + w.z;
    if (total < 1e-4) {
        w = vec3(1.0, 0.0, 0.0);
        total = 1.0;
    }
    vec3 albedo = (texture(_Layer0, v_UV * _Layer0_ST.xy + _Layer0_ST.zw).rgb * _LayerColor0.rgb * w.x +
                   texture(_Layer1, v_UV * _Layer1_ST.xy + _Layer1_ST.zw).rgb * _LayerColor1.rgb * w.y +
                   texture(_Layer2, v_UV * _Layer2_ST.xy + _Layer2_ST.zw).rgb * _LayerColor2.rgb * w.z) / total;
    albedo *= texture(_LayerMix, v_UV * _LayerMix_ST.xy + _LayerMix_ST.zw).rgb;
#if defined(REFLECTION) && defined(ULTRA)
    vec2 screen = v_Clip.xy / v_Clip.w * 0.5 + 0.5;
    float wet = texture(_LayerWet, v_UV * _LayerWet_ST.xy + _LayerWet_ST.zw).a;
    albedo = mix(albedo, texture(_ReflectionTex, screen).rgb, 0.35 * wet);
#endif
    vec3 color = albedo * Lighting(v_World, normalize(v_Normal)) * Shadow(v_World);
    color = mix(_BorderColor.rgb, color, clamp(v_Color.a, 0.0, 1.0));
    o_Color = vec4(ApplyFog(color, v_Depth), 1.0);
}
)";
}

// The vertex stage shifts blades along _GrassWind in world space and leaves their height alone.
// The x of _WaveAndDistance counts whole turns of the wave, so 0.25 moves it on by a quarter, and
// y sets how fast the phase changes across the ground. The main wave runs from 0 to 1 and the
// jitter adds at most 0.15 either way by default, so blades mostly lean with the wind instead of
// swinging evenly around upright. A vertex with red 0.5 moves half as far as a tip.
std::string Grass() {
    // It has a vertex stage of its own because the fragment needs the flex and border values that
    // the shared one does not pass on. The shape is cut out by the red of _AlphaR: below 0.5 the
    // fragment is dropped. Light is worked out with a normal pointing straight up, so both faces
    // of a blade match flat ground under it, and the root is darkened to 0.6 of the tip. Border
    // alpha runs opposite to the terrain's: here 1 gives the full border colour, there 0 does.
    return std::string(R"(@shader Morvex/Grass
@tag Queue AlphaTest
@tag RenderType TransparentCutout
@keywords FOG HIGH ULTRA
@common
)") + std::string(Lighting) +
           R"(
uniform sampler2D _MainTex;
uniform sampler2D _AlphaR;
uniform vec4 _MainTex_ST = vec4(1.0, 1.0, 0.0, 0.0);
uniform vec4 _Color = vec4(0.45, 0.66, 0.24, 1.0);
uniform vec4 _BorderColor = vec4(0.0, 0.098, 0.176, 1.0);
uniform vec4 _GrassWind = vec4(0.0);
uniform vec4 _WaveAndDistance = vec4(0.0, 1.0, 0.0, 40.0);
uniform float _WindJitterScale = 0.15;
uniform vec4 _WavingTint = vec4(1.0);
@pass
@cull off
@vertex
in vec3 a_Position;
in vec2 a_UV;
in vec4 a_Color;
out vec3 v_World;
out vec2 v_UV;
out float v_Flex;
out float v_Border;
out float v_Depth;
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    // Red is 0 at a blade's root and 1 at its tip: only the tip moves with the wind.
    float flex = clamp(a_Color.r, 0.0, 1.0);
    float phase = dot(world.xz, vec2(0.71, 0.29)) * _WaveAndDistance.y + _WaveAndDistance.x * 6.2831853;
    float sway = sin(phase) * 0.5 + 0.5 + _WindJitterScale * sin(phase * 3.7);
    world.xz += _GrassWind.xz * sway * flex;
    v_World = world.xyz;
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Flex = flex;
    v_Border = a_Color.a;
    v_Depth = -(u_View * world).z;
    gl_Position = u_ViewProjection * world;
}
@fragment
in vec3 v_World;
in vec2 v_UV;
in float v_Flex;
in float v_Border;
in float v_Depth;
out vec4 o_Color;
void main() {
    if (texture(_AlphaR, v_UV).r < 0.5)
        discard;
    vec3 albedo = texture(_MainTex, v_UV).rgb * _Color.rgb * _WavingTint.rgb * mix(0.6, 1.0, v_Flex);
    vec3 color = albedo * Lighting(v_World, vec3(0.0, 1.0, 0.0)) * Shadow(v_World);
    color = mix(color, _BorderColor.rgb, clamp(v_Border, 0.0, 1.0));
    o_Color = vec4(ApplyFog(color, v_Depth), 1.0);
}
)";
}

// Structures and objects: textured, vertex-coloured and lit; extra is fragment code that may discard.
std::string LitSolid(std::string_view name, std::string_view uniforms, std::string_view extra) {
    // The uniforms argument lands at the end of @common, directly before "@pass", so text that is
    // not empty must end in a newline. The extra code runs inside main after albedo is set and
    // before any light, so it can read v_World, change albedo or discard. Emission is added on top
    // of the light and scaled by albedo: with _EmitValue at 0 it adds nothing, and above 0 the
    // surface shows even where no light reaches it.
    return "@shader " + std::string(name) + R"(
@tag Queue Geometry
@tag RenderType Opaque
@tag CustomShadow Caster
@keywords FOG HIGH ULTRA
@common
)" + std::string(Lighting) +
           R"(
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST = vec4(1.0, 1.0, 0.0, 0.0);
uniform vec4 _Color = vec4(1.0);
uniform float _EmitValue = 0.0;
uniform vec4 _EmissionColor = vec4(1.0, 0.78, 0.45, 1.0);
)" + std::string(uniforms) +
           "@pass\n" + std::string(LitVertex) + R"(
void main() {
    vec4 albedo = texture(_MainTex, v_UV * _MainTex_ST.xy + _MainTex_ST.zw) * _Color * v_Color;
)" + std::string(extra) +
           R"(
    // Casters take no shadow from the map: it holds where casters are, not how far, so each would
    // darken itself whole.
    vec3 color = albedo.rgb * Lighting(v_World, normalize(v_Normal));
    color += _EmissionColor.rgb * _EmitValue * albedo.rgb;
    o_Color = vec4(ApplyFog(color, v_Depth), albedo.a);
}
)";
}

// With both extension texts empty this is the shared body unchanged, so structures have no
// dissolve value to set.
std::string Structure() { return LitSolid("Morvex/Structure", "", ""); }

// The noise is constant within cells a twelfth of a world unit wide, and since it is taken from
// the world position the pattern shifts over an object that moves. With _Dissolve at 0.5, a cell
// of grain 0.48 is dropped, one of 0.53 becomes glowing edge and one of 0.6 is untouched. Grain
// stays below 1, so at 1 nothing is left.
std::string Object() {
    // The test for _Dissolve above 0 keeps an intact object clean; without it, cells with grain
    // under 0.06 would carry the edge colour at all times. The edge is mixed into albedo, so it is
    // lit and fogged like the rest of the surface.
    return LitSolid("Morvex/Object", "uniform float _Dissolve = 0.0;\n", R"(
    // Dissolving: a fixed pattern of world-space noise eats the surface as the value goes from 0 to 1.
    float grain = fract(sin(dot(floor(v_World * 12.0), vec3(12.9898, 78.233, 37.719))) * 43758.5453);
    if (grain < _Dissolve)
        discard;
    if (grain < _Dissolve + 0.06 && _Dissolve > 0.0)
        albedo.rgb = mix(albedo.rgb, vec3(1.0, 0.55, 0.15), 0.8);
)");
}

// Unlit, blended by its vertex colours' alpha: marks drawn over the world, such as the minimap's rings.
std::string UnlitAlphaVertexColor() {
    // The head declares _Color and the two matrices that the stages read, so neither half works
    // alone. An alpha of 0.25 shows a quarter of the mark over three quarters of what lies behind
    // it. No light or fog is applied.
    return TransparentShaderHead("Morvex/UnlitAlphaVertexColor", "SrcAlpha OneMinusSrcAlpha") +
           std::string(VertexColorPassStages());
}

// Characters: the lit object look on a mesh moved by its bone palette; the x-ray shows them behind walls.
// They draw after the world's solid geometry and mark the stencil with 1 wherever they show, so the
// x-ray's silhouette leaves a character's own overlapping parts alone; foliage drawn later hides
// them without a silhouette.
std::string Character() {
    // Skinning comes first and the object's matrix after it, and the same product turns the
    // normals, so the light follows the pose. The fragment normalises them because that matrix may
    // scale. The outputs of this vertex stage must match the shared fragment inputs in name and
    // type, so a change to LitVertex has to be carried over here. The uv is already scaled and
    // shifted in the vertex stage, so the fragment samples with it directly. A mesh without
    // weights gets the identity from Skin and is drawn rigid.
    return std::string(R"(@shader Morvex/Character
@tag Queue 2010
@tag RenderType Opaque
@tag CustomShadow Caster
@tag XRay Silhouette
@keywords FOG HIGH ULTRA
@common
)") + std::string(Lighting) +
           R"(
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST = vec4(1.0, 1.0, 0.0, 0.0);
uniform vec4 _Color = vec4(1.0);
@pass
@stencil 1 always replace
@vertex
in vec3 a_Position;
in vec3 a_Normal;
in vec2 a_UV;
in vec4 a_Color;
)" + std::string(SkinningVertexDeclarations()) +
           R"(out vec3 v_World;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
out float v_Depth;
out vec4 v_Clip;
void main() {
    mat4 model = u_Model * Skin();
    vec4 world = model * vec4(a_Position, 1.0);
    v_World = world.xyz;
    v_Normal = mat3(model) * a_Normal;
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Color = a_Color;
    v_Depth = -(u_View * world).z;
    gl_Position = u_ViewProjection * world;
    v_Clip = gl_Position;
}
)" + std::string(LitFragmentInputs) +
           R"(
void main() {
    vec4 albedo = texture(_MainTex, v_UV) * _Color * v_Color;
    vec3 color = albedo.rgb * Lighting(v_World, normalize(v_Normal));
    o_Color = vec4(ApplyFog(color, v_Depth), 1.0);
}
)";
}

// One body part's texture painted over the body texture so far: "_BodyPart" lands in its group's
// rectangle ("_BodyPart_ST": the rectangle's scale and offset), tinted by the skin colour, and only
// where "_BodyPartMask" is set (the unset texture is white and paints the whole rectangle).
std::string CharacterGenerator() {
    // The target uv is mapped back into the part's rectangle. With a scale of (0.5, 0.25) and an
    // offset of (0.5, 0.0), the target point (0.75, 0.125) reads the part at (0.5, 0.5). Points
    // outside copy the texture so far, because the blit covers the whole target. The target must
    // be a different texture from _MainTex, which is read while drawing. The part's own alpha
    // multiplies the mask, so its clear areas keep what lies below, and the lower bound on the
    // scale prevents a division by zero.
    return R"(@shader Hidden/CharacterGenerator
@common
uniform mat4 u_Model;
uniform mat4 u_ViewProjection;
uniform sampler2D _MainTex;
uniform sampler2D _BodyPart;
uniform sampler2D _BodyPartMask;
uniform vec4 _BodyPart_ST = vec4(1.0, 1.0, 0.0, 0.0);
uniform vec4 _SkinColor = vec4(1.0);
@pass
)" + std::string(BlitPassStages()) +
           R"(void main() {
    vec4 below = texture(_MainTex, v_UV);
    vec2 local = (v_UV - _BodyPart_ST.zw) / max(_BodyPart_ST.xy, vec2(1e-6));
    if (local.x < 0.0 || local.x > 1.0 || local.y < 0.0 || local.y > 1.0) {
        o_Color = below;
        return;
    }
    vec4 part = texture(_BodyPart, local) * vec4(_SkinColor.rgb, 1.0);
    float mask = texture(_BodyPartMask, local).r * part.a;
    o_Color = vec4(mix(below.rgb, part.rgb, mask), 1.0);
}
)";
}

// The list views the strings in texts, so texts must be declared, and thereby built, before it.
// The struct is kept in one place for the same reason: the views of a copy would point into the
// original.
struct Sources {
    // The list below picks these by index, so a new text belongs at the end; one put in the middle
    // would shift the later texts under the wrong names.
    std::array<std::string, 7> texts = {Terrain(), Grass(), Structure(), Object(), UnlitAlphaVertexColor(),
                                        Character(), CharacterGenerator()};
    // The size has to grow with the entries: too many do not compile, while too few leave entries
    // with an empty name and text at the end.
    std::array<BuiltinShaderSource, 7> list = {{
        {"builtin/morvex_terrain.shader", texts[0]},
        {"builtin/morvex_grass.shader", texts[1]},
        {"builtin/morvex_structure.shader", texts[2]},
        {"builtin/morvex_object.shader", texts[3]},
        {"builtin/morvex_unlit_alpha_vertex_color.shader", texts[4]},
        {"builtin/morvex_character.shader", texts[5]},
        {"builtin/character_generator.shader", texts[6]},
    }};
};

}  // namespace

// The first call builds all seven texts, and later calls return a view of the same list, valid
// until the program's statics are destroyed.
std::span<const BuiltinShaderSource> WorldShaderSources() {
    static const Sources sources;
    return sources.list;
}

}  // namespace engine
