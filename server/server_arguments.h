#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "server/game_server.h"

namespace server {

class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct ServerArguments {
    GameServerOptions Options;
    // Set by --data-dir: the folder that holds the database, created private by the server's start.
    std::string DataDir;
    bool Help = false;
};

// The command line of vorx-server without the program name; ArgumentError names the fault.
ServerArguments ParseServerArguments(const std::vector<std::string>& arguments);

// The --help text.
std::string ServerUsage();

}  // namespace server
