#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/frame_clock.h"
#include "engine/app/main_loop.h"
#include "engine/http/curl_http_client.h"
#include "engine/io/data_folder.h"
#include "engine/io/preference_store.h"
#include "engine/localization/localization.h"
#include "engine/platform/application.h"
#include "engine/resources/asset_store.h"
#include "engine/resources/scene_loader.h"
#include "engine/scene/world.h"

namespace engine {

struct RuntimeOptions {
    std::filesystem::path dataDir;     // --data-dir; empty: from the environment
    std::filesystem::path assetsRoot;  // --assets; empty: AssetStore::DefaultRoot()
    bool headless = true;              // --window turns it off
    double fixedFrameTime = 1.0 / 30;  // --frame-time; 0: real time
    bool paced = false;                // --paced
    std::uint64_t maxFrames = 0;       // --frames; 0: until quit

    // Reads the options above; other arguments are left for the caller in `rest`. A malformed value
    // is an ArgumentOutOfRangeError naming the option.
    static RuntimeOptions Parse(const std::vector<std::string>& arguments, std::vector<std::string>* rest = nullptr);
};

// Everything the engine runs, built in dependency order and torn down in reverse: the scene
// objects go before the services they may still call from OnDestroy.
class Runtime {
public:
    explicit Runtime(const RuntimeOptions& options, Application& application = Application::Main(),
                     Localization& localization = Localization::Main());
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    // The running runtime while one exists; null otherwise.
    static Runtime* Current();

    Application& GetApplication() { return _application; }
    Localization& GetLocalization() { return _localization; }
    DataFolder& Data() { return _data; }
    PreferenceStore& Preferences() { return _preferences; }
    AssetStore& Assets() { return _assets; }
    CurlHttpClient& Http() { return _http; }
    World& GetWorld() { return *_world; }
    SceneRegistry& Scenes() { return _scenes; }
    SceneLoader& Loader() { return *_loader; }
    FrameClock& Clock() { return _clock; }
    MainLoop& Loop() { return *_loop; }

    std::uint64_t Run() { return _loop->Run(_maxFrames); }

private:
    Application& _application;
    Localization& _localization;
    DataFolder _data;
    PreferenceStore _preferences;
    AssetStore _assets;
    CurlHttpClient _http;
    SceneRegistry _scenes;
    FrameClock _clock;
    std::unique_ptr<World> _world;
    std::unique_ptr<SceneLoader> _loader;
    std::unique_ptr<MainLoop> _loop;
    std::uint64_t _maxFrames;
};

}  // namespace engine
