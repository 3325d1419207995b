#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/graphic.h"
#include "game/shell/manager_base.h"
#include "game/shell/scenes/scene_host.h"

namespace game {

class ILoadingHost;
class LocationScreenController;
class ScreenLoaderBase;

// The sprites of one atlas folder: name within the folder and the sprite.
using AtlasSprites = std::vector<std::pair<std::string, std::shared_ptr<const engine::Sprite>>>;

// Reads the PNG sprites of the atlas folders under a root: <root>/<atlas>/<name>.png.
AtlasSprites ReadAtlasFolder(const std::filesystem::path& root, const std::string& atlas);

// Puts a loading screen over everything while a scene switch or a cloud load runs, and is the
// game's sprite dictionary by path ("UI/_Pixel").
class LoadManager : public ManagerBase, public ILoadingScreen {
public:
    using AtlasReader = std::function<AtlasSprites(const std::string& atlas)>;
    static const std::vector<std::string>& Atlases();

    // Provided by the scene, non-owning; the tutorial and location screens may be absent.
    ScreenLoaderBase* DefaultScreen = nullptr;
    ScreenLoaderBase* TutorialScreen = nullptr;
    LocationScreenController* LocationScreen = nullptr;

    // Before Init; without one the atlases are read from the assets' "atlases" folder.
    void SetAtlasReader(AtlasReader reader) { _atlasReader = std::move(reader); }

    void Init(GameManager* gameManager) override;
    void Init(ILoadingHost* host);
    void Dispose() override {}

    void Show() override;
    void Hide() override;
    void SetProgress(float progress) override;
    void SetLocationScreen();
    void SetTutorialScreen();
    ScreenLoaderBase* CurrentScreen() const { return _currentScreen; }
    bool IsShow() const { return _isShow; }

    // Null, silently for an empty path and with an error logged for an unknown one.
    std::shared_ptr<const engine::Sprite> GetSprite(const std::string& path) const;
    // Forgets every sprite whose path contains the text.
    void UnLoadAtlas(const std::string& path);
    std::size_t SpriteCount() const { return _allSprites.size(); }

private:
    void LoadAtlas(const std::string& atlas);

    ScreenLoaderBase* _currentScreen = nullptr;  // non-owning: one of the screens above
    ILoadingHost* _manager = nullptr;           // non-owning
    std::map<std::string, std::shared_ptr<const engine::Sprite>> _allSprites;
    bool _isShow = false;
    AtlasReader _atlasReader;
};

}  // namespace game
