/*
 * Finds text and model resources under a root folder, loads them on first request and shares them
 * through two caches keyed by the path as requested. Callers and cache hold the same object by
 * shared pointer, so a sweep can tell from the reference count which entries nobody else uses. The
 * sweep runs directly or as an operation handed to a world.
 */
#include "engine/resources/asset_store.h"

#include <cstdlib>

#include "engine/base/errors.h"
#include "engine/base/source_tree.h"
#include "engine/io/files.h"
#include "engine/io/safe_path.h"
#include "engine/resources/model.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

class ReleaseOperation final : public AsyncOperation {
public:
    explicit ReleaseOperation(AssetStore& store) : _store(store) {}

protected:
    void Step() override {
        _store.ReleaseUnused();
        Finish();
    }

private:
    AssetStore& _store;  // the store outlives the frames of its own operations
};

}  // namespace

AssetStore::AssetStore(std::filesystem::path root) : _root(std::move(root)) {}

std::filesystem::path AssetStore::DefaultRoot() {
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("VORX_CONTENT_DIR"); dir && *dir) return dir;
    return engine::SourceTree() / "content";
}

const std::vector<std::string>& AssetStore::TextExtensions() {
    // The order decides between files of the same name: "a" finds a.json before a.txt. The empty
    // ending comes last and lets a path that already has its extension match as written.
    static const std::vector<std::string> extensions = {".json", ".txt", ".bytes", ""};
    return extensions;
}

std::filesystem::path AssetStore::Locate(std::string_view path, const std::vector<std::string>& extensions) const {
    for (const auto& extension : extensions) {
        const auto file = ResolveInside(_root, std::string(path) + extension);
        if (Files::Exists(file)) return file;
    }
    // An empty path stands for not found, and both loaders test for it.
    return {};
}

std::shared_ptr<const std::string> AssetStore::TryLoadText(std::string_view path) {
    if (const auto it = _texts.find(path); it != _texts.end()) return it->second;
    const auto file = Locate(path, TextExtensions());
    // A miss is not cached, so a file added later is found by the next request.
    if (file.empty()) return nullptr;
    auto text = std::make_shared<const std::string>(Files::ReadAllText(file));
    _texts.emplace(std::string(path), text);
    return text;
}

std::shared_ptr<const std::string> AssetStore::LoadText(std::string_view path) {
    auto text = TryLoadText(path);
    if (!text) throw KeyNotFoundError("no text resource \"" + std::string(path) + "\"");
    return text;
}

const std::vector<std::string>& AssetStore::ModelExtensions() {
    static const std::vector<std::string> extensions = {".gltf", ".glb"};
    return extensions;
}

std::shared_ptr<const Model> AssetStore::LoadModel(std::string_view path) {
    if (const auto it = _models.find(path); it != _models.end()) return it->second;
    const auto file = Locate(path, ModelExtensions());
    if (file.empty()) throw KeyNotFoundError("no model resource \"" + std::string(path) + "\"");
    auto model = Model::Load(file);
    // Reached only once loading has succeeded, so a load that throws leaves no entry behind.
    _models.emplace(std::string(path), model);
    return model;
}

void AssetStore::ReleaseUnused() {
    for (auto it = _texts.begin(); it != _texts.end();) {
        // A count of 1 means that only the cache still holds the text. The iterator comes from
        // erase because the erased one is no longer valid.
        if (it->second.use_count() == 1)
            it = _texts.erase(it);
        else
            ++it;
    }
    for (auto it = _models.begin(); it != _models.end();) {
        if (it->second.use_count() == 1)
            it = _models.erase(it);
        else
            ++it;
    }
}

AsyncOperationPtr AssetStore::UnloadUnusedAssets(World& world) {
    auto operation = std::make_shared<ReleaseOperation>(*this);
    world.AddOperation(operation);
    return operation;
}

}  // namespace engine
