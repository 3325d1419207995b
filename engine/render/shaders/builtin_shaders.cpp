#include "engine/render/shaders/builtin_shaders.h"

#include <array>

namespace engine {

namespace {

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

constexpr std::string_view HiddenBlit = R"(@shader Hidden/Blit
@common
uniform mat4 u_Model;
uniform mat4 u_ViewProjection;
uniform sampler2D _MainTex;
@pass
@zwrite off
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
void main() {
    o_Color = texture(_MainTex, v_UV);
}
)";

constexpr std::string_view UnlitColor = R"(@shader Unlit/Color
@tag Queue Geometry
@tag RenderType Opaque
@common
uniform mat4 u_Model;
uniform mat4 u_ViewProjection;
uniform vec4 _Color = vec4(1.0);
@pass
@vertex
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

constexpr std::array<BuiltinShaderSource, 4> Sources = {{
    {"builtin/ui_default.shader", UiDefault},
    {"builtin/hidden_blit.shader", HiddenBlit},
    {"builtin/unlit_color.shader", UnlitColor},
    {"builtin/unlit_texture.shader", UnlitTexture},
}};

}  // namespace

std::span<const BuiltinShaderSource> BuiltinShaderSources() { return Sources; }

}  // namespace engine
