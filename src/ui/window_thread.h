// The bus work of a pager operation runs on a thread of its own, so that the window keeps
// painting and answering while the parallel-port bus waits microsecond by microsecond or
// the serial board is waited for. What the operation needs from the window (a message
// box, a question, the progress bar, a refill of the controls) is done on the window's
// thread and waited for, except the bar's position, which moves hundreds of times a
// transfer and is only posted.
#pragma once

#include "link/operator.h"

#include <QObject>

#include <functional>

namespace rt593 {

// Runs `work` on a thread of its own and returns when it is done; meanwhile the calling
// (window) thread goes on handling its events.
void off_window_thread(const std::function<void()>& work);

// Runs `work` on the thread of `window` and waits for it; at once when that is this thread.
void on_window_thread(QObject* window, const std::function<void()>& work);

// `inner`, whichever thread calls it, answered on the thread of `window`.
class WindowThreadOperator final : public Operator {
public:
    WindowThreadOperator(Operator& inner, QObject* window) : inner_(inner), window_(window) {}

    void message(std::string_view text, Icon icon) override;
    bool ask_yes_no(std::string_view text, Icon icon) override;
    std::optional<std::string> ask_password(std::string_view prompt, std::string_view title) override;
    void progress_maximum(int maximum) override;
    void progress_position(int position) override;
    void progress_colour(BarColour colour) override;
    void status(std::string_view text) override;

private:
    // The bar's position: posted, the operation goes on at once.
    void post(std::function<void()> work);

    Operator& inner_;
    QObject* window_;
};

}  // namespace rt593
