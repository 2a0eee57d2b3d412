/*
 * Each line goes to standard error if echo is on, then to the sinks, and is stored last because
 * storing moves the entry away.
 */
#include "engine/Log.hpp"

#include <cstdio>

namespace engine {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogEntry entry{level, std::string(text)};
    if (_echo) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), entry.text.c_str());
    for (auto& sink : _sinks) sink(entry);
    _pending.push_back(std::move(entry));
}

// Swapping leaves the log empty, so lines are handed out once.
std::vector<LogEntry> Log::Take() {
    std::vector<LogEntry> out;
    out.swap(_pending);
    return out;
}

// Searches only lines not yet taken; case matters.
bool Log::Contains(std::string_view text) const {
    for (const auto& e : _pending)
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}

bool Log::Contains(LogLevel level, std::string_view text) const {
    for (const auto& e : _pending)
        if (e.level == level && e.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
