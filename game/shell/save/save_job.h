#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/shell/save/threaded_job.h"

namespace game {

// The write of one save: the document's JSON text, taken on the main thread, is compressed,
// encoded and written to its slot on the worker thread.
class SaveJob final : public ThreadedJob {
public:
    SaveJob(std::string dataString, std::filesystem::path filePath);
    ~SaveJob() override { Join(); }

    // The save's Base64 text (the slot holds it and its checksum); empty when nothing was written.
    // Read once IsDone.
    const std::optional<std::string>& GetResult() const { return _result; }

protected:
    void ThreadFunction() override;

private:
    std::string _dataString;
    std::filesystem::path _filePath;
    std::optional<std::string> _result;
};

}  // namespace game
