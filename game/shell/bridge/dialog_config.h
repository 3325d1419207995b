#pragma once

#include <cstdint>
#include <string>

namespace game {

// A native alert as the plugin shows it. The caller keeps the config to read the answer by its state.
struct DialogConfig {
    std::string state;
    std::string title;
    std::string message;
    std::string pos_btn_label;
    std::string neg_btn_label;
    std::string neutral_btn_label;
    std::int32_t days_before_prompt = 0;
    std::int32_t launches_before_prompt = 0;

    DialogConfig() = default;
    DialogConfig(std::string state, std::string title, std::string message, std::string positiveLabel,
                 std::string negativeLabel);
    // A rating prompt; it has no state.
    DialogConfig(std::string title, std::string message, std::string positiveLabel, std::string negativeLabel,
                 std::string neutralLabel, std::int32_t daysBeforePrompt, std::int32_t launchesBeforePrompt);

    // Compact JSON with the eight members in declared order.
    std::string ToJson() const;
    // Absent members keep their defaults; text that is not a JSON object is a FormatError.
    static DialogConfig FromJson(const std::string& json);
};

}  // namespace game
