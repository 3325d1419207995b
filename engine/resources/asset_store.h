#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/async_operation.h"

namespace engine {

class Model;
class World;

// The packaged resources, read from a folder (the repository's content/ or a given assets root)
// by resource path without extension: "Other/tips" is Other/tips.json or Other/tips.txt.
// Paths come from content, so they are resolved only inside the root (PathEscapeError otherwise).
class AssetStore {
public:
    explicit AssetStore(std::filesystem::path root);
    // $VORX_CONTENT_DIR when set, else the content/ folder of the source tree.
    static std::filesystem::path DefaultRoot();

    const std::filesystem::path& Root() const { return _root; }

    // The file of a resource path, trying the extensions in order; empty when none exists.
    std::filesystem::path Locate(std::string_view path, const std::vector<std::string>& extensions) const;

    // A text resource, loaded once and shared; null when there is none.
    std::shared_ptr<const std::string> TryLoadText(std::string_view path);
    // KeyNotFoundError when there is none.
    std::shared_ptr<const std::string> LoadText(std::string_view path);

    // A model (.gltf or .glb, see Model::Load), loaded once and shared; KeyNotFoundError when there
    // is none, FormatError when it is malformed.
    std::shared_ptr<const Model> LoadModel(std::string_view path);
    static const std::vector<std::string>& ModelExtensions();

    std::size_t CachedCount() const { return _texts.size() + _models.size(); }
    // Forgets every cached asset that only the store still holds. Finishes within the next frame.
    AsyncOperationPtr UnloadUnusedAssets(World& world);
    void ReleaseUnused();

    static const std::vector<std::string>& TextExtensions();

private:
    std::filesystem::path _root;
    std::map<std::string, std::shared_ptr<const std::string>, std::less<>> _texts;
    std::map<std::string, std::shared_ptr<const Model>, std::less<>> _models;
};

}  // namespace engine
