// Ctrl+C during a one-board write or series: the pager being written is finished (written
// and verified) and the run stops after it, as a series on several boards does. A second
// Ctrl+C, or one while no pager is being written, stops at once with exit status 130; a
// pager cut off that way gets a line in the programming log saying so.
#pragma once

#include "pager_session.h"
#include "stop_on_signal.h"

#include "table/pager_table.h"

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <termios.h>

namespace rt593::cli {

inline constexpr int exit_interrupted = 130;  // as a shell reports a program ended by Ctrl+C

class InterruptibleWrite {
public:
    explicit InterruptibleWrite(PagerSession& session);

    // A pager is written from `table` until the Pager ends.
    class Pager {
    public:
        Pager(InterruptibleWrite& owner, std::string_view operation, const PagerTable& table);
        ~Pager();
        Pager(const Pager&) = delete;
        Pager& operator=(const Pager&) = delete;

    private:
        InterruptibleWrite& owner_;
    };

    // Ctrl+C came while a pager was being written: no further pager is started.
    bool interrupted() const { return interrupted_.load(); }

private:
    void on_signal(int times);

    PagerSession& session_;
    std::mutex mutex_;
    bool writing_ = false;
    std::string operation_;
    PagerTable table_;
    std::string port_;
    std::atomic<bool> interrupted_{false};
    bool tty_ = false;
    termios terminal_{};
    StopOnSignal watcher_;  // last: it may call on_signal as soon as it is made
};

}  // namespace rt593::cli
