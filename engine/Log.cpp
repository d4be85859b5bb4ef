// Log: sink registry and the standard sinks.
#include "engine/Log.h"

#include <algorithm>

namespace engine {
namespace {

// Sends each log line to the terminal, unless that is switched off or silenced, and then to the
// registered sinks, one after another within the same call. The sink list, the terminal switch and
// the silencing count sit in one object built on first use, so logging works even from static
// initialisers. File and capture sinks take themselves off the list when destroyed, because it
// holds plain pointers.
struct LogState {
    std::vector<LogSink*> sinks;
    int terminalOff = 0;  // counts silencing requests (nested captures)
    bool terminal = true;
};

LogState& State() {
    static LogState state;
    return state;
}

void WriteTerminal(LogLevel level, std::string_view message) {
    std::string line;
    line.reserve(message.size() + 3);
    line += Log::LevelLetter(level);
    line += ' ';
    line += message;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

namespace Log {

char LevelLetter(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return 'I';
        case LogLevel::Warning:
            return 'W';
        case LogLevel::Error:
            return 'E';
    }
    return '?';
}

void Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    if (state.terminal && state.terminalOff == 0) WriteTerminal(level, message);
    // Copy: a sink may remove itself while writing.
    auto sinks = state.sinks;
    for (LogSink* sink : sinks) sink->Write(level, message);
}

void AddSink(LogSink* sink) { State().sinks.push_back(sink); }

void RemoveSink(LogSink* sink) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void SetTerminal(bool enabled) { State().terminal = enabled; }

}  // namespace Log

FileLogSink::FileLogSink(const std::string& path) {
    file_ = std::fopen(path.c_str(), "a");
    // A file that fails to open never joins the list, so the sink stays silent and IsOpen() tells.
    if (file_) Log::AddSink(this);
}

FileLogSink::~FileLogSink() {
    if (file_) {
        // Leaves the list before the file closes, so no later line reaches a closed file.
        Log::RemoveSink(this);
        std::fclose(file_);
    }
}

void FileLogSink::Write(LogLevel level, std::string_view message) {
    if (!file_) return;
    std::fputc(Log::LevelLetter(level), file_);
    std::fputc(' ', file_);
    std::fwrite(message.data(), 1, message.size(), file_);
    std::fputc('\n', file_);
    // Flushed after each line, so what was logged is still in the file if the process crashes.
    std::fflush(file_);
}

LogCapture::LogCapture(bool silenceTerminal) : silenced_(silenceTerminal) {
    // With a flag instead of a count, an inner capture ending would bring the terminal back while
    // an outer one still lives; here the count only falls from 2 to 1.
    if (silenced_) State().terminalOff++;
    Log::AddSink(this);
}

LogCapture::~LogCapture() {
    Log::RemoveSink(this);
    if (silenced_) State().terminalOff--;
}

void LogCapture::Write(LogLevel level, std::string_view message) { lines_.push_back({level, std::string(message)}); }

std::vector<std::string> LogCapture::Messages() const {
    std::vector<std::string> out;
    for (const Line& line : lines_) out.push_back(line.message);
    return out;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (const Line& line : lines_)
        if (line.level == level) out.push_back(line.message);
    return out;
}

// Matches the whole message, not a part of it: "disk" does not match "disk full".
bool LogCapture::Contains(std::string_view message) const { return Count(message) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view message) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.level == level && l.message == message; });
}

int LogCapture::Count(std::string_view message) const {
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.message == message; }));
}

}  // namespace engine
