/*
 * Implements InterruptibleWrite on POSIX terminals. The constructor saves the terminal settings
 * when stdin is a terminal and makes the signal watcher last, so on_signal finds every other
 * member ready. A Pager marks a write under the mutex, copying the operation, table and port so a
 * cut-off pager can still be logged. on_signal either sets the interrupted flag or logs, restores
 * the terminal and exits.
 */
#include "interruptible_write.h"

#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace rt593::cli {

InterruptibleWrite::InterruptibleWrite(PagerSession& session)
    : session_(session),
      tty_(::tcgetattr(STDIN_FILENO, &terminal_) == 0),
      watcher_([this](int times) { on_signal(times); })
{
}

InterruptibleWrite::Pager::Pager(InterruptibleWrite& owner, std::string_view operation, const PagerTable& table)
    : owner_(owner)
{
    const std::lock_guard lock(owner_.mutex_);
    owner_.writing_ = true;
    owner_.operation_ = std::string(operation);
    owner_.table_ = table;
    owner_.port_ = owner_.session_.board_port();
}

InterruptibleWrite::Pager::~Pager()
{
    const std::lock_guard lock(owner_.mutex_);
    owner_.writing_ = false;
}

void InterruptibleWrite::on_signal(int times)
{
    std::unique_lock lock(mutex_);
    if (times == 1 && writing_) {
        interrupted_.store(true);
        std::cerr << "\nStopping: the pager being written is finished first (Ctrl+C again stops at once).\n"
                  << std::flush;
        return;
    }
    if (writing_)
        session_.log_interrupted(operation_, table_, port_);
    // A password prompt may have turned the echo off.
    if (tty_)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &terminal_);
    std::cerr << (writing_ ? "\nStopped at once: the pager was not completely written.\n" : "\nStopped.\n")
              << std::flush;
    std::cout << std::flush;
    // _Exit runs no destructors or atexit handlers, so both streams are flushed by hand just
    // before.
    std::_Exit(exit_interrupted);
}

}  // namespace rt593::cli
