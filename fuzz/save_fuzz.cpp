// A damaged or hostile save file is refused with one of our errors; whatever decodes is a JSON
// object that encodes and decodes back to itself.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/base/errors.h"
#include "engine/json/json.h"
#include "game/shell/save/save_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::RawNodePtr document;
    try {
        document = game::SaveCodec::Decode(text);
    } catch (const engine::Error&) {
        return 0;
    }
    if (!document) std::abort();
    const auto written = engine::Json::Write(document);
    const auto again = game::SaveCodec::Decode(game::SaveCodec::Encode(written));
    if (!engine::DeepEquals(again, document)) std::abort();
    // A slot file with its checksum line decodes to the same document.
    if (!engine::DeepEquals(game::SaveCodec::Decode(game::SaveCodec::EncodeSlot(written)), document)) std::abort();
    return 0;
}
