// GondolaRun: fork and exec with both streams captured to files.
#include "GondolaRun.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "support/OrdinaryUser.h"
#include "support/TempDir.h"

namespace {

std::string TempFile(const char* pattern) {
    std::string name = pattern;
    const int fd = ::mkstemp(name.data());
    if (fd >= 0) ::close(fd);
    return name;
}

}  // namespace

std::vector<std::string> GondolaResult::ErrLines() const {
    std::vector<std::string> lines;
    std::istringstream in(err);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

bool GondolaResult::Logged(const std::string& line) const {
    for (const std::string& l : ErrLines())
        if (l == line) return true;
    return false;
}

double GondolaResult::Number(const std::string& key) const {
    auto it = summary.find(key);
    return it == summary.end() ? -1.0 : std::strtod(it->second.c_str(), nullptr);
}

GondolaProcess::GondolaProcess(const std::vector<std::string>& args, const RunOptions& options) {
    // GP_GONDOLA points at another build of the program; by default the one built beside the tests.
    const char* chosen = std::getenv("GP_GONDOLA");
    const std::string program = chosen && *chosen ? chosen : GP_GONDOLA_PATH;
    const std::vector<std::string> command = options.ordinaryUser ? AsOrdinaryUser(program, args) : [&] {
        std::vector<std::string> c = {program};
        c.insert(c.end(), args.begin(), args.end());
        return c;
    }();
    outPath_ = TempFile("/tmp/gp_e2e_out_XXXXXX");
    errPath_ = TempFile("/tmp/gp_e2e_err_XXXXXX");
    pid_ = ::fork();
    if (pid_ == 0) {
        std::FILE* out = std::fopen(outPath_.c_str(), "wb");
        std::FILE* err = std::fopen(errPath_.c_str(), "wb");
        if (!out || !err) ::_exit(126);
        ::dup2(::fileno(out), 1);
        ::dup2(::fileno(err), 2);
        for (const auto& [name, value] : options.env) ::setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
}

GondolaProcess::~GondolaProcess() {
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ::unlink(outPath_.c_str());
    ::unlink(errPath_.c_str());
}

bool GondolaProcess::WaitForErr(const std::string& text, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (ReadBytes(errPath_).find(text) != std::string::npos) return true;
        if (pid_ <= 0 || Reaped(false)) return ReadBytes(errPath_).find(text) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void GondolaProcess::Signal(int signal) {
    if (pid_ > 0) ::kill(pid_, signal);
}

bool GondolaProcess::Reaped(bool block) {
    if (pid_ <= 0) return true;
    int status = 0;
    if (::waitpid(pid_, &status, block ? 0 : WNOHANG) != pid_) return false;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    pid_ = -1;
    return true;
}

GondolaResult GondolaProcess::Wait() {
    GondolaResult result;
    Reaped(true);
    result.status = status_;
    result.out = ReadBytes(outPath_);
    result.err = ReadBytes(errPath_);
    for (const std::string& line : result.ErrLines()) {
        if (line.rfind("summary: ", 0) != 0) continue;
        std::istringstream fields(line.substr(9));
        std::string field;
        while (fields >> field) {
            std::size_t eq = field.find('=');
            if (eq != std::string::npos) result.summary[field.substr(0, eq)] = field.substr(eq + 1);
        }
    }
    return result;
}

GondolaResult RunGondola(const std::vector<std::string>& args, const RunOptions& options) {
    return GondolaProcess(args, options).Wait();
}

std::map<std::string, std::string> StoredPrefs(const std::string& dataDir) {
    GondolaResult r = RunGondola({"--print-prefs", "--data-dir", dataDir});
    std::map<std::string, std::string> prefs;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t space = line.find(' ');
        if (space != std::string::npos) prefs[line.substr(0, space)] = line.substr(space + 1);
    }
    return prefs;
}
