// ChildProcess: a program started in the background with its standard output and error captured in
// files, for the tests that run programs — the game, or a test program again as another user.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

class ChildProcess {
public:
    struct Ended {
        int status = -1;  // the exit status; 128 + N when killed by signal N
        std::string out;  // standard output
        std::string err;  // standard error
    };

    // Runs command[0] with the rest as its arguments, `env` added to (or replacing in) its environment.
    explicit ChildProcess(const std::vector<std::string>& command,
                          const std::vector<std::pair<std::string, std::string>>& env = {});
    ~ChildProcess();  // a run still going is killed
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits until standard error holds `text` (true), or the run ends or `seconds` pass (false).
    bool WaitForErr(const std::string& text, double seconds);
    void Signal(int signal);
    // Waits for the run's end.
    Ended Wait();

private:
    bool Reaped(bool block);  // the run has ended (waiting for it when `block`)

    pid_t pid_ = -1;
    int status_ = -1;
    std::string outPath_, errPath_;
};
