/*
 * Builds the log line of a request from its method, path and status without copying the raw path.
 * DescribePath tries the fixed routes, then login, then the account routes, and answers with a
 * route name and at most a uid that parses. RequestLogLine escapes the method and the description,
 * so the line stays a single one whatever the client sent.
 */
#include "server/request_log.h"

#include <cstdio>

#include "server/account_store.h"
#include "server/server_routes.h"

namespace server {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The two segments after base, when exactly "uid/token" or "uid/token/" + suffix follow it.
bool SplitAccountPath(std::string_view path, std::string_view base, std::string_view suffix, std::string_view& uid) {
    if (!StartsWith(path, base))
        return false;
    // For base + "100001/abc/set" the uid is "100001", the token "abc" and the tail "/set". The
    // views point into path, so uid is valid only as long as path's text is.
    std::string_view rest = path.substr(base.size());
    std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos || slash == 0)
        return false;
    uid = rest.substr(0, slash);
    std::string_view after = rest.substr(slash + 1);
    std::size_t end = after.find('/');
    std::string_view token = after.substr(0, end);
    if (token.empty())
        return false;
    // Without a second slash the tail is empty, which matches only the empty suffix; "100001/abc/"
    // has the tail "/" and is refused there.
    std::string_view tail = end == std::string_view::npos ? std::string_view() : after.substr(end);
    return tail == suffix;
}

// The uid segment is the client's own text, so it is printed only when ParseUid accepts it.
std::string WithUid(ServerRoute route, std::string_view uid) {
    std::string line(RouteName(route));
    line += AccountStore::ParseUid(uid) ? " uid=" + std::string(uid) : std::string(" uid=(malformed)");
    return line;
}

}  // namespace

std::string EscapeForLog(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass the test for < 0x20;
        // as unsigned they go through unchanged, which keeps UTF-8 text readable.
        auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\\': out += "\\\\"; break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    // Room for the backslash, "x", two digits and the terminating zero: byte 0x1b
                    // becomes \x1b.
                    char hex[5];
                    std::snprintf(hex, sizeof(hex), "\\x%02x", byte);
                    out += hex;
                } else {
                    out.push_back(c);
                }
        }
    }
    return out;
}

std::string DescribePath(std::string_view path) {
    const std::pair<ServerRoute, std::string_view> fixed[] = {
        {ServerRoute::Config, Routes::Config},
        {ServerRoute::PatchNote, Routes::PatchNote},
        {ServerRoute::Ping, Routes::Ping},
        {ServerRoute::Content, Routes::Content},
    };
    for (const auto& [route, known] : fixed)
        if (path == known)
            return std::string(RouteName(route));
    // Login is matched as a whole path, since "1/" has no token segment and would fail as an
    // account path.
    if (path == std::string(Routes::Battle) + "1/")
        return std::string(RouteName(ServerRoute::Login));
    std::string_view uid;
    if (SplitAccountPath(path, Routes::Main, "/set", uid))
        return WithUid(ServerRoute::Set, uid);
    if (SplitAccountPath(path, Routes::Main, "/get", uid))
        return WithUid(ServerRoute::Get, uid);
    if (SplitAccountPath(path, Routes::Battle, "", uid))
        return WithUid(ServerRoute::Social, uid);
    return "unknown route";
}

std::string RequestLogLine(std::string_view method, std::string_view path, int status) {
    return EscapeForLog(method) + " " + EscapeForLog(DescribePath(path)) + " " + std::to_string(status);
}

}  // namespace server
