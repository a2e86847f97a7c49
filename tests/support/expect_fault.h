#pragma once
// Checks that a call ends with a given run-time error.

#include <gtest/gtest.h>

#include <functional>

#include "platform/errors.h"

namespace parvell::testing {

// f must raise RunError with Fault::RangeCheck.
inline void expectRangeCheck(const std::function<void()>& f) {
  try {
    f();
    ADD_FAILURE() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.fault(), Fault::RangeCheck);
  }
}

}  // namespace parvell::testing
