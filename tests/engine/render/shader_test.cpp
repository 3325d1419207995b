/*
 * Checks the text format of shaders from parsing to lookup, without compiling any GLSL. One
 * two-pass source is parsed as it stands, then edited a line at a time to reach the queue names
 * and the error cases. Further tests cover the stage sources generated for a keyword mask,
 * property ids, and registries filled from strings or from a folder. A registry goes by the name
 * inside the source, not by the file name, and a folder load that fails must add nothing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>


#include "engine/base/errors.h"
#include "engine/render/resources/shader.h"
#include "engine/render/resources/shader_registry.h"
#include "tests/support/temp_path.h"

using namespace engine;

namespace {

constexpr const char* TwoPasses = R"(// A comment before the name is fine.
@shader Test/TwoPasses
@tag Queue Transparent
@tag XRay On
@keywords FOG HIGH ULTRA
@common
uniform vec4 _Color;
@pass Shadow
@blend One OneMinusSrcAlpha
@zwrite off
@ztest Always
@cull front
@vertex
void main() { gl_Position = vec4(0.0); }
@fragment
out vec4 o_Color;
void main() { o_Color = _Color; }
@pass
@vertex
void main() { gl_Position = vec4(1.0); }
@fragment
out vec4 o_Color;
void main() { o_Color = vec4(1.0); }
)";

// Works on its own copy of the text and removes the newline too, so no blank line stays behind. If
// the line is missing, the expectation fails and erase then throws std::out_of_range, so the
// unedited text is never parsed.
std::string WithoutLine(std::string text, const std::string& line) {
    const auto at = text.find(line + "\n");
    EXPECT_NE(at, std::string::npos) << line;
    return text.erase(at, line.size() + 1);
}

}  // namespace

TEST(ShaderTest, ParsesPassesStatesTagsAndKeywords) {
    const auto shader = Shader::Parse(TwoPasses, "two.shader");
    EXPECT_EQ(shader->Name(), "Test/TwoPasses");
    ASSERT_EQ(shader->PassCount(), 2);
    EXPECT_EQ(shader->FindPass("Shadow"), 0);
    EXPECT_EQ(shader->FindPass("Missing"), -1);

    const auto& first = shader->Pass(0).state;
    EXPECT_TRUE(first.blend);
    EXPECT_EQ(first.source, BlendFactor::One);
    EXPECT_EQ(first.destination, BlendFactor::OneMinusSrcAlpha);
    EXPECT_FALSE(first.zWrite);
    EXPECT_EQ(first.zTest, CompareFunction::Always);
    EXPECT_EQ(first.cull, CullMode::Front);
    // The second pass sets no state, so equality with a default PassState also shows that nothing
    // carries over from the Shadow pass.
    EXPECT_EQ(shader->Pass(1).state, PassState{});  // opaque, depth-tested, back faces culled

    EXPECT_EQ(shader->GetTag("XRay"), "On");
    EXPECT_EQ(shader->GetTag("CustomShadow"), "");
    EXPECT_EQ(shader->RenderQueue(), 3000);
    EXPECT_EQ(shader->Keywords(), (std::vector<std::string>{"FOG", "HIGH", "ULTRA"}));
    EXPECT_EQ(shader->KeywordIndex("ULTRA"), 2);
    EXPECT_EQ(shader->KeywordIndex("LOW"), -1);
    EXPECT_THROW(shader->Pass(2), ArgumentOutOfRangeError);
}

// Bit i of the mask enables keyword i in declaration order: 0b101 turns on FOG (0) and ULTRA (2)
// and leaves out HIGH (1).
TEST(ShaderTest, StageSourcesDefineTheEnabledKeywordsAndKeepLineNumbers) {
    const auto shader = Shader::Parse(TwoPasses, "two.shader");
    const auto fragment = shader->StageSource(0, ShaderStage::Fragment, 0b101);
    // Searching backwards from position 0 can match only at the start. GLSL wants #version ahead
    // of the defines, so it has to come first.
    EXPECT_EQ(fragment.rfind("#version 330 core\n", 0), 0u);
    EXPECT_NE(fragment.find("#define FOG 1\n"), std::string::npos);
    EXPECT_EQ(fragment.find("#define HIGH"), std::string::npos);
    EXPECT_NE(fragment.find("#define ULTRA 1\n"), std::string::npos);
    EXPECT_NE(fragment.find("#define FRAGMENT\n"), std::string::npos);
    // Common code, then the stage, each behind the line it starts on in the file.
    EXPECT_NE(fragment.find("#line 7\nuniform vec4 _Color;\n#line 16\nout vec4 o_Color;"), std::string::npos);
    const auto vertex = shader->StageSource(1, ShaderStage::Vertex, 0);
    EXPECT_NE(vertex.find("gl_Position = vec4(1.0)"), std::string::npos);
    // The common code legitimately mentions _Color in the vertex stage as well, so the search is
    // for the assignment found only in the first pass's fragment code.
    EXPECT_EQ(vertex.find("o_Color = _Color"), std::string::npos);
}

TEST(ShaderTest, QueueTagAcceptsNamesAndNumbers) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"Background", 1000}, {"Geometry", 2000}, {"AlphaTest", 2450}, {"Transparent", 3000},
        {"Overlay", 4000},    {"2501", 2501}};
    for (const auto& [queue, expected] : cases) {
        std::string text = TwoPasses;
        // The 11 characters of Transparent occur only in the queue tag, so nothing else in the
        // source changes.
        text.replace(text.find("Transparent"), 11, queue);
        EXPECT_EQ(Shader::Parse(text, "q.shader")->RenderQueue(), expected) << queue;
    }
    // Without a queue tag the shader lands in the same queue as Geometry, 2000.
    std::string untagged = WithoutLine(TwoPasses, "@tag Queue Transparent");
    EXPECT_EQ(Shader::Parse(untagged, "q.shader")->RenderQueue(), 2000);
}

TEST(ShaderTest, MalformedSourcesThrowFormatErrorsWithFileAndLine) {
    const std::string base = TwoPasses;
    // Swaps the first match in a fresh copy of the base text. A phrase that no longer occurs makes
    // replace throw, so a stale case cannot pass unnoticed.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = base;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // Each case holds a label, a broken source and a piece of the expected message. The missing
    // fragment is the second pass's: its body writes vec4(1.0), while the first pass writes
    // _Color, so the phrase matches just once.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"no name", WithoutLine(base, "@shader Test/TwoPasses"), "must be @shader"},
        {"unknown directive", replaced("@zwrite off", "@zwrote off"), "two.shader:10:"},
        {"bad blend", replaced("@blend One OneMinusSrcAlpha", "@blend One Half"), "two.shader:9:"},
        {"bad zwrite", replaced("@zwrite off", "@zwrite maybe"), "on or off"},
        {"bad queue", replaced("Queue Transparent", "Queue Soon"), "unknown queue"},
        {"duplicate keyword", replaced("FOG HIGH ULTRA", "FOG HIGH FOG"), "declared twice"},
        {"state outside pass", replaced("@common", "@cull off\n@common"), "outside a @pass"},
        {"code outside stage", replaced("@pass Shadow", "@pass Shadow\nfloat stray;"), "code outside"},
        {"missing fragment", replaced("@fragment\nout vec4 o_Color;\nvoid main() { o_Color = vec4(1.0); }", ""),
         "lacks a @vertex or @fragment"},
        {"no pass", "@shader Empty\n", "has no pass"},
    };
    // ADD_FAILURE does not throw, so a source that parses by mistake is reported and the remaining
    // cases still run. An exception of another type escapes the loop and fails the test.
    for (const auto& [name, text, message] : cases) {
        try {
            Shader::Parse(text, "two.shader");
            ADD_FAILURE() << name << ": parsed";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << name << ": " << e.what();
        }
    }
}

// A pass may test the stencil against a reference and write the reference where it draws.
TEST(ShaderTest, StencilTakesAReferenceACompareAndAnOptionalReplace) {
    // Wraps one @stencil line in a minimal shader with a single pass, so a FormatError can be
    // traced to that line.
    const auto source = [](const std::string& stencil) {
        return "@shader Test/Stencil\n@pass\n" + stencil +
               "\n@vertex\nvoid main() { gl_Position = vec4(0.0); }\n@fragment\nout vec4 o_Color;\n"
               "void main() { o_Color = vec4(1.0); }\n";
    };
    const auto writer = Shader::Parse(source("@stencil 3 notequal replace"), "s.shader");
    const auto& writes = writer->Pass(0).state;
    EXPECT_TRUE(writes.stencil);
    EXPECT_EQ(writes.stencilRef, 3);
    EXPECT_EQ(writes.stencilTest, CompareFunction::NotEqual);
    EXPECT_TRUE(writes.stencilReplace);
    const auto tester = Shader::Parse(source("@stencil 255 Always"), "s.shader");
    const auto& tests = tester->Pass(0).state;
    EXPECT_TRUE(tests.stencil);
    EXPECT_EQ(tests.stencilRef, 255);
    EXPECT_FALSE(tests.stencilReplace);
    // References run from 0 to 255, so 256 and -1 fall just outside. The others have a word for a
    // number, an unknown comparison, an unknown last word, no comparison, and a word too many. The
    // accepted sources above show that notequal and Always are both understood, whatever their
    // capitals.
    for (const char* bad : {"@stencil 256 always", "@stencil -1 always", "@stencil one always", "@stencil 3 often",
                            "@stencil 3 always invert", "@stencil 3", "@stencil 3 always replace now"})
        EXPECT_THROW(Shader::Parse(source(bad), "s.shader"), FormatError) << bad;
}

TEST(ShaderTest, PropertyIdsAreStablePerName) {
    const int color = Shader::PropertyToID("_Color");
    EXPECT_EQ(Shader::PropertyToID("_Color"), color);
    EXPECT_NE(Shader::PropertyToID("_ColorB"), color);
    EXPECT_EQ(Shader::PropertyName(color), "_Color");
    EXPECT_THROW(Shader::PropertyName(-1), ArgumentOutOfRangeError);
}

TEST(ShaderRegistryTest, DefaultRegistryHoldsTheEngineShaders) {
    for (const char* name : {"UI/Default", "Hidden/Blit", "Unlit/Color", "Unlit/Texture"})
        EXPECT_NE(Shader::Find(name), nullptr) << name;
    EXPECT_EQ(Shader::Find("Hidden/Nothing"), nullptr);
    EXPECT_FALSE(Shader::Find("UI/Default")->Pass(0).state.zWrite);
}

TEST(ShaderRegistryTest, RefusesASecondShaderOfTheSameName) {
    ShaderRegistry registry;
    registry.AddSource(TwoPasses, "a.shader");
    // The file names differ but the shader name inside is the same, and that is what clashes. The
    // count then shows that the first shader is still registered.
    EXPECT_THROW(registry.AddSource(TwoPasses, "b.shader"), DuplicateKeyError);
    EXPECT_EQ(registry.Count(), 1u);
    EXPECT_THROW(registry.Add(nullptr), ArgumentNullError);
}

TEST(ShaderRegistryTest, LoadsAFolderWholeOrNotAtAll) {
    const auto folder = test_support::ProcessTempPath("render_shaders");
    std::filesystem::create_directories(folder / "effects");
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // registry reads it. A stream creates no folders, hence the create_directories call
    // beforehand.
    const auto write = [&](const std::filesystem::path& path, const std::string& text) {
        std::ofstream(folder / path) << text;
    };
    write("effects/two.shader", TwoPasses);
    write("notes.txt", "not a shader");
    std::string other = TwoPasses;
    // Replaces the 14 characters of Test/TwoPasses, because two files with one name would be
    // refused as duplicates.
    other.replace(other.find("Test/TwoPasses"), 14, "Test/Other");
    write("other.shader", other);

    ShaderRegistry registry;
    // The count of 2 shows that subfolders are searched and that notes.txt is passed over.
    EXPECT_EQ(registry.LoadDirectory(folder), 2);
    EXPECT_NE(registry.Find("Test/Other"), nullptr);
    EXPECT_NE(registry.Find("Test/TwoPasses"), nullptr);

    // This pass has no @fragment, so parsing it fails. The two valid files are still in the
    // folder, and a count of zero in the new registry shows that they were not kept either,
    // whatever order the files were read in.
    write("broken.shader", "@shader Test/Broken\n@pass\n@vertex\nvoid main() {}\n");
    ShaderRegistry second;
    try {
        second.LoadDirectory(folder);
        ADD_FAILURE() << "broken folder loaded";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find("broken.shader"), std::string::npos) << e.what();
    }
    EXPECT_EQ(second.Count(), 0u);
    // The checks above are non-fatal, so a failed expectation still reaches this cleanup.
    std::filesystem::remove_all(folder);
}
