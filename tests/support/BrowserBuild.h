// GP_SKIP_IN_BROWSER_BUILD(reason): skips a test in the browser build, whose tests run as WebAssembly
// under Node — no processes to fork, no resource limits, no program file on disk. Nothing elsewhere.
#pragma once

#include <gtest/gtest.h>

#ifdef __EMSCRIPTEN__
#define GP_SKIP_IN_BROWSER_BUILD(reason) GTEST_SKIP() << "not in the browser build: " reason
#else
#define GP_SKIP_IN_BROWSER_BUILD(reason) static_cast<void>(0)
#endif
