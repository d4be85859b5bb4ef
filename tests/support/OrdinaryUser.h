// OrdinaryUser: permission tests run as an ordinary user. Root reads and writes anything, so as root
// (CI) a test hands itself to a run of the same test program as the user "nobody", through setpriv,
// and checks that run's result; as an ordinary user it runs on in place.
//
//   TEST(Suite, Name) {
//       if (!RunsHereAsOrdinaryUser()) return;  // as root: run as nobody, checked there
//       ... the test ...
//   }
#pragma once

#include <string>
#include <vector>

// True when the caller is an ordinary user and should run the test body. As root it runs the current
// test as nobody, adds a failure unless that run passed (a skip there is a failure too), and returns
// false.
bool RunsHereAsOrdinaryUser();

// The command line that runs `program` with `args` as nobody (setpriv); just the program and its
// arguments when this process is no superuser.
std::vector<std::string> AsOrdinaryUser(const std::string& program, const std::vector<std::string>& args);
