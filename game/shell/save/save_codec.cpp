/*
 * Turns a document's text into slot text and back. The checksum is taken from the uncompressed
 * text, so decoding can compare it only after undoing Base64 and compression. Parsing comes last,
 * so text that fails its checksum never reaches the parser.
 */
#include "game/shell/save/save_codec.h"

#include "engine/base/base64.h"
#include "engine/base/errors.h"
#include "engine/base/md5.h"
#include "engine/json/json.h"
#include "game/shell/crypto_codecs.h"

namespace game {
namespace {

constexpr std::size_t ChecksumLength = 32;

// Upper-case hex digits are refused.
bool IsChecksum(std::string_view text) {
    if (text.size() != ChecksumLength) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Drops trailing line ends of either style, so "abc\r\n" gives "abc".
std::string_view TrimLineEnd(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

}  // namespace

std::string SaveCodec::Encode(std::string_view documentText) {
    const Bytes bytes(documentText.begin(), documentText.end());
    return engine::Base64::Encode(CryptoCodecs::Compress(bytes));
}

std::string SaveCodec::EncodeSlot(std::string_view documentText) {
    return SlotText(Encode(documentText), documentText);
}

std::string SaveCodec::SlotText(const std::string& encoded, std::string_view documentText) {
    return encoded + '\n' + engine::Md5::HexDigest(documentText);
}

engine::RawNodePtr SaveCodec::Decode(std::string_view fileText) {
    if (fileText.empty()) throw engine::FormatError("the slot is empty");
    std::string_view payload = fileText;
    std::string_view checksum;
    if (const auto lineEnd = fileText.find('\n'); lineEnd != std::string_view::npos) {
        payload = TrimLineEnd(fileText.substr(0, lineEnd));
        // Takes everything after the first line feed, so further text on a third line breaks the
        // 32-character length and is refused.
        checksum = TrimLineEnd(fileText.substr(lineEnd + 1));
        // An empty second line counts as no checksum: "abc\n" is decoded without the comparison.
        if (!checksum.empty() && !IsChecksum(checksum))
            throw engine::FormatError("the slot's checksum line is damaged");
    }
    const Bytes decoded = engine::Base64::Decode(payload);
    std::string text;
    try {
        const Bytes expanded = CryptoCodecs::Decompress(decoded);
        text.assign(expanded.begin(), expanded.end());
    } catch (const engine::Error&) {
        // Bytes that do not decompress are taken as plain JSON text; the checksum, if present,
        // still applies to them.
        text.assign(decoded.begin(), decoded.end());
    }
    if (!checksum.empty() && engine::Md5::HexDigest(text) != checksum)
        throw engine::FormatError("the slot's checksum does not match its document");
    const auto value = engine::Json::Parse(text);
    // Valid JSON can still be something other than an object, and callers rely on a non-null node.
    if (!value.IsNode() || !value.AsNode()) throw engine::FormatError("the save is no JSON object");
    return value.AsNode();
}

}  // namespace game
