#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class GameObject;

// Object templates: builder functions that fill a fresh root object with components and children,
// registered by resource path ("UI/Dialogs/Confirm"). There is no editor; these are the prefabs.
class TemplateRegistry {
public:
    using Builder = std::function<void(GameObject& root)>;

    // A path already registered is replaced.
    void Register(std::string_view path, Builder builder);
    bool Contains(std::string_view path) const;
    // KeyNotFoundError for a path nobody registered; InvalidOperationError for a malformed one.
    const Builder& Get(std::string_view path) const;
    void Clear() { _builders.clear(); }

    // "a/b", without "." or ".." segments, empty segments or a leading "/"; anything else is refused.
    static bool IsValidPath(std::string_view path);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, Builder, Hash, std::equal_to<>> _builders;
};

}  // namespace engine
