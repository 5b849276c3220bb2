#include "link/bounded_call.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <sys/syscall.h>
#include <unistd.h>

namespace rt593 {

namespace {

// The timer's signal only has to end the sleep: its handler does nothing, and it is
// installed without SA_RESTART so that the call returns EINTR. It stays installed for the
// program's life: a signal still queued when the timer is deleted must not meet the
// default action, which ends the program.
void wake(int) {}

bool wake_signal_ready(int signal)
{
    static const bool ready = [signal] {
        struct sigaction action{};
        action.sa_handler = wake;
        sigemptyset(&action.sa_mask);
        return ::sigaction(signal, &action, nullptr) == 0;
    }();
    return ready;
}

}  // namespace

int call_within(std::chrono::milliseconds limit, const std::function<int()>& call)
{
    const int wake_signal = SIGRTMIN + 3;
    if (!wake_signal_ready(wake_signal))
        return call();

    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = wake_signal;
    event._sigev_un._tid = static_cast<pid_t>(::syscall(SYS_gettid));
    timer_t timer{};
    if (::timer_create(CLOCK_MONOTONIC, &event, &timer) != 0)
        return call();
    const auto s = std::chrono::duration_cast<std::chrono::seconds>(limit);
    itimerspec when{};
    when.it_value.tv_sec = s.count();
    when.it_value.tv_nsec = std::chrono::duration_cast<std::chrono::nanoseconds>(limit - s).count();
    // Again every 100 ms: a signal that arrives just before the call starts to sleep would
    // otherwise be lost.
    when.it_interval.tv_nsec = 100'000'000;
    ::timer_settime(timer, 0, &when, nullptr);

    const auto deadline = std::chrono::steady_clock::now() + limit;
    int result = -1;
    int error = 0;
    for (;;) {
        result = call();
        error = errno;
        if (result != -1 || error != EINTR)
            break;
        if (std::chrono::steady_clock::now() >= deadline) {
            error = ETIMEDOUT;
            break;
        }
        // Another signal interrupted it before the limit: call again.
    }
    ::timer_delete(timer);
    errno = error;
    return result;
}

}  // namespace rt593
