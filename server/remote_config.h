#pragma once

#include <string>

#include "engine/json/raw_node.h"

namespace server {

// The remote configuration template with the server's own addresses put in at serving time.
class RemoteConfig {
public:
    static constexpr const char* Platform = "android";

    // The template must be an object whose "versions" is an object of version entries (objects);
    // std::runtime_error otherwise.
    explicit RemoteConfig(engine::RawNodePtr document);

    // baseUrl ends in "/". maintenance adds the platform to every "maintenance" list; versions below
    // minAppVersion are withdrawn, the newest withdrawn entry then standing under minAppVersion.
    std::string Build(const std::string& baseUrl, bool maintenance, int minAppVersion) const;

private:
    engine::RawNodePtr _document;
};

}  // namespace server
