// Log: the engine log with three levels and pluggable sinks (terminal, file, test capture).
// Messages carry their owner's bracketed tag ("[PREFS] ..."); the terminal sink writes "I ", "W " or "E ".
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// A destination for log lines. Sinks are called in the order they were added.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

namespace Log {
void Write(LogLevel level, std::string_view message);
inline void Info(std::string_view message) { Write(LogLevel::Info, message); }
inline void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
inline void Error(std::string_view message) { Write(LogLevel::Error, message); }

void AddSink(LogSink* sink);  // not owned; must be removed before it dies
void RemoveSink(LogSink* sink);
void SetTerminal(bool enabled);    // the standard-error sink, on by default
char LevelLetter(LogLevel level);  // 'I', 'W' or 'E'
}  // namespace Log

// Appends every line to a file ("I message"), for long runs and bug reports.
class FileLogSink : public LogSink {
public:
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    bool IsOpen() const { return file_ != nullptr; }
    void Write(LogLevel level, std::string_view message) override;

private:
    std::FILE* file_ = nullptr;
};

// Collects lines while alive; tests assert on exact messages.
class LogCapture : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string message;
    };

    explicit LogCapture(bool silenceTerminal = true);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view message) override;
    const std::vector<Line>& Lines() const { return lines_; }
    std::vector<std::string> Messages() const;
    std::vector<std::string> Messages(LogLevel level) const;
    bool Contains(std::string_view message) const;
    bool Contains(LogLevel level, std::string_view message) const;
    int Count(std::string_view message) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    bool silenced_;
};

}  // namespace engine
