#pragma once

#include <string>
#include <string_view>

namespace server {

// Control characters (and backslash) as \n, \r, \t, \\ or \xHH, so that no logged text can end a
// line or forge one.
std::string EscapeForLog(std::string_view text);

// What a request line may say about a path: the route's name and, for the account routes, the
// uid when it is a well-formed one ("set uid=100001"); "unknown route" for anything else. The
// token, and whatever else the path holds, is never part of it.
std::string DescribePath(std::string_view path);

// "METHOD description status", escaped.
std::string RequestLogLine(std::string_view method, std::string_view path, int status);

}  // namespace server
