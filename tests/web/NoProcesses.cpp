// Linked into the browser build's end-to-end test program only: a WebAssembly program under Node
// cannot fork and exec the game, so these tests are skipped there, each with this reason. The browser
// build's own end-to-end checks are the Node bot run and the Chromium test in tests/web/.
#include <gtest/gtest.h>

namespace {

class NoProcesses : public ::testing::Environment {
public:
    void SetUp() override { GTEST_SKIP() << "the browser build cannot start the game as a process (no fork or exec)"; }
};

const auto* const noProcesses = ::testing::AddGlobalTestEnvironment(new NoProcesses);

}  // namespace
