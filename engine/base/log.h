#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Plain log lines. Everything goes to stderr unless a sink is installed (tests capture lines).
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);

    // Replaces the output; an empty sink restores stderr. Returns the previous sink.
    static Sink SetSink(Sink sink);

    using Lines = std::vector<std::pair<LogLevel, std::string>>;
    // Keeps the lines this thread writes while it lives instead of writing them out, so that work
    // split across threads can write its lines afterwards in the order one thread would have.
    // The innermost one on a thread keeps them.
    class Collect {
    public:
        explicit Collect(Lines& into);
        ~Collect();
        Collect(const Collect&) = delete;
        Collect& operator=(const Collect&) = delete;

    private:
        Lines* _previous;
    };
    // Writes kept lines out, in order.
    static void Replay(const Lines& lines);

private:
    static void Write(LogLevel level, std::string_view line);
};

}  // namespace engine
