// For the computation's tests: the failure a step raised, if any.
#ifndef RENVIK_TESTS_FAILURE_OF_H
#define RENVIK_TESTS_FAILURE_OF_H

#include <optional>

#include "numeric_text.h"

namespace renvik::test {

// Runs `f`; returns the failure it raised, or nothing when it succeeded.
template <typename Fn>
std::optional<CalcFailure> FailureOf(Fn&& f) {
  try {
    f();
  } catch (const CalcError& error) {
    return error.failure();
  }
  return std::nullopt;
}

}  // namespace renvik::test

#endif  // RENVIK_TESTS_FAILURE_OF_H
