/*
 * Stores builder functions under resource paths: Register and Get put each path through
 * IsValidPath first, so the map holds well-formed keys only, while Contains merely looks up and
 * answers false for a malformed path.
 */
#include "engine/scene/template_registry.h"

#include "engine/base/errors.h"

namespace engine {

bool TemplateRegistry::IsValidPath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        // "a//b" yields an empty segment at start 2 and is refused; "a/b" yields "a", then "b",
        // where no slash is left and the loop ends.
        const auto segment =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

void TemplateRegistry::Register(std::string_view path, Builder builder) {
    if (!IsValidPath(path)) throw InvalidOperationError("malformed template path \"" + std::string(path) + "\"");
    if (!builder) throw ArgumentNullError("template builder for \"" + std::string(path) + "\"");
    _builders.insert_or_assign(std::string(path), std::move(builder));
}

bool TemplateRegistry::Contains(std::string_view path) const { return _builders.find(path) != _builders.end(); }

const TemplateRegistry::Builder& TemplateRegistry::Get(std::string_view path) const {
    if (!IsValidPath(path)) throw InvalidOperationError("malformed template path \"" + std::string(path) + "\"");
    const auto it = _builders.find(path);
    if (it == _builders.end()) throw KeyNotFoundError("no template \"" + std::string(path) + "\"");
    // The reference points into the map and survives the registration of other paths, but not
    // Clear.
    return it->second;
}

}  // namespace engine
