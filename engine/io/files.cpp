/*
 * Reads and writes whole files, turning failures into IoError through one helper that names the
 * operation, the path and the reason. Both public writers end in WriteAtomically, which fills a
 * temporary file, flushes it and renames it over the target. Steps that can fail either use the
 * error_code overloads of std::filesystem or read errno straight after the system call.
 */
#include "engine/io/files.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/io/io_errors.h"

namespace engine {
namespace {

IoError Failure(const char* what, const std::filesystem::path& path, const std::string& reason) {
    return IoError(std::string(what) + " \"" + path.string() + "\" failed: " + reason);
}

std::string ErrnoText() { return std::strerror(errno); }

// Shared by the text and byte readers; an empty file gives an empty container.
template <class Container>
Container ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Failure("reading", path, std::filesystem::exists(path) ? "cannot open" : "no such file");
    Container content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw Failure("reading", path, "read error");
    return content;
}

}  // namespace

// False for a directory, and also when the path cannot be examined, since the error is dropped.
bool Files::Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string Files::ReadAllText(const std::filesystem::path& path) { return ReadWhole<std::string>(path); }

std::vector<std::uint8_t> Files::ReadAllBytes(const std::filesystem::path& path) {
    return ReadWhole<std::vector<std::uint8_t>>(path);
}

void Files::WriteAllText(const std::filesystem::path& path, std::string_view text) {
    WriteAtomically(path, text.data(), text.size());
}

void Files::WriteAllBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    WriteAtomically(path, bytes.data(), bytes.size());
}

void Files::WriteAtomically(const std::filesystem::path& path, const void* data, std::size_t size) {
    std::filesystem::path temp = path;
    static std::atomic<unsigned> counter{0};
    // The process id keeps processes apart and the atomic counter keeps threads apart, so two
    // writers of one target never share a temporary file. Being a suffix, it also keeps the file
    // in the target's folder, as rename cannot cross file systems.
    temp += ".tmp" + std::to_string(::getpid()) + "." + std::to_string(counter++);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw Failure("writing", path, ErrnoText());
    const auto* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    while (written < size) {
        // One call may take less than asked: if 4096 of 10000 bytes go through, the next call
        // starts at offset 4096 with 5904 left.
        const ssize_t n = ::write(fd, bytes + written, size - written);
        if (n < 0) {
            // A signal came before anything was written, so the same range is tried again.
            if (errno == EINTR) continue;
            // Copied before close and unlink, which may overwrite errno.
            const std::string reason = ErrnoText();
            ::close(fd);
            ::unlink(temp.c_str());
            throw Failure("writing", path, reason);
        }
        written += static_cast<std::size_t>(n);
    }
    // The content must be on disk before the rename, or a crash could leave the target's name on
    // incomplete data.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const std::string reason = ErrnoText();
        ::unlink(temp.c_str());
        throw Failure("writing", path, reason);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string reason = ErrnoText();
        ::unlink(temp.c_str());
        throw Failure("writing", path, reason);
    }
}

void Files::Delete(const std::filesystem::path& path) {
    std::error_code error;
    // A missing file makes remove return false without setting the error.
    std::filesystem::remove(path, error);
    if (error) throw Failure("deleting", path, error.message());
}

void Files::Move(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
    if (!std::filesystem::exists(from, error)) throw Failure("moving", from, "no such file");
    // Checked here because a POSIX rename would silently replace an existing file.
    if (std::filesystem::exists(to, error)) throw Failure("moving to", to, "the target exists");
    std::filesystem::rename(from, to, error);
    if (error) throw Failure("moving", from, error.message());
}

void Files::Replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) throw Failure("replacing", to, ErrnoText());
}

void Files::CreateDirectories(const std::filesystem::path& path) {
    std::error_code error;
    // Folders that already exist are no error.
    std::filesystem::create_directories(path, error);
    if (error) throw Failure("creating", path, error.message());
}

}  // namespace engine
