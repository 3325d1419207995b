#pragma once

#include <cstddef>
#include <memory>

#include "engine/base/math.h"

namespace engine {

class RenderDevice;
class UiRenderer;
class World;

// For code that builds UI graphics and draws them in one file (tools, tests, benchmarks), without
// the render device's headers.

// The recording device (headless, no pixels).
std::shared_ptr<RenderDevice> MakeRecordingDevice(Vector2Int screenSize);
// An OpenGL window of that size without vsync; null when there is no display or no GL 3.3.
std::shared_ptr<RenderDevice> MakeWindowDevice(Vector2Int size);
// One whole frame: BeginFrame, clear, every canvas of the world, EndFrame. Returns the draws made.
int DrawUiFrame(RenderDevice& device, UiRenderer& renderer, const World& world, Color clear = {0, 0, 0, 1});

}  // namespace engine
