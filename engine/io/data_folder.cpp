/*
 * Settles on one root folder, creates it, and hands out paths that cannot leave it, leaving the
 * containment check to ResolveInside.
 */
#include "engine/io/data_folder.h"

#include <cstdlib>

#include "engine/io/files.h"
#include "engine/io/io_errors.h"
#include "engine/io/safe_path.h"

namespace engine {

DataFolder::DataFolder(std::filesystem::path root) {
    if (root.empty()) throw IoError("the data folder has no path");
    Files::CreateDirectories(root);
    // Runs after the creation, so the whole path exists and its links can be resolved.
    _root = std::filesystem::weakly_canonical(root);
}

DataFolder DataFolder::FromEnvironment(const std::filesystem::path& explicitDir, std::string_view appName) {
    if (!explicitDir.empty()) return DataFolder(explicitDir);
    // A relative value is passed over and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return DataFolder(std::filesystem::path(xdg) / appName);
    if (const char* home = std::getenv("HOME"); home && *home)
        return DataFolder(std::filesystem::path(home) / ".local" / "share" / appName);
    throw IoError("no data folder: neither --data-dir, XDG_DATA_HOME nor HOME is set");
}

std::filesystem::path DataFolder::Resolve(std::string_view name) const {
    // Just one slash goes: "/asn.fdat" becomes "asn.fdat", while "//x" becomes "/x" and is refused
    // as absolute.
    if (!name.empty() && name.front() == '/') name.remove_prefix(1);
    return ResolveInside(_root, name);
}

}  // namespace engine
