#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Whole-file operations on full paths. Failures are IoError with the path and the reason.
// Writes go to a temporary file beside the target that is flushed and then renamed over it, so a
// crash leaves either the old or the new content, never a torn file. New files are private to the
// user (mode 0600): the data folder holds account credentials.
class Files {
public:
    static bool Exists(const std::filesystem::path& path);
    static std::string ReadAllText(const std::filesystem::path& path);
    static std::vector<std::uint8_t> ReadAllBytes(const std::filesystem::path& path);
    static void WriteAllText(const std::filesystem::path& path, std::string_view text);
    static void WriteAllBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
    // Deleting a file that is not there does nothing.
    static void Delete(const std::filesystem::path& path);
    // The target must not exist (as with the platform's file move); IoError otherwise.
    static void Move(const std::filesystem::path& from, const std::filesystem::path& to);
    // Renames over the target in one step: a reader sees either the old file or the new one.
    static void Replace(const std::filesystem::path& from, const std::filesystem::path& to);
    static void CreateDirectories(const std::filesystem::path& path);

private:
    static void WriteAtomically(const std::filesystem::path& path, const void* data, std::size_t size);
};

}  // namespace engine
