/*
 * Drives NullRenderDevice through frames and checks the command log it keeps, instead of looking
 * at pixels. Calls made between BeginFrame and EndFrame are turned into commands that carry the
 * state in force at that moment; EndFrame publishes them, and LastFrame or LastFrameOf hands them
 * back for checking. The tests cover draws, clears, keywords, global values, render targets, blits
 * and scissors, and then the calls the device must refuse. GoogleTest builds a new fixture for
 * each test, so device state such as global keywords never passes from one test to the next.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/errors.h"
#include "engine/render/null_render_device.h"
#include "engine/render/resources/shader.h"

using namespace engine;

namespace {

// A unit square in the z = 0 plane. Its two triangles share the corners 0 and 2, which gives 4
// vertices and 6 indices; the tests below count on these numbers.
std::shared_ptr<Mesh> Quad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    mesh->SetUVs({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetIndices({0, 1, 2, 0, 2, 3});
    return mesh;
}

class NullRenderDeviceTest : public ::testing::Test {
protected:
    NullRenderDevice device{{800, 600}};
    std::shared_ptr<Mesh> quad = Quad();
    // Two passes, so that pass 1 is valid and pass 2 is out of range. The order in the keywords
    // line matters too: FOG, HIGH and ULTRA take bits 0, 1 and 2 of the keyword mask that a blit
    // records.
    std::shared_ptr<const Shader> fogShader = Shader::Parse(
        "@shader Test/Quality\n@keywords FOG HIGH ULTRA\n@pass\n@vertex\nvoid main() {}\n@fragment\nvoid main() {}\n"
        "@pass Second\n@vertex\nvoid main() {}\n@fragment\nvoid main() {}\n",
        "quality.shader");
    std::shared_ptr<Material> ui = std::make_shared<Material>(Shader::Find("UI/Default"));
};

}  // namespace

TEST_F(NullRenderDeviceTest, RecordsDrawsWithTheMaterialAsItWasThen) {
    ui->SetMainColor(Color{1, 0, 0, 1});
    const Matrix4 model = glm::translate(Matrix4(1.0f), Vector3(10, 20, 0));
    device.BeginFrame();
    device.SetCamera(CameraData::Screen(800, 600));
    device.DrawMesh(quad, model, ui);
    device.DrawMesh(quad, Matrix4(1.0f), ui);
    // The same object is changed after two draws. If the log kept only a pointer to it, the first
    // draw would read back green instead of red.
    ui->SetMainColor(Color{0, 1, 0, 1});
    device.DrawMesh(quad, Matrix4(1.0f), ui);
    device.EndFrame();

    const auto draws = device.LastFrameOf<DrawCommand>();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0]->mesh, quad);
    EXPECT_EQ(draws[0]->indexCount, 6u);
    EXPECT_EQ(draws[0]->model, model);
    EXPECT_EQ(draws[0]->viewProjection, CameraData::Screen(800, 600).ViewProjection());
    EXPECT_EQ(draws[0]->materialId, ui->Id());
    EXPECT_EQ(draws[0]->material->GetShader()->Name(), "UI/Default");
    EXPECT_FLOAT_EQ(draws[0]->material->MainColor().r, 1.0f);
    // An unchanged material is copied once per frame, a changed one again.
    EXPECT_EQ(draws[0]->material, draws[1]->material);
    EXPECT_FLOAT_EQ(draws[2]->material->MainColor().g, 1.0f);
    EXPECT_EQ(draws[2]->materialId, ui->Id());
    EXPECT_TRUE(device.CurrentCommands().empty());
}

TEST_F(NullRenderDeviceTest, KeepsOnlyTheLastFrameEnded) {
    device.BeginFrame();
    device.Clear(true, true, Color{0, 0, 0, 1});
    device.DrawMesh(quad, Matrix4(1.0f), ui);
    device.EndFrame();
    device.BeginFrame();
    device.Clear(true, false, Color{1, 1, 1, 1});
    // While the second frame is still open, the first one stays readable: its clear and its draw.
    EXPECT_EQ(device.LastFrame().size(), 2u);
    device.EndFrame();

    ASSERT_EQ(device.LastFrame().size(), 1u);
    const auto* clear = std::get_if<ClearCommand>(&device.LastFrame()[0]);
    ASSERT_NE(clear, nullptr);
    EXPECT_FALSE(clear->depth);
    EXPECT_EQ(device.FrameCount(), 2u);
}

TEST_F(NullRenderDeviceTest, DrawsCarryTheVariantOfMaterialAndGlobalKeywords) {
    auto material = std::make_shared<Material>(fogShader);
    material->EnableKeyword("HIGH");
    device.EnableGlobalKeyword("FOG");
    device.BeginFrame();
    device.DrawMesh(quad, Matrix4(1.0f), material);
    // Changed in the middle of the frame: the first draw must keep FOG although it is off by the
    // time the frame ends.
    device.DisableGlobalKeyword("FOG");
    device.EnableGlobalKeyword("ULTRA");
    device.DrawMesh(quad, Matrix4(1.0f), material, 0, 1);
    device.EndFrame();

    const auto draws = device.LastFrameOf<DrawCommand>();
    ASSERT_EQ(draws.size(), 2u);
    // The names come in the shader's order, whoever enabled them: here the global FOG stands
    // before the material's HIGH, and in the next draw the material's HIGH before the global
    // ULTRA.
    EXPECT_EQ(draws[0]->Keywords(), (std::vector<std::string>{"FOG", "HIGH"}));
    EXPECT_EQ(draws[1]->Keywords(), (std::vector<std::string>{"HIGH", "ULTRA"}));
    EXPECT_EQ(draws[1]->pass, 1);
    EXPECT_TRUE(device.IsGlobalKeywordEnabled("ULTRA"));
    EXPECT_FALSE(device.IsGlobalKeywordEnabled("FOG"));
    const auto keywordCommands = device.LastFrameOf<SetGlobalKeywordCommand>();
    ASSERT_EQ(keywordCommands.size(), 3u);  // the one before the frame belongs to it
    EXPECT_EQ(keywordCommands[0]->keyword, "FOG");
    EXPECT_FALSE(keywordCommands[1]->enabled);
}

TEST_F(NullRenderDeviceTest, KeepsGlobalValuesByPropertyIdAndRecordsEachSet) {
    const int fogStart = Shader::PropertyToID("_FogStart");
    const auto shadow = std::make_shared<RenderTexture>(512, 512, false);
    // The setters take an id or a name. Values set by name below are read back by id, so both have
    // to lead to the same slot.
    device.SetGlobalFloat(fogStart, -0.1f);
    device.SetGlobalColor("_AmbientColor", Color{0.2f, 0.3f, 0.4f, 1});
    device.SetGlobalVector("_FogParams", Vector4(1, 2, 3, 4));
    device.SetGlobalMatrix("_shadowMatrix", Matrix4(2.0f));
    device.SetGlobalTexture("_LightMapDynamic", shadow);
    // A second set of the same id replaces the value but adds its own record, which is why five
    // properties give six commands below.
    device.SetGlobalFloat(fogStart, 3.5f);

    EXPECT_FLOAT_EQ(device.GetGlobalFloat(fogStart).value(), 3.5f);
    EXPECT_FLOAT_EQ(device.GetGlobalColor(Shader::PropertyToID("_AmbientColor"))->g, 0.3f);
    EXPECT_EQ(device.GetGlobalVector(Shader::PropertyToID("_FogParams")), Vector4(1, 2, 3, 4));
    EXPECT_EQ(device.GetGlobalMatrix(Shader::PropertyToID("_shadowMatrix")), Matrix4(2.0f));
    EXPECT_EQ(device.GetGlobalTexture(Shader::PropertyToID("_LightMapDynamic")), shadow);
    EXPECT_FALSE(device.GetGlobalFloat(Shader::PropertyToID("_Unset")).has_value());
    // A float asked as a colour is absent rather than reinterpreted.
    EXPECT_FALSE(device.GetGlobalColor(fogStart).has_value());

    // Sets made outside a frame go into the next one. An empty frame is enough to make them show
    // up in the last frame.
    device.BeginFrame();
    device.EndFrame();
    const auto sets = device.LastFrameOf<SetGlobalCommand>();
    ASSERT_EQ(sets.size(), 6u);
    EXPECT_EQ(sets[0]->id, fogStart);
    EXPECT_FLOAT_EQ(std::get<float>(sets[0]->value), -0.1f);
    EXPECT_FLOAT_EQ(std::get<float>(sets[5]->value), 3.5f);
}

// One mesh is refilled and drawn three times in a single frame. The device has to note counts and
// version at each draw, since the mesh itself holds only the last content afterwards.
TEST_F(NullRenderDeviceTest, RecordsWhatADynamicMeshHeldAtEachDraw) {
    auto mesh = std::make_shared<Mesh>();
    mesh->MarkDynamic();
    device.BeginFrame();
    for (int quads = 1; quads <= 3; ++quads) {
        std::vector<Vector3> positions;
        std::vector<std::uint32_t> indices;
        for (int q = 0; q < quads; ++q) {
            // Number of vertices already placed, used as the offset of the new quad's indices. For
            // the second quad it is 4, giving 4, 5, 6, 4, 6, 7.
            const auto base = static_cast<std::uint32_t>(positions.size());
            positions.insert(positions.end(), {{q, 0, 0}, {q + 1, 0, 0}, {q + 1, 1, 0}, {q, 1, 0}});
            indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        mesh->Clear();
        mesh->SetVertices(positions);
        mesh->SetIndices(indices);
        device.DrawMesh(mesh, Matrix4(1.0f), ui);
    }
    device.EndFrame();

    const auto draws = device.LastFrameOf<DrawCommand>();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0]->vertexCount, 4u);
    EXPECT_EQ(draws[2]->vertexCount, 12u);
    EXPECT_EQ(draws[2]->indexCount, 18u);
    // The version grows with each refill, so a changed mesh can be told from an unchanged one even
    // though the pointer is the same.
    EXPECT_LT(draws[0]->meshVersion, draws[1]->meshVersion);
    EXPECT_EQ(draws[2]->meshVersion, mesh->Version());
}

TEST_F(NullRenderDeviceTest, RenderTargetsFollowEachCommandUntilChanged) {
    auto target = std::make_shared<RenderTexture>(256, 128);
    device.BeginFrame();
    device.SetRenderTarget(target);
    EXPECT_EQ(device.TargetSize(), Vector2Int(256, 128));
    device.Clear(true, true, Color{0, 0, 0, 0});
    device.DrawMesh(quad, Matrix4(1.0f), ui);
    device.SetRenderTarget(nullptr);
    device.DrawMesh(quad, Matrix4(1.0f), ui);
    // The device has no pixels to return, but the request is still recorded, with the target bound
    // at that time.
    EXPECT_FALSE(device.ReadPixels().has_value());
    device.EndFrame();

    const auto clears = device.LastFrameOf<ClearCommand>();
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0]->target, target);
    const auto draws = device.LastFrameOf<DrawCommand>();
    EXPECT_EQ(draws[0]->target, target);
    EXPECT_EQ(draws[1]->target, nullptr);
    ASSERT_EQ(device.LastFrameOf<ReadPixelsCommand>().size(), 1u);
    EXPECT_EQ(device.LastFrameOf<ReadPixelsCommand>()[0]->target, nullptr);
    EXPECT_FALSE(device.CanReadPixels());

    // Every frame starts on the screen again.
    device.BeginFrame();
    EXPECT_EQ(device.RenderTarget(), nullptr);
    device.EndFrame();
}

TEST_F(NullRenderDeviceTest, RecordsPlainBlitsAndBlitsThroughAMaterialPass) {
    auto source = std::make_shared<RenderTexture>(64, 64);
    auto destination = std::make_shared<RenderTexture>(32, 32, false);
    auto blur = std::make_shared<Material>(fogShader);
    blur->SetFloat("_BlurSize", 1.2f);
    device.EnableGlobalKeyword("ULTRA");
    device.BeginFrame();
    device.SetRenderTarget(source);
    device.Blit(source, destination);
    device.Blit(destination, nullptr, blur, 1);
    EXPECT_EQ(device.RenderTarget(), source);  // a blit leaves the target alone
    // Refused calls: source and destination are the same, the pass is past the last one, the
    // source is null. They leave no record, so two blits remain.
    EXPECT_THROW(device.Blit(source, source), InvalidOperationError);
    EXPECT_THROW(device.Blit(source, destination, blur, 2), ArgumentOutOfRangeError);
    EXPECT_THROW(device.Blit(nullptr, destination), ArgumentNullError);
    device.EndFrame();

    const auto blits = device.LastFrameOf<BlitCommand>();
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[0]->source, source);
    EXPECT_EQ(blits[0]->destination, destination);
    EXPECT_EQ(blits[0]->material, nullptr);
    EXPECT_EQ(blits[1]->destination, nullptr);
    ASSERT_NE(blits[1]->material, nullptr);
    EXPECT_FLOAT_EQ(blits[1]->material->GetFloat("_BlurSize"), 1.2f);
    EXPECT_EQ(blits[1]->pass, 1);
    // ULTRA is third in the shader's list, so its bit is 1 << 2, or 0b100.
    EXPECT_EQ(blits[1]->keywordMask, 0b100u);
}

TEST_F(NullRenderDeviceTest, ScissorClipsTheDrawsAfterItUntilResetOrTargetChange) {
    device.BeginFrame();
    device.SetScissor(RectInt{10, 20, 100, 50});
    device.DrawMesh(quad, Matrix4(1.0f), ui);
    device.SetScissor(std::nullopt);
    device.DrawMesh(quad, Matrix4(1.0f), ui);
    // No draw uses this rectangle. It is there to be dropped by the change of target, so that the
    // third draw has none.
    device.SetScissor(RectInt{0, 0, 5, 5});
    device.SetRenderTarget(std::make_shared<RenderTexture>(16, 16));
    device.DrawMesh(quad, Matrix4(1.0f), ui);
    EXPECT_THROW(device.SetScissor(RectInt{0, 0, -1, 5}), ArgumentOutOfRangeError);
    device.EndFrame();

    const auto draws = device.LastFrameOf<DrawCommand>();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0]->scissor, (RectInt{10, 20, 100, 50}));
    EXPECT_FALSE(draws[1]->scissor.has_value());
    EXPECT_FALSE(draws[2]->scissor.has_value());
    const auto scissors = device.LastFrameOf<SetScissorCommand>();
    // Two rectangles and one explicit reset. The reset that comes with the new target adds no
    // command of its own.
    ASSERT_EQ(scissors.size(), 3u);
    EXPECT_FALSE(scissors[1]->rect.has_value());

    device.BeginFrame();
    EXPECT_FALSE(device.Scissor().has_value());
    device.EndFrame();
}

TEST_F(NullRenderDeviceTest, RefusesCallsOutOfOrderOrWithMissingParts) {
    EXPECT_THROW(device.DrawMesh(quad, Matrix4(1.0f), ui), InvalidOperationError);
    EXPECT_THROW(device.Clear(true, true, Color{}), InvalidOperationError);
    EXPECT_THROW(device.EndFrame(), InvalidOperationError);
    device.BeginFrame();
    EXPECT_THROW(device.BeginFrame(), InvalidOperationError);
    EXPECT_THROW(device.DrawMesh(nullptr, Matrix4(1.0f), ui), ArgumentNullError);
    EXPECT_THROW(device.DrawMesh(quad, Matrix4(1.0f), nullptr), ArgumentNullError);
    // Both optional indices count from zero, so 1 is already past the end for this mesh and this
    // shader.
    EXPECT_THROW(device.DrawMesh(quad, Matrix4(1.0f), ui, 1), ArgumentOutOfRangeError);
    EXPECT_THROW(device.DrawMesh(quad, Matrix4(1.0f), ui, 0, 1), ArgumentOutOfRangeError);
    auto broken = Quad();
    // Two colours for four vertices. Setting them is accepted and the counts are compared at the
    // draw, so attributes can be filled one after another.
    broken->SetColors({Color{}, Color{}});
    EXPECT_THROW(device.DrawMesh(broken, Matrix4(1.0f), ui), InvalidOperationError);
    CameraData camera;
    camera.pixelRect = RectInt{0, 0, 0, 10};
    EXPECT_THROW(device.SetCamera(camera), ArgumentOutOfRangeError);
    device.EndFrame();
    EXPECT_TRUE(device.LastFrameOf<DrawCommand>().empty());
}

TEST_F(NullRenderDeviceTest, ResizeRaisesTheNewSizeOnce) {
    std::vector<Vector2Int> sizes;
    auto connection = device.Resized.Subscribe([&](Vector2Int size) { sizes.push_back(size); });
    device.SetScreenSize({1024, 768});
    // The same size again raises no event, so the list below has one entry.
    device.SetScreenSize({1024, 768});
    EXPECT_EQ(sizes, (std::vector<Vector2Int>{{1024, 768}}));
    EXPECT_EQ(device.ScreenSize(), Vector2Int(1024, 768));
    EXPECT_THROW(device.SetScreenSize({0, 768}), ArgumentOutOfRangeError);
    device.SetVSync(false);
    EXPECT_FALSE(device.VSync());
}
