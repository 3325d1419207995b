#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Application;
class Input;
class MainLoop;
class World;
}  // namespace engine

namespace game {

// The game's frames in a window: the render device, the UI drawing and the window's input. Kept in
// a file of its own, away from the UI's names, which the raster image shares.
class WindowFrames {
public:
    virtual ~WindowFrames() = default;
    // Opens the window (the recording device when there is no display) and takes the loop's hooks.
    // Unpaced, frames wait neither for the display nor for the frame rate.
    static std::unique_ptr<WindowFrames> Open(engine::MainLoop& loop, engine::World& world,
                                              engine::Application& application, engine::Input& input,
                                              const std::filesystem::path& atlasRoot, bool unpaced = false);
    // One frame of the loop, drawn, with the input aged and the frame rate capped.
    virtual void Frame() = 0;
    // Taken at the end of the next frame drawn; done gets whether a file was written and a line
    // for the user (the recording device writes nothing and says so).
    virtual void RequestScreenshot(const std::filesystem::path& file,
                                   std::function<void(bool written, const std::string& message)> done) = 0;
};

}  // namespace game
