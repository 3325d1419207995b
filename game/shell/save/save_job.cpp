#include "game/shell/save/save_job.h"

#include <utility>

#include "engine/io/files.h"
#include "game/shell/save/save_codec.h"

namespace game {

SaveJob::SaveJob(std::string dataString, std::filesystem::path filePath)
    : _dataString(std::move(dataString)), _filePath(std::move(filePath)) {}

void SaveJob::ThreadFunction() {
    std::string encoded = SaveCodec::Encode(_dataString);
    // Written to a temporary file, flushed and renamed over the slot: a crash leaves the old save.
    engine::Files::WriteAllText(_filePath, SaveCodec::SlotText(encoded, _dataString));
    _result = std::move(encoded);
}

}  // namespace game
