/*
 * Serves sprites by path and drives one loading screen at a time. Init reads the atlas folders
 * into a map, hands the host to the screens and makes DefaultScreen current. A caller picks
 * another screen with SetLocationScreen or SetTutorialScreen before Show; SetProgress and Hide
 * then go to that current screen, and Hide makes the default current again. A sprite gets its path
 * and the size from the PNG header; no pixels are decoded here.
 */
#include "game/shell/loading/load_manager.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "engine/base/log.h"
#include "engine/resources/asset_store.h"
#include "engine/scene/game_object.h"
#include "game/shell/game_manager.h"
#include "game/shell/loading/loading_screens.h"

namespace game {
namespace {

// The width and height of a PNG from its header; nullopt for anything that is not one.
std::optional<engine::Vector2> PngSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> header{};
    // A file shorter than 24 bytes fails here, so the fixed offsets read below have data.
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
    static constexpr std::array<unsigned char, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature.begin(), signature.end(), header.begin())) return std::nullopt;
    auto read32 = [&](std::size_t at) {
        return (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
               (std::uint32_t{header[at + 2]} << 8) | std::uint32_t{header[at + 3]};
    };
    // PNG stores both numbers big-endian: width at byte 16, height at byte 20. Bytes 00 00 02 80
    // give 0x280, which is 640.
    return engine::Vector2(static_cast<float>(read32(16)), static_cast<float>(read32(20)));
}

}  // namespace

AtlasSprites ReadAtlasFolder(const std::filesystem::path& root, const std::string& atlas) {
    AtlasSprites sprites;
    const auto folder = root / atlas;
    std::error_code error;
    // With the error_code argument a missing folder gives false instead of an exception, so it
    // costs a warning and an empty atlas.
    if (!std::filesystem::is_directory(folder, error)) {
        engine::Log::Warning("sprite atlas \"" + atlas + "\" not found");
        return sprites;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".png") files.push_back(entry.path());
    // Directory iteration has no defined order; sorting keeps the result the same from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const auto size = PngSize(file);
        if (!size) {
            engine::Log::Warning("sprite atlas \"" + atlas + "\": " + file.filename().string() + " is not a PNG");
            continue;
        }
        const auto name = file.stem().string();
        sprites.emplace_back(name, std::make_shared<const engine::Sprite>(engine::Sprite{atlas + "/" + name, *size}));
    }
    return sprites;
}

const std::vector<std::string>& LoadManager::Atlases() {
    static const std::vector<std::string> atlases = {"UI", "Store", "GlobalMap", "Items", "Hud"};
    return atlases;
}

void LoadManager::Init(GameManager* gameManager) {
    // A reader set beforehand wins. The lambda holds its own copy of the root path, so it does not
    // depend on this scope.
    if (!_atlasReader && gameManager) {
        const auto root = gameManager->Assets().Root() / "atlases";
        _atlasReader = [root](const std::string& atlas) { return ReadAtlasFolder(root, atlas); };
    }
    // The cast selects the ILoadingHost overload; passing gameManager as it is would call this
    // method again without end. A null pointer stays null through it.
    Init(static_cast<ILoadingHost*>(gameManager));
}

void LoadManager::Init(ILoadingHost* host) {
    _manager = host;
    for (const auto& atlas : Atlases()) LoadAtlas(atlas);
    if (DefaultScreen) DefaultScreen->Init(host);
    if (TutorialScreen) {
        TutorialScreen->Init(host);
        if (TutorialScreen->Root) TutorialScreen->Root->SetActive(false);
    }
    if (LocationScreen) {
        LocationScreen->Init(host);
        if (LocationScreen->Root) LocationScreen->Root->SetActive(false);
    }
    _currentScreen = DefaultScreen;
}

void LoadManager::LoadAtlas(const std::string& atlas) {
    if (!_atlasReader) return;
    for (auto& [name, sprite] : _atlasReader(atlas)) _allSprites[atlas + "/" + name] = std::move(sprite);
}

void LoadManager::Show() {
    // A repeated Show is ignored, so the running fade is not restarted.
    if (_isShow) return;
    if (_currentScreen) _currentScreen->Show();
    _isShow = true;
}

void LoadManager::Hide() {
    if (_currentScreen) _currentScreen->Hide();
    // The choice of a special screen lasts for one showing; the next Show uses the default unless
    // a screen is picked again.
    _currentScreen = DefaultScreen;
    _isShow = false;
}

void LoadManager::SetProgress(float progress) {
    if (_currentScreen) _currentScreen->SetProgress(progress);
}

void LoadManager::SetLocationScreen() {
    if (LocationScreen) _currentScreen = LocationScreen;
}

void LoadManager::SetTutorialScreen() {
    if (TutorialScreen) _currentScreen = TutorialScreen;
}

std::shared_ptr<const engine::Sprite> LoadManager::GetSprite(const std::string& path) const {
    if (path.empty()) return nullptr;
    const auto found = _allSprites.find(path);
    if (found != _allSprites.end()) return found->second;
    engine::Log::Error("sprite error load -> " + path);
    return nullptr;
}

void LoadManager::UnLoadAtlas(const std::string& path) {
    // The match may fall anywhere in the key, so "Items" also removes a sprite "UI/ItemsFrame".
    // Holders of a removed sprite keep it through their shared pointer.
    std::erase_if(_allSprites, [&](const auto& entry) { return entry.first.find(path) != std::string::npos; });
}

}  // namespace game
