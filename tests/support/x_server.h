#pragma once
// An X server of a test program's own (Xvfb), made before the toolkit connects and ended after
// the last test, and the programs a test starts beside it.
#include <gtest/gtest.h>

#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

// Whether a program of that name is on PATH.
bool onPath(const std::string& program);

// Starts a program with its arguments, its standard streams on /dev/null, in the test's
// environment with `env` ("NAME=value") added; keepOpen is a descriptor it inherits.
pid_t startProgram(const std::vector<std::string>& arguments,
                   const std::vector<std::string>& env = {}, int keepOpen = -1);
// Ends a program startProgram started and waits for it; -1 afterwards.
void stopProgram(pid_t& child);

// Registered with ::testing::AddGlobalTestEnvironment: when Xvfb is there, starts it and points
// DISPLAY and the toolkit's platform (xcb) at it, with no session bus.
class XServer : public ::testing::Environment {
  public:
    void SetUp() override;
    void TearDown() override;
    // ":N", empty without Xvfb.
    static const std::string& display();

  private:
    pid_t server_ = -1;
};

} // namespace testing_support
