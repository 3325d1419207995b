/*
 * Translates between a route and its fault-injection name, both ways through one table, so the two
 * directions cannot disagree.
 */
#include "server/server_routes.h"

#include <array>
#include <utility>

namespace server {
namespace {

// A new enumerator needs its pair here and a larger count; without one, RouteName answers
// "unknown" for it.
constexpr std::array<std::pair<ServerRoute, std::string_view>, 8> Names = {{
    {ServerRoute::Config, "config"},
    {ServerRoute::PatchNote, "patch_note"},
    {ServerRoute::Ping, "ping"},
    {ServerRoute::Content, "content"},
    {ServerRoute::Login, "login"},
    {ServerRoute::Social, "social"},
    {ServerRoute::Set, "set"},
    {ServerRoute::Get, "get"},
}};

}  // namespace

std::string_view RouteName(ServerRoute route) {
    for (const auto& [value, name] : Names)
        if (value == route)
            return name;
    return "unknown";
}

std::optional<ServerRoute> RouteFromName(std::string_view name) {
    for (const auto& [value, text] : Names)
        if (text == name)
            return value;
    return std::nullopt;
}

}  // namespace server
