#pragma once

#include <optional>
#include <string_view>

namespace server {

// The paths the server answers; the configuration it serves points the game at them.
namespace Routes {
inline constexpr std::string_view Config = "/static/vorx_arena_config.json";
inline constexpr std::string_view PatchNote = "/static/patch_note.json";
inline constexpr std::string_view Ping = "/ts";
inline constexpr std::string_view Content = "/content.bin";
// Battle server base: device login at base + "1/", social binding at base + uid + "/" + auth.
inline constexpr std::string_view Battle = "/battle/";
// Main server base: cloud save at base + uid + "/" + auth + "/set", load at ... + "/get".
inline constexpr std::string_view Main = "/main/";
}  // namespace Routes

// The routes as fault injection names them.
enum class ServerRoute { Config, PatchNote, Ping, Content, Login, Social, Set, Get };

std::string_view RouteName(ServerRoute route);
std::optional<ServerRoute> RouteFromName(std::string_view name);

}  // namespace server
