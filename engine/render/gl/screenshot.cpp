/*
 * Reads back what a render device has drawn so far this frame, writes it as a PNG and words the
 * outcome for the user. A request holds at most one file, and OnFrameDrawn hands it to
 * TakeScreenshot inside the first qualifying frame.
 */
#include "engine/render/gl/screenshot.h"

#include <exception>

#include "engine/render/render_device.h"

namespace engine {

ScreenshotResult TakeScreenshot(RenderDevice& device, const std::filesystem::path& file) {
    if (!device.CanReadPixels())
        return {false, "no screenshot written: the " + std::string(device.BackendName()) +
                           " render device draws no pixels (headless)"};
    if (!device.InFrame()) return {false, "no screenshot written: no frame is being drawn"};
    const auto image = device.ReadPixels();
    if (!image || image->Empty()) return {false, "no screenshot written: the device returned no pixels"};
    try {
        image->WritePng(file);
    } catch (const std::exception& error) {
        return {false, "no screenshot written to " + file.string() + ": " + error.what()};
    }
    return {true, "screenshot written to " + file.string() + " (" + std::to_string(image->width) + "x" +
                      std::to_string(image->height) + ")"};
}

void ScreenshotRequest::Request(std::filesystem::path file, std::uint64_t afterFrames) {
    _file = std::move(file);
    _afterFrames = afterFrames;
}

std::optional<ScreenshotResult> ScreenshotRequest::OnFrameDrawn(RenderDevice& device) {
    // With afterFrames 3, calls made while FrameCount() is 0, 1 or 2 return nothing and the
    // request stays pending.
    if (!_file || device.FrameCount() < _afterFrames) return std::nullopt;
    const auto file = std::move(*_file);
    // Moving the path out leaves the optional engaged, so without this reset the same shot would
    // be taken again next frame, failed ones included.
    _file.reset();
    return TakeScreenshot(device, file);
}

}  // namespace engine
