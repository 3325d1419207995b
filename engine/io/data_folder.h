#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The application's persistent data folder: the one given on the command line (--data-dir), else
// $XDG_DATA_HOME/<app>, else ~/.local/share/<app>. Created when missing.
class DataFolder {
public:
    explicit DataFolder(std::filesystem::path root);
    // Resolves the folder from an explicit choice (may be empty) and the environment.
    static DataFolder FromEnvironment(const std::filesystem::path& explicitDir, std::string_view appName = "vorx");

    // The folder as text, without a trailing separator, so that callers may append "/name".
    std::string Path() const { return _root.string(); }
    const std::filesystem::path& Root() const { return _root; }

    // A file name from content or from a data file, resolved inside the folder. One leading "/"
    // is taken as the separator callers write ("/asn.fdat"); anything that leaves the folder is a
    // PathEscapeError.
    std::filesystem::path Resolve(std::string_view name) const;

private:
    std::filesystem::path _root;
};

}  // namespace engine
