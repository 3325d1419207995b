/*
 * Records commands into a CommandBuffer, runs them on the null device and checks what the device
 * recorded. Targets are named by identifiers while recording and become real textures in Execute,
 * which is given the camera's target and size.
 */
#include <gtest/gtest.h>

#include "engine/base/errors.h"
#include "engine/render/command_buffer.h"
#include "engine/render/null_render_device.h"

using namespace engine;

namespace {

using Id = RenderTargetIdentifier;

TEST(CommandBuffer, ATemporaryIsGotAtTheCameraSizeUsedAndReleased) {
    NullRenderDevice device;
    auto low = std::make_shared<RenderTexture>(8, 4, false, FilterMode::Point);
    auto cameraTarget = std::make_shared<RenderTexture>(64, 32);
    CommandBuffer buffer;
    // A size of -1 stands for the camera's, so the 64 by 32 passed to Execute becomes the size of
    // temporary 7.
    buffer.GetTemporaryRT(7, -1, -1, false, FilterMode::Point);
    buffer.Blit(Id::CameraTarget(), Id::Temporary(7));
    buffer.Blit(Id::Temporary(7), Id::Texture(low));
    buffer.ReleaseTemporaryRT(7);
    buffer.SetGlobalTexture(Shader::PropertyToID("_Low"), Id::Texture(low));
    device.BeginFrame();
    buffer.Execute(device, cameraTarget, {64, 32});
    device.EndFrame();
    const auto blits = device.LastFrameOf<BlitCommand>();
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[0]->source, cameraTarget);
    EXPECT_EQ(blits[0]->destination->Width(), 64);
    EXPECT_EQ(blits[0]->destination->Filter(), FilterMode::Point);
    EXPECT_FALSE(blits[0]->destination->HasDepth());
    EXPECT_EQ(device.Temporaries().InUseCount(), 0u);
    EXPECT_EQ(device.GetGlobalTexture(Shader::PropertyToID("_Low")), low);
}

TEST(CommandBuffer, UsingATemporaryNotGotOrLeavingOneOutFailsAndLendsNothingOut) {
    NullRenderDevice device;
    device.BeginFrame();
    CommandBuffer unknown;
    unknown.Blit(Id::Temporary(3), Id::CameraTarget());
    EXPECT_THROW(unknown.Execute(device, nullptr, {16, 16}), InvalidOperationError);

    CommandBuffer kept;
    kept.GetTemporaryRT(1, 16, 16, false, FilterMode::Bilinear);
    // The temporary is never released in this buffer, so Execute throws. The count of zero
    // afterwards shows that the failed run still gave it back to the pool.
    EXPECT_THROW(kept.Execute(device, nullptr, {16, 16}), InvalidOperationError);
    EXPECT_EQ(device.Temporaries().InUseCount(), 0u);
    device.EndFrame();
}

}  // namespace
