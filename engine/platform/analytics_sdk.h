#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// The analytics service's stand-in: custom events, referral data and error reports become JSON
// lines appended to a file (in the data folder), one object per line, so a run can be read back.
// Without a file they only go to the log.
class AnalyticsSdk {
public:
    static constexpr const char* DefaultFileName = "analytics.jsonl";

    using ParameterValue = std::variant<std::int64_t, std::string>;
    using Parameters = std::vector<std::pair<std::string, ParameterValue>>;

    AnalyticsSdk() = default;
    AnalyticsSdk(const AnalyticsSdk&) = delete;
    AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

    static AnalyticsSdk& Main();

    void SetOutputFile(std::filesystem::path file) { _file = std::move(file); }
    const std::filesystem::path& OutputFile() const { return _file; }

    // The secret key is kept only to be handed on; it is never written out.
    void Start(std::string applicationId, std::string secretKey);
    bool IsStarted() const { return _started; }
    const std::string& ApplicationId() const { return _applicationId; }
    void SetUserId(std::string userId);
    const std::string& UserId() const { return _userId; }

    void CustomEvent(std::string_view name, const Parameters& parameters);
    void SetReferralData(std::string_view source, std::string_view campaign, std::string_view content);
    // Reports an error of the game: a name, a message and, when there is one, a stack trace.
    void ReportError(std::string_view name, std::string_view message, std::string_view stackTrace = {});

private:
    void Append(const std::string& line);

    std::filesystem::path _file;
    std::string _applicationId;
    std::string _secretKey;
    std::string _userId;
    bool _started = false;
};

}  // namespace engine
