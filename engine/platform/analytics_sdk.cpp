/*
 * Records analytics as JSON lines in a local file. Each reporting call builds one object with a
 * UTC time and a kind, and Append writes it out before the call returns. Custom events carry the
 * user id held at that moment, so SetUserId has to come before the events meant to bear it; lines
 * already written do not change.
 */
#include "engine/platform/analytics_sdk.h"

#include <fcntl.h>
#include <unistd.h>

#include "engine/base/log.h"
#include "engine/json/json.h"
#include "engine/platform/device.h"

namespace engine {

AnalyticsSdk& AnalyticsSdk::Main() {
    static AnalyticsSdk instance;
    return instance;
}

void AnalyticsSdk::Start(std::string applicationId, std::string secretKey) {
    _applicationId = std::move(applicationId);
    _secretKey = std::move(secretKey);
    _started = true;
    // Reads the field because the parameter has been moved from. The secret key is stored but left
    // out of the line.
    Append(Json::Write(RawNode::Make({{"ts", Device::UtcNowSeconds()}, {"kind", "start"}, {"app", _applicationId}})));
}

void AnalyticsSdk::SetUserId(std::string userId) {
    _userId = std::move(userId);
    Append(Json::Write(RawNode::Make({{"ts", Device::UtcNowSeconds()}, {"kind", "user"}, {"user", _userId}})));
}

void AnalyticsSdk::CustomEvent(std::string_view name, const Parameters& parameters) {
    auto params = RawNode::Make();
    for (const auto& [key, value] : parameters) {
        // An integer stays a JSON number. Anything else must be a string, as std::get throws on
        // another alternative.
        if (const auto* number = std::get_if<std::int64_t>(&value))
            params->Set(key, static_cast<long long>(*number));
        else
            params->Set(key, std::get<std::string>(value));
    }
    // An event "win" with level = 3 for user "u1" gets the name "win", the user "u1" and a nested
    // params object holding level 3.
    Append(Json::Write(RawNode::Make(
        {{"ts", Device::UtcNowSeconds()}, {"kind", "event"}, {"name", name}, {"user", _userId}, {"params", params}})));
}

void AnalyticsSdk::SetReferralData(std::string_view source, std::string_view campaign, std::string_view content) {
    Append(Json::Write(RawNode::Make({{"ts", Device::UtcNowSeconds()},
                                      {"kind", "referral"},
                                      {"source", source},
                                      {"campaign", campaign},
                                      {"content", content}})));
}

void AnalyticsSdk::ReportError(std::string_view name, std::string_view message, std::string_view stackTrace) {
    Log::Error("analytics error " + std::string(name) + ": " + std::string(message));
    Append(Json::Write(RawNode::Make({{"ts", Device::UtcNowSeconds()},
                                      {"kind", "error"},
                                      {"name", name},
                                      {"message", message},
                                      {"stack", stackTrace}})));
}

void AnalyticsSdk::Append(const std::string& line) {
    // An empty path turns recording off without an error; ReportError still reaches the log.
    if (_file.empty()) return;
    // Created private to the user like every file of the data folder: the lines carry the account id.
    const int fd = ::open(_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error("analytics: cannot open " + _file.string());
        return;
    }
    // One write per line, so that lines from a crash are whole or absent.
    const std::string text = line + '\n';
    const ssize_t written = ::write(fd, text.data(), text.size());
    ::close(fd);
    // A short count is logged just like a failed write, and neither is tried again.
    if (written != static_cast<ssize_t>(text.size())) Log::Error("analytics: cannot write " + _file.string());
}

}  // namespace engine
