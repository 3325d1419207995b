#include "game/shell/save/save_codec.h"

#include "engine/base/base64.h"
#include "engine/base/errors.h"
#include "engine/json/json.h"
#include "game/shell/crypto_codecs.h"

namespace game {

std::string SaveCodec::Encode(std::string_view documentText) {
    const Bytes bytes(documentText.begin(), documentText.end());
    return engine::Base64::Encode(CryptoCodecs::Compress(bytes));
}

engine::RawNodePtr SaveCodec::Decode(std::string_view fileText) {
    if (fileText.empty()) throw engine::FormatError("the slot is empty");
    const Bytes decoded = engine::Base64::Decode(fileText);
    std::string text;
    try {
        const Bytes expanded = CryptoCodecs::Decompress(decoded);
        text.assign(expanded.begin(), expanded.end());
    } catch (const engine::Error&) {
        text.assign(decoded.begin(), decoded.end());
    }
    const auto value = engine::Json::Parse(text);
    if (!value.IsNode() || !value.AsNode()) throw engine::FormatError("the save is no JSON object");
    return value.AsNode();
}

}  // namespace game
