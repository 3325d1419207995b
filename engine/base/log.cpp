/*
 * Routes each log line to one of three places: the calling thread's collector, the installed sink,
 * or stderr. The level methods and Replay all end in Write, which makes that choice. The sink is
 * shared and guarded by a mutex, while the collector pointer is per thread and needs no lock.
 */
#include "engine/base/log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

thread_local Log::Lines* collecting = nullptr;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
        case LogLevel::Info: break;
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    auto previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

// Collectors nest by remembering the one they replace, so they must end in reverse order and on
// the thread that created them.
Log::Collect::Collect(Lines& into) : _previous(collecting) { collecting = &into; }
Log::Collect::~Collect() { collecting = _previous; }

void Log::Replay(const Lines& lines) {
    // Going through Write means an active collector on this thread captures replayed lines too.
    for (const auto& [level, line] : lines) Write(level, line);
}

// Worker threads log too (the save writer), so output is serialised.
void Log::Write(LogLevel level, std::string_view line) {
    if (collecting) {
        collecting->emplace_back(level, std::string(line));
        return;
    }
    std::lock_guard lock(SinkMutex());
    if (CurrentSink()) {
        // The sink runs with the mutex held, so it must not log or call SetSink itself.
        CurrentSink()(level, line);
        return;
    }
    // The view need not end in a zero byte, hence the explicit length.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
}

}  // namespace engine
