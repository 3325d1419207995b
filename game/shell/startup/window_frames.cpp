#include "game/shell/startup/window_frames.h"

#include "engine/platform/application.h"
#include "engine/render/gl/windowed_frame_driver.h"
#include "engine/render/render_device_factory.h"
#include "engine/ui/drawing/sprite_atlas.h"
#include "game/shell/loading/load_manager.h"

namespace game {
namespace {

class DrivenFrames final : public WindowFrames {
public:
    DrivenFrames(engine::MainLoop& loop, engine::World& world, engine::Application& application, engine::Input& input,
                 const std::filesystem::path& atlasRoot, bool unpaced)
        : _device(engine::CreateRenderDevice(false)) {
        application.SetHeadless(_device->BackendName() == "null");
        for (const auto& atlas : LoadManager::Atlases())
            engine::SpriteAtlasRegistry::Default().Add(engine::SpriteAtlas::LoadFolder(atlasRoot, atlas));
        _driver = std::make_unique<engine::WindowedFrameDriver>(loop, world, application, input, *_device);
        _driver->Install();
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
            if (done) done(result.written, result.message);
        });
    }

private:
    std::unique_ptr<engine::RenderDevice> _device;
    std::unique_ptr<engine::WindowedFrameDriver> _driver;
};

}  // namespace

std::unique_ptr<WindowFrames> WindowFrames::Open(engine::MainLoop& loop, engine::World& world,
                                                 engine::Application& application, engine::Input& input,
                                                 const std::filesystem::path& atlasRoot, bool unpaced) {
    return std::make_unique<DrivenFrames>(loop, world, application, input, atlasRoot, unpaced);
}

}  // namespace game
