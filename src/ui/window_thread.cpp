#include "ui/window_thread.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

#include <string>
#include <memory>

namespace rt593 {

void off_window_thread(const std::function<void()>& work)
{
    QEventLoop loop;
    // A QThread, not a bare thread: the serial port's notifiers need its event dispatcher.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        work();
        // Queued: should the work end before the loop runs, the loop still sees it.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    }));
    worker->start();
    // User input goes on reaching the window: the programming window is modal and refuses
    // to close while busy; the main window is disabled by whoever starts the work.
    loop.exec();
    worker->wait();
}

void on_window_thread(QObject* window, const std::function<void()>& work)
{
    if (!window || window->thread() == QThread::currentThread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(window, work, Qt::BlockingQueuedConnection);
}

void WindowThreadOperator::post(std::function<void()> work)
{
    if (!window_ || window_->thread() == QThread::currentThread()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(window_, std::move(work), Qt::QueuedConnection);
}

void WindowThreadOperator::message(std::string_view text, Icon icon)
{
    on_window_thread(window_, [&] { inner_.message(text, icon); });
}

bool WindowThreadOperator::ask_yes_no(std::string_view text, Icon icon)
{
    bool yes = false;
    on_window_thread(window_, [&] { yes = inner_.ask_yes_no(text, icon); });
    return yes;
}

std::optional<std::string> WindowThreadOperator::ask_password(std::string_view prompt, std::string_view title)
{
    std::optional<std::string> entry;
    on_window_thread(window_, [&] { entry = inner_.ask_password(prompt, title); });
    return entry;
}

void WindowThreadOperator::progress_maximum(int maximum)
{
    on_window_thread(window_, [&] { inner_.progress_maximum(maximum); });
}

void WindowThreadOperator::progress_position(int position)
{
    post([this, position] { inner_.progress_position(position); });
}

void WindowThreadOperator::progress_colour(BarColour colour)
{
    on_window_thread(window_, [&] { inner_.progress_colour(colour); });
}

void WindowThreadOperator::status(std::string_view text)
{
    on_window_thread(window_, [&] { inner_.status(text); });
}

}  // namespace rt593
