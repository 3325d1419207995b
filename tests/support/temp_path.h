#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace test_support {

// A path under the system's temp folder that only this process uses: suites of several checkouts run
// at the same time, and a name made of the test's name alone would be shared between them.
inline std::filesystem::path ProcessTempPath(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("vorx-" + std::to_string(::getpid()) + "-" + name);
}

}  // namespace test_support
