#pragma once
#include <functional>
#include <string>

#include "platform/Failures.h"

namespace varno::testing {

// The message of the arithmetic failure an action raises, or "no failure".
inline std::string failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const ArithmeticFailure& failure) {
        return failure.what();
    }
    return "no failure";
}

}  // namespace varno::testing
