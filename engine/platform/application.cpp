#include "engine/platform/application.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include "engine/base/log.h"

extern char** environ;

namespace engine {

Application& Application::Main() {
    static Application instance;
    return instance;
}

void Application::NotifyPause(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    Paused.Raise(paused);
}

void Application::Quit() {
    if (_quitRequested) return;
    _quitRequested = true;
    Quitting.Raise();
}

void Application::OpenUrl(std::string_view url) {
    const std::string address(url);
    const bool web = address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
    if (!web || address.find_first_of(" \t\r\n") != std::string::npos) {
        Log::Error("OpenURL refused: not a web address");
        return;
    }
    Log::Info("OpenURL: " + address);
    if (_headless) return;
    // Spawned directly, never through a shell, so the address cannot become a command.
    char program[] = "xdg-open";
    std::string argument = address;
    char* argv[] = {program, argument.data(), nullptr};
    pid_t pid = 0;
    const int result = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (result != 0) {
        Log::Error(std::string("OpenURL failed: ") + std::strerror(result));
        return;
    }
    // xdg-open hands the address over and exits; reap it so it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
}

}  // namespace engine
