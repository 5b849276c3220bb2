// Ctrl+C (and SIGTERM) while pagers are being written: the signals are blocked in every
// thread made after this object and taken by one watcher thread, so that no transfer is
// cut off by them; the watcher tells `on_signal` how many have come.
#pragma once

#include <atomic>
#include <csignal>
#include <functional>
#include <thread>

namespace rt593::cli {

class StopOnSignal {
public:
    explicit StopOnSignal(std::function<void(int times)> on_signal);
    ~StopOnSignal();
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

private:
    std::function<void(int)> on_signal_;
    sigset_t signals_{};
    sigset_t saved_{};
    std::atomic<bool> done_{false};
    std::thread watcher_;
};

}  // namespace rt593::cli
