#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

const char* LogLevelName(LogLevel level);

// The game's log. Lines are kept until taken (the headless dump and tests read them) and can be
// echoed to standard error. Callers never pass secrets here.
class Log {
public:
    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    void SetEcho(bool echo) { _echo = echo; }
    void AddSink(std::function<void(const LogEntry&)> sink) { _sinks.push_back(std::move(sink)); }

    // Lines written since the last Take, oldest first.
    std::vector<LogEntry> Take();
    const std::vector<LogEntry>& Pending() const { return _pending; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;

private:
    std::vector<LogEntry> _pending;
    std::vector<std::function<void(const LogEntry&)>> _sinks;
    bool _echo = false;
};

}  // namespace engine
