// GondolaRun: runs the real program as a child process for end-to-end tests and parses what it
// reports — the exit status, the log lines on standard error and the headless summary line.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/ChildProcess.h"

struct GondolaResult {
    int status = -1;                             // the exit status; 128 + N when killed by signal N
    std::string out;                             // standard output
    std::string err;                             // standard error: the log, then the summary line
    std::map<std::string, std::string> summary;  // the fields of "summary: k=v ..."

    std::vector<std::string> ErrLines() const;
    bool Logged(const std::string& line) const;  // an exact line of standard error
    double Number(const std::string& key) const;
};

struct RunOptions {
    bool ordinaryUser = false;                               // as nobody when the tests run as root
    std::vector<std::pair<std::string, std::string>> env{};  // added to (or replacing in) the environment
};

// One run of gondola (the one built with the tests, or GP_GONDOLA's) going on in the background.
// A run still going when it is destroyed is killed.
class GondolaProcess {
public:
    explicit GondolaProcess(const std::vector<std::string>& args, const RunOptions& options = {});

    // Waits until standard error holds `text` (true), or the run ends or `seconds` pass (false).
    bool WaitForErr(const std::string& text, double seconds) { return child_.WaitForErr(text, seconds); }
    void Signal(int signal) { child_.Signal(signal); }
    GondolaResult Wait();

private:
    ChildProcess child_;
};

// Runs gondola with the arguments to its end; returns what it did.
GondolaResult RunGondola(const std::vector<std::string>& args, const RunOptions& options = {});
// The sorted `--print-prefs` listing for a data folder, as key -> "type value".
std::map<std::string, std::string> StoredPrefs(const std::string& dataDir);
