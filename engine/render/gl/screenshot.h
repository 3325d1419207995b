#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class RenderDevice;

struct ScreenshotResult {
    bool written = false;
    std::string message;  // a line for the user either way
};

// Writes what the device's current target holds so far this frame as a PNG: call it inside a frame,
// after drawing and before EndFrame. A device without pixels (the recording device) writes nothing and
// says so; a file that cannot be written is reported, not thrown.
ScreenshotResult TakeScreenshot(RenderDevice& device, const std::filesystem::path& file);

// A screenshot to take once a frame has been drawn: the frame driver offers it every drawn frame.
class ScreenshotRequest {
public:
    // Taken in the first frame drawn once the device has ended at least afterFrames frames (0: the
    // next frame drawn). A new request replaces one still pending.
    void Request(std::filesystem::path file, std::uint64_t afterFrames = 0);
    bool Pending() const { return _file.has_value(); }
    void Cancel() { _file.reset(); }

    // The result when this frame was the one; nothing otherwise.
    std::optional<ScreenshotResult> OnFrameDrawn(RenderDevice& device);

private:
    std::optional<std::filesystem::path> _file;
    std::uint64_t _afterFrames = 0;
};

}  // namespace engine
