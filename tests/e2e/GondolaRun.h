// GondolaRun: runs the real program as a child process for end-to-end tests and parses what it
// reports — the exit status, the log lines on standard error and the headless summary line.
#pragma once

#include <map>
#include <string>
#include <vector>

struct GondolaResult {
    int status = -1;
    std::string out;                             // standard output
    std::string err;                             // standard error: the log, then the summary line
    std::map<std::string, std::string> summary;  // the fields of "summary: k=v ..."

    std::vector<std::string> ErrLines() const;
    bool Logged(const std::string& line) const;  // an exact line of standard error
    double Number(const std::string& key) const;
};

// Runs gondola (the one built with the tests, or GP_GONDOLA's) with the arguments; returns what it did.
GondolaResult RunGondola(const std::vector<std::string>& args);
// The sorted `--print-prefs` listing for a data folder, as key -> "type value".
std::map<std::string, std::string> StoredPrefs(const std::string& dataDir);
