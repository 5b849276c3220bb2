// A system call that may sleep in the kernel for as long as another program holds
// something (PPCLAIM on a port another program has claimed), bounded in time: a timer
// aimed at the calling thread interrupts it, and it fails with ETIMEDOUT.
#pragma once

#include <chrono>
#include <functional>

namespace rt593 {

// Runs `call` (a system call returning -1 with errno on failure) and returns its result;
// when it has not returned within `limit`, it is interrupted and -1 is returned with
// errno ETIMEDOUT. Other failures keep their errno.
int call_within(std::chrono::milliseconds limit, const std::function<int()>& call);

}  // namespace rt593
