// OrdinaryUser: re-running the current test through setpriv.
#include "OrdinaryUser.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "TempDir.h"

namespace {

constexpr const char* Setpriv = "/usr/bin/setpriv";
constexpr const char* Nobody = "65534";

}  // namespace

std::vector<std::string> AsOrdinaryUser(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> command;
    if (::geteuid() == 0) {
        command = {Setpriv, std::string("--reuid=") + Nobody, std::string("--regid=") + Nobody, "--clear-groups"};
    }
    command.push_back(program);
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

bool RunsHereAsOrdinaryUser() {
#ifdef __EMSCRIPTEN__
    // Under Node every file is the runner's own and there are no processes to start as another user.
    [] { GTEST_SKIP() << "not in the browser build: no processes to run as an ordinary user"; }();
    return false;
#endif
    if (::geteuid() != 0) return true;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string(test->test_suite_name()) + "." + test->name();
    std::error_code ec;
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) {
        ADD_FAILURE() << "cannot find this test program to run it as nobody: " << ec.message();
        return false;
    }
    char logTemplate[] = "/tmp/gondola-as-nobody-XXXXXX";
    const int logFd = ::mkstemp(logTemplate);
    if (logFd < 0) {
        ADD_FAILURE() << "cannot make a log file for the run as nobody";
        return false;
    }
    const std::vector<std::string> command = AsOrdinaryUser(self, {"--gtest_filter=" + name, "--gtest_color=no"});
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(logFd, 1);
        ::dup2(logFd, 2);
        std::vector<char*> argv;
        for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(logFd);
    const std::string log = ReadBytes(logTemplate);
    ::unlink(logTemplate);
    const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                        log.find("[  PASSED  ] 1 test") != std::string::npos &&
                        log.find("[  SKIPPED ]") == std::string::npos;
    EXPECT_TRUE(passed) << "the run as nobody did not pass:\n" << log;
    return false;
}
