#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class BlendFactor {
    Zero, One, SrcColor, OneMinusSrcColor, SrcAlpha, OneMinusSrcAlpha, DstColor, OneMinusDstColor, DstAlpha,
    OneMinusDstAlpha
};
enum class CompareFunction { Never, Less, Equal, LEqual, Greater, NotEqual, GEqual, Always };
enum class CullMode { Off, Back, Front };

struct PassState {
    bool blend = false;
    BlendFactor source = BlendFactor::One;
    BlendFactor destination = BlendFactor::Zero;
    bool zWrite = true;
    CompareFunction zTest = CompareFunction::LEqual;
    CullMode cull = CullMode::Back;
    // "@stencil <ref> <compare> [replace]": the pass draws only where the stencil value compares
    // with ref as given, and with replace writes ref wherever it passes the depth test too.
    bool stencil = false;
    int stencilRef = 0;
    CompareFunction stencilTest = CompareFunction::Always;
    bool stencilReplace = false;

    bool operator==(const PassState&) const = default;
};

enum class ShaderStage { Vertex, Fragment };

struct ShaderPass {
    std::string name;
    PassState state;
    std::string vertexSource;
    std::string fragmentSource;
    int vertexLine = 1;    // where each stage starts in its file, for compiler messages
    int fragmentLine = 1;
};

// GLSL 3.30 programs with their passes, tags and keyword variants, parsed from a .shader text:
//
//   @shader UI/Default          name that Find looks up
//   @tag Queue Transparent      any key and value
//   @keywords FOG HIGH          #defined per draw when enabled on the material or globally
//   @common                     code put before both stages of every pass
//   @pass [name]                then @blend off|<src> <dst>, @zwrite on|off, @ztest <func>, @cull off|back|front
//   @vertex / @fragment         the stages of the current pass
//
// Vertex inputs are a_Position, a_Normal, a_UV and a_Color, and on skinned meshes a_Bones and
// a_Weights; the device sets u_Model, u_View, u_Projection, u_ViewProjection and a skinned draw's
// palette u_Bones. Other uniforms are material properties or global values of
// the same name.
class Shader {
public:
    static constexpr int MaxKeywords = 32;

    // Throws FormatError naming sourceName and the line.
    static std::shared_ptr<const Shader> Parse(std::string_view text, std::string_view sourceName);
    // The default registry's shader, or null when there is none of that name.
    static std::shared_ptr<const Shader> Find(std::string_view name);

    // Process-wide ids of property names, the fast way to set the same property often.
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);

    const std::string& Name() const { return _name; }
    const std::string& SourceName() const { return _sourceName; }
    int PassCount() const { return static_cast<int>(_passes.size()); }
    const ShaderPass& Pass(int index) const;
    int FindPass(std::string_view name) const;  // -1 when absent

    // Empty when the tag is absent.
    const std::string& GetTag(std::string_view key) const;
    const std::vector<std::pair<std::string, std::string>>& Tags() const { return _tags; }
    // From the "Queue" tag: Background 1000, Geometry 2000 (the default), AlphaTest 2450,
    // Transparent 3000, Overlay 4000, or a number.
    int RenderQueue() const { return _renderQueue; }

    const std::vector<std::string>& Keywords() const { return _keywords; }
    int KeywordIndex(std::string_view keyword) const;  // -1 when the shader has no such variant

    // The stage's full source for a keyword variant (bit i of keywordMask enables Keywords()[i]).
    std::string StageSource(int pass, ShaderStage stage, std::uint32_t keywordMask) const;

private:
    std::string _name;
    std::string _sourceName;
    std::vector<std::pair<std::string, std::string>> _tags;
    std::vector<std::string> _keywords;
    std::string _common;
    int _commonLine = 1;
    std::vector<ShaderPass> _passes;
    int _renderQueue = 2000;
};

}  // namespace engine
