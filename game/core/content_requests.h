#pragma once

#include <functional>
#include <optional>
#include <string>

#include "game/shell/crypto_codecs.h"

namespace game {

// The byte download that the description database asks of the request pump: the response
// handler gets the bytes (none when the download failed), then the error handler gets the error
// text (empty on success).
class IContentRequests {
public:
    using BytesCallback = std::function<void(const std::optional<Bytes>&)>;
    using ErrorCallback = std::function<void(const std::string&)>;

    virtual ~IContentRequests() = default;
    virtual void SendGetWWWBytesRequest(double time, const std::string& url, BytesCallback callbackBytes,
                                        ErrorCallback callbackError, bool isQueue) = 0;
};

}  // namespace game
