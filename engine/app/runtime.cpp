/*
 * Parses the command line and builds the engine's services, world and loop into one object that is
 * reachable globally while it lives. The world, loader and loop hold on to each other or to the
 * services, which fixes the order of both construction and teardown. Only one runtime may exist at
 * a time.
 */
#include "engine/app/runtime.h"

#include <charconv>

#include "engine/base/errors.h"

namespace engine {
namespace {

Runtime*& CurrentRuntime() {
    static Runtime* current = nullptr;
    return current;
}

// Zero selects the measuring clock; FrameClock's own constructor would reject it as a fixed time.
FrameClock MakeClock(double fixedFrameTime) { return fixedFrameTime > 0 ? FrameClock(fixedFrameTime) : FrameClock(); }

double ParseNumber(const std::string& option, const std::string& text) {
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer must reach the end of the text, so "30x" is refused and not read as 30.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size() || value < 0)
        throw ArgumentOutOfRangeError(option + " \"" + text + "\"");
    return value;
}

}  // namespace

RuntimeOptions RuntimeOptions::Parse(const std::vector<std::string>& arguments, std::vector<std::string>* rest) {
    RuntimeOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Advances the loop's index as it reads, so the value is not taken for an option on the
        // next pass.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size()) throw ArgumentOutOfRangeError(argument + " needs a value");
            return arguments[++i];
        };
        if (argument == "--data-dir")
            options.dataDir = value();
        else if (argument == "--assets")
            options.assetsRoot = value();
        else if (argument == "--window")
            options.headless = false;
        else if (argument == "--headless")
            options.headless = true;
        else if (argument == "--paced")
            options.paced = true;
        else if (argument == "--frame-time")
            options.fixedFrameTime = ParseNumber(argument, value());
        else if (argument == "--frames")
            options.maxFrames = static_cast<std::uint64_t>(ParseNumber(argument, value()));
        else if (rest)
            rest->push_back(argument);
    }
    return options;
}

Runtime::Runtime(const RuntimeOptions& options, Application& application, Localization& localization)
    : _application(application),
      _localization(localization),
      _data(DataFolder::FromEnvironment(options.dataDir)),
      _preferences(_data.Root() / PreferenceStore::FileName),
      _assets(options.assetsRoot.empty() ? AssetStore::DefaultRoot() : options.assetsRoot),
      _clock(MakeClock(options.fixedFrameTime)),
      _world(std::make_unique<World>()),
      _loader(std::make_unique<SceneLoader>(*_world, _scenes)),
      _loop(std::make_unique<MainLoop>(*_world, _clock, application)),
      _maxFrames(options.maxFrames) {
    // The members are already built here, but throwing skips the destructor, so the running
    // runtime's registration stays untouched.
    if (CurrentRuntime() != nullptr) throw InvalidOperationError("a runtime is running already");
    _application.SetHeadless(options.headless);
    _loop->SetPaced(options.paced);
    _loop->SetHttpClient(&_http);
    _localization.LoadFolder(_assets.Root() / "localization");
    // Registered last: if an earlier step throws, no pointer to a half-built runtime is left
    // behind.
    CurrentRuntime() = this;
}

Runtime::~Runtime() {
    // Users go before what they use: the loop and the loader both refer to the world.
    _loop.reset();
    _loader.reset();
    _world.reset();
    // Cleared after the world is gone, so that code running during its destruction can still reach
    // Current().
    CurrentRuntime() = nullptr;
}

Runtime* Runtime::Current() { return CurrentRuntime(); }

}  // namespace engine
