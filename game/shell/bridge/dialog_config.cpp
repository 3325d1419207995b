/*
 * Builds native alert configs and converts them to and from the JSON text that crosses to the
 * plugin. ToJson and FromJson share the same eight keys, so a key changed in one must change in
 * the other, or the field silently falls back to its default.
 */
#include "game/shell/bridge/dialog_config.h"

#include "engine/json/json.h"
#include "game/core/raw_node_extension.h"

namespace game {

// The neutral label stays empty and both prompt counts stay 0.
DialogConfig::DialogConfig(std::string state, std::string title, std::string message, std::string positiveLabel,
                           std::string negativeLabel)
    : state(std::move(state)),
      title(std::move(title)),
      message(std::move(message)),
      pos_btn_label(std::move(positiveLabel)),
      neg_btn_label(std::move(negativeLabel)) {}

// The state is left empty here, and the two integers tell this overload from the five-string one.
DialogConfig::DialogConfig(std::string title, std::string message, std::string positiveLabel,
                           std::string negativeLabel, std::string neutralLabel, std::int32_t daysBeforePrompt,
                           std::int32_t launchesBeforePrompt)
    : title(std::move(title)),
      message(std::move(message)),
      pos_btn_label(std::move(positiveLabel)),
      neg_btn_label(std::move(negativeLabel)),
      neutral_btn_label(std::move(neutralLabel)),
      days_before_prompt(daysBeforePrompt),
      launches_before_prompt(launchesBeforePrompt) {}

std::string DialogConfig::ToJson() const {
    return engine::Json::Write(RawNode::Make({
        {"state", state},
        {"title", title},
        {"message", message},
        {"pos_btn_label", pos_btn_label},
        {"neg_btn_label", neg_btn_label},
        {"neutral_btn_label", neutral_btn_label},
        {"days_before_prompt", days_before_prompt},
        {"launches_before_prompt", launches_before_prompt},
    }));
}

// ParseNode throws on unreadable text before any field is set; after that, absent keys are filled
// in one by one. For {"title":"Rate"} the result has the title Rate, empty strings elsewhere and 0
// for both counts.
DialogConfig DialogConfig::FromJson(const std::string& json) {
    const RawNodePtr node = engine::Json::ParseNode(json);
    DialogConfig config;
    config.state = GetString(node, "state", "");
    config.title = GetString(node, "title", "");
    config.message = GetString(node, "message", "");
    config.pos_btn_label = GetString(node, "pos_btn_label", "");
    config.neg_btn_label = GetString(node, "neg_btn_label", "");
    config.neutral_btn_label = GetString(node, "neutral_btn_label", "");
    config.days_before_prompt = GetInt(node, "days_before_prompt", 0);
    config.launches_before_prompt = GetInt(node, "launches_before_prompt", 0);
    return config;
}

}  // namespace game
