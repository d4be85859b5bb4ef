// ChildProcess: fork and exec with both streams captured to files.
#include "ChildProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "TempDir.h"

namespace {

// Runs a program through fork and exec with its output going to two temporary files, which the
// parent can read while the child still runs. The shared state is pid_: positive while a child has
// not been reaped, -1 once Reaped has stored its status. Signals and waits happen only while it is
// positive. WaitForErr polls the error file, Wait blocks for the end, and the destructor kills a
// run still going before it deletes the files.
std::string TempFile(const char* pattern) {
    std::string name = pattern;
    const int fd = ::mkstemp(name.data());
    if (fd >= 0) ::close(fd);
    return name;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& command,
                           const std::vector<std::pair<std::string, std::string>>& env) {
    outPath_ = TempFile("/tmp/gp_child_out_XXXXXX");
    errPath_ = TempFile("/tmp/gp_child_err_XXXXXX");
    pid_ = ::fork();
    if (pid_ == 0) {
        std::FILE* out = std::fopen(outPath_.c_str(), "wb");
        std::FILE* err = std::fopen(errPath_.c_str(), "wb");
        // The child leaves through _exit, so the parent's exit handlers and destructors never run
        // in the copy. Status 126 means a stream could not be opened, 127 that execv returned.
        if (!out || !err) ::_exit(126);
        ::dup2(::fileno(out), 1);
        ::dup2(::fileno(err), 2);
        for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ::unlink(outPath_.c_str());
    ::unlink(errPath_.c_str());
}

bool ChildProcess::WaitForErr(const std::string& text, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (ReadBytes(errPath_).find(text) != std::string::npos) return true;
        // Reads once more after the end, because the text may have been written between the read
        // above and the exit.
        if (pid_ <= 0 || Reaped(false)) return ReadBytes(errPath_).find(text) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void ChildProcess::Signal(int signal) {
    if (pid_ > 0) ::kill(pid_, signal);
}

bool ChildProcess::Reaped(bool block) {
    if (pid_ <= 0) return true;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs, which counts as not ended.
    if (::waitpid(pid_, &status, block ? 0 : WNOHANG) != pid_) return false;
    // A child killed by SIGKILL (9) gives 128 + 9 = 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // The system may reuse a reaped pid, so it is forgotten here; status_ stays for a later Wait.
    pid_ = -1;
    return true;
}

ChildProcess::Ended ChildProcess::Wait() {
    Reaped(true);
    return {status_, ReadBytes(outPath_), ReadBytes(errPath_)};
}
