/*
 * Runs the game's frames through a render device and a windowed frame driver, hidden behind the
 * WindowFrames interface. DrivenFrames creates the device first, then registers the atlases, then
 * installs the driver, and takes them down in the reverse order.
 */
#include "game/shell/startup/window_frames.h"

#include <string>
#include <vector>

#include "engine/platform/application.h"
#include "engine/render/gl/windowed_frame_driver.h"
#include "engine/render/render_device_factory.h"
#include "engine/ui/drawing/sprite_atlas.h"
#include "game/shell/loading/load_manager.h"

namespace game {
namespace {

// The UI atlases a window's frames draw from, in the process-wide registry while the window lives:
// given back with it (before its device), so that a later window in the same process can add them
// again.
class RegisteredAtlases {
public:
    explicit RegisteredAtlases(const std::filesystem::path& root) {
        try {
            for (const auto& atlas : LoadManager::Atlases()) {
                auto loaded = engine::SpriteAtlas::LoadFolder(root, atlas);
                // Copied before the atlas is moved into the registry, after which the pointer no
                // longer holds it.
                const std::string name = loaded->Name();
                engine::SpriteAtlasRegistry::Default().Add(std::move(loaded));
                // Noted only once the registry has taken the atlas, so GiveBack removes nothing
                // this object did not add.
                _names.push_back(name);
            }
        } catch (...) {
            // A constructor that throws gets no destructor call, so the atlases added so far are
            // given back here: if the third fails to load, the first two are removed.
            GiveBack();
            throw;
        }
    }
    ~RegisteredAtlases() { GiveBack(); }
    RegisteredAtlases(const RegisteredAtlases&) = delete;
    RegisteredAtlases& operator=(const RegisteredAtlases&) = delete;

private:
    void GiveBack() {
        for (const auto& name : _names) engine::SpriteAtlasRegistry::Default().Remove(name);
        _names.clear();
    }

    std::vector<std::string> _names;
};

class DrivenFrames final : public WindowFrames {
public:
    DrivenFrames(engine::MainLoop& loop, engine::World& world, engine::Application& application, engine::Input& input,
                 const std::filesystem::path& atlasRoot, bool unpaced)
        : _device(engine::CreateRenderDevice(false)), _atlases(atlasRoot) {
        // Without a real display the backend is "null", and the application is told it runs
        // headless although a window was asked for.
        application.SetHeadless(_device->BackendName() == "null");
        _driver = std::make_unique<engine::WindowedFrameDriver>(loop, world, application, input, *_device);
        _driver->Install();
        // Both waits have to go: either one alone would still hold frames back.
        if (unpaced) {
            _device->SetVSync(false);
            _driver->SetCapFrameRate(false);
        }
    }
    // The driver gives the hooks back before the device goes.
    ~DrivenFrames() override { _driver.reset(); }

    void Frame() override { _driver->Frame(); }
    void RequestScreenshot(const std::filesystem::path& file,
                           std::function<void(bool, const std::string&)> done) override {
        _driver->RequestScreenshot(file, [done = std::move(done)](const engine::ScreenshotResult& result) {
            // An empty callback is allowed, and the result is then dropped.
            if (done) done(result.written, result.message);
        });
    }

private:
    // Declared first so that it is destroyed last, after the atlases and the driver that uses it.
    std::unique_ptr<engine::RenderDevice> _device;
    RegisteredAtlases _atlases;
    std::unique_ptr<engine::WindowedFrameDriver> _driver;
};

}  // namespace

std::unique_ptr<WindowFrames> WindowFrames::Open(engine::MainLoop& loop, engine::World& world,
                                                 engine::Application& application, engine::Input& input,
                                                 const std::filesystem::path& atlasRoot, bool unpaced) {
    return std::make_unique<DrivenFrames>(loop, world, application, input, atlasRoot, unpaced);
}

}  // namespace game
