#pragma once

// The player's view suites start their manual clock at 0.

#include <tests/support/clockedtest.h>

class ClockedTest : public testsupport::ManualClockTest {
protected:
    ClockedTest() : ManualClockTest(0) {}
};
