/*
 * Turns an untrusted relative path into a full one in two stages: the text is checked first, then
 * the path is resolved on disk and compared with the root, which catches links the text cannot
 * show.
 */
#include "engine/io/safe_path.h"

#include <string>

#include "engine/io/io_errors.h"

namespace engine {
namespace {

// Compares whole elements, not characters: "/data/app2/x" is outside "/data/app", as "app2"
// differs from "app".
bool IsWithin(const std::filesystem::path& root, const std::filesystem::path& candidate) {
    auto r = root.begin();
    auto c = candidate.begin();
    for (; r != root.end(); ++r, ++c) {
        // A trailing separator of the root shows up as an empty last element.
        if (r->empty() && std::next(r) == root.end()) return true;
        if (c == candidate.end() || *r != *c) return false;
    }
    return true;
}

}  // namespace

std::filesystem::path ResolveInside(const std::filesystem::path& root, std::string_view relative) {
    const std::string text(relative);
    auto refuse = [&text](const char* why) { return PathEscapeError("path \"" + text + "\" refused: " + why); };
    if (text.empty()) throw refuse("empty");
    if (text.find('\0') != std::string::npos || text.find('\\') != std::string::npos) throw refuse("invalid character");
    const std::filesystem::path path(text);
    // Must precede the join below, where an absolute right-hand side would replace the root.
    if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) throw refuse("absolute");
    for (const auto& part : path)
        if (part == "..") throw refuse("leaves its folder");

    std::error_code error;
    // Both sides are resolved, so a root that is itself reached through a link still matches.
    const auto canonicalRoot = std::filesystem::weakly_canonical(root, error);
    if (error) throw refuse("root cannot be resolved");
    const auto resolved = std::filesystem::weakly_canonical(canonicalRoot / path, error);
    if (error) throw refuse("cannot be resolved");
    if (!IsWithin(canonicalRoot, resolved)) throw refuse("leaves its folder through a link");
    return resolved;
}

}  // namespace engine
