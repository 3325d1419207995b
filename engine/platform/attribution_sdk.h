#pragma once

#include <string>
#include <string_view>

namespace engine {

// The install-attribution service's stand-in: it keeps what it is given and logs what it is asked
// to do, and never reports any conversion data. The developer key is never logged.
class AttributionSdk {
public:
    AttributionSdk() = default;
    AttributionSdk(const AttributionSdk&) = delete;
    AttributionSdk& operator=(const AttributionSdk&) = delete;

    static AttributionSdk& Main();

    void SetDeveloperKey(std::string key);
    void SetAppId(std::string appId);
    // The scene object that would receive the install's conversion data.
    void GetConversionData(std::string receiverObjectName);
    void SetPushSenderNumber(std::string number);
    void Init(std::string developerKey);

    bool IsStarted() const { return _started; }
    const std::string& DeveloperKey() const { return _developerKey; }
    const std::string& AppId() const { return _appId; }
    const std::string& ConversionDataReceiver() const { return _receiver; }
    const std::string& PushSenderNumber() const { return _pushSender; }

private:
    std::string _developerKey;
    std::string _appId;
    std::string _receiver;
    std::string _pushSender;
    bool _started = false;
};

}  // namespace engine
