// OrdinaryUser: re-running the current test through setpriv.
#include "OrdinaryUser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "BrowserBuild.h"
#include "ChildProcess.h"

namespace {

// Lets a permission test run without root's rights. As root, the current test's name becomes the
// filter for a second run of the same executable, started through setpriv, and that run's status
// and log decide the result. The second run is not root, so it returns true early and does not
// start a third.
constexpr const char* Setpriv = "/usr/bin/setpriv";
constexpr const char* Nobody = "65534";

}  // namespace

std::vector<std::string> AsOrdinaryUser(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> command;
    if (::geteuid() == 0) {
        // Supplementary groups are dropped too, or files could stay reachable through the groups
        // root belongs to.
        command = {Setpriv, std::string("--reuid=") + Nobody, std::string("--regid=") + Nobody, "--clear-groups"};
    }
    command.push_back(program);
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

bool RunsHereAsOrdinaryUser() {
#ifdef __EMSCRIPTEN__
    // Under Node every file is the runner's own and there are no processes to start as another user.
    [] { GP_SKIP_IN_BROWSER_BUILD("no processes to run as an ordinary user"); }();
    // The skip's return leaves only the lambda above, so this false is what ends the caller's
    // body.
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
    const ChildProcess::Ended run =
        ChildProcess(AsOrdinaryUser(self, {"--gtest_filter=" + name, "--gtest_color=no"})).Wait();
    const std::string log = run.out + run.err;
    // Status 0 is not enough: gtest also exits with 0 when the test was skipped or the filter
    // matched nothing.
    const bool passed = run.status == 0 && log.find("[  PASSED  ] 1 test") != std::string::npos &&
                        log.find("[  SKIPPED ]") == std::string::npos;
    EXPECT_TRUE(passed) << "the run as nobody did not pass:\n" << log;
    return false;
}
