/*
 * Blocks SIGINT and SIGTERM in the constructing thread, so threads it starts afterwards inherit
 * the block. A watcher thread waits for the signals in 100 ms slices and passes a running count to
 * the callback until the destructor stops it and restores the saved mask.
 */
#include "stop_on_signal.h"

#include <pthread.h>
#include <time.h>

namespace rt593::cli {

StopOnSignal::StopOnSignal(std::function<void(int times)> on_signal) : on_signal_(std::move(on_signal))
{
    sigemptyset(&signals_);
    sigaddset(&signals_, SIGINT);
    sigaddset(&signals_, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &signals_, &saved_);
    watcher_ = std::thread([this] {
        int times = 0;
        // 100 ms slices, so the destructor's join waits at most about that long after `done_` is
        // set.
        const timespec slice{0, 100'000'000};
        while (!done_.load()) {
            if (::sigtimedwait(&signals_, nullptr, &slice) > 0)
                on_signal_(++times);
        }
    });
}

StopOnSignal::~StopOnSignal()
{
    done_.store(true);
    watcher_.join();
    ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
}

}  // namespace rt593::cli
