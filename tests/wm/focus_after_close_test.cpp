// Under a real window manager (openbox on a virtual X server), with real key presses and
// mouse clicks (xdotool): after a Read's message is answered, by mouse or by keyboard,
// the main window is active again and F3 reaches it without a click.
#include "support/pulse_server.h"
#include "ui/progwin_support.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace rt593::test {
namespace {

using pulse_detail::end_process;
using pulse_detail::on_path;
using pulse_detail::spawn;

std::filesystem::path scratch()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "rt593-wm-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

// Lets the window's events run until `done` or `ms` pass.
template <class Done>
bool pump_until(Done done, int ms = 10000)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// A virtual screen with openbox on it; the test program's windows go there.
class Desktop {
public:
    Desktop()
    {
        dir_ = scratch();
        const auto xvfb = on_path("Xvfb");
        const auto openbox = on_path("openbox");
        xdotool_ = on_path("xdotool");
        if (xvfb.empty() || openbox.empty() || xdotool_.empty()) {
            missing_ = "Xvfb, openbox and xdotool are needed (scripts/setup-deps.sh installs them)";
            return;
        }
        // Xvfb writes the display number it took to -displayfd once it listens.
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        xvfb_ = ::fork();
        if (xvfb_ == 0) {
            ::close(fds[0]);
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            const std::string fd = std::to_string(fds[1]);
            ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (number.empty()) {
            missing_ = "Xvfb did not start";
            return;
        }
        display_ = ":" + number;
        ::setenv("DISPLAY", display_.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        wm_ = spawn(openbox, {}, {}, {}, dir_ / "openbox.log");
        // The main window's activation is waited for below; this only spares the first poll.
        QThread::msleep(300);
    }
    ~Desktop()
    {
        for (pid_t& pid : started_)
            end_process(pid);
        end_process(wm_);
        end_process(xvfb_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    const std::string& missing() const { return missing_; }

    // Runs xdotool while the window's events go on; what it printed.
    std::string run(const std::vector<std::string>& args)
    {
        const auto out = dir_ / "xdotool.out";
        pid_t pid = spawn(xdotool_, args, {}, out, dir_ / "xdotool.err");
        int status = 0;
        pump_until([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 10000);
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Starts xdotool and returns at once (input that opens a modal box does not return to
    // the caller until the box is answered).
    void start(const std::vector<std::string>& args)
    {
        pid_t pid = spawn(xdotool_, args, {}, {}, dir_ / "xdotool.err");
        started_.push_back(pid);
    }

    // The window the window manager calls active (_NET_ACTIVE_WINDOW), 0 when none.
    unsigned long active_window() { return std::strtoul(run({"getactivewindow"}).c_str(), nullptr, 10); }

private:
    std::filesystem::path dir_;
    std::filesystem::path xdotool_;
    std::string display_;
    std::string missing_;
    std::vector<pid_t> started_;
    pid_t xvfb_ = -1;
    pid_t wm_ = -1;
};

}  // namespace

Desktop& desktop()
{
    static Desktop d;
    return d;
}

namespace {

QMessageBox* open_box()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

TEST(FocusAfterClose, TheMainWindowHasTheKeyboardAgainAfterAMessageIsAnswered)
{
    if (!desktop().missing().empty())
        GTEST_SKIP() << desktop().missing();
    ProgWin w;
    // Real boxes, answered by real input.
    w.log.reset();
    ASSERT_TRUE(w.start());
    MainWindow& form = w.form();
    form.activateWindow();
    ASSERT_TRUE(pump_until([&] { return desktop().active_window() == form.winId(); }))
        << "the window manager never activated the main window";

    const struct {
        const char* key;
        const char* how;
        const char* message;
    } cases[] = {
        {"F3", "mouse", "Read success!"},     {"F3", "keyboard", "Read success!"},
        {"F9", "mouse", "Verify Success!"},   {"F9", "keyboard", "Verify Success!"},
        {"F4", "mouse", "Verify Success!"},   {"F4", "keyboard", "Verify Success!"},
        {"space", "mouse", "Verify Success!"},
    };
    for (const auto& c : cases) {
        const char* how = c.how;
        SCOPED_TRACE(std::string(c.key) + " answered by " + how);
        if (std::string(c.key) == "F4")
            form.set_write_mode(true);
        // The box comes up inside the read's own event loop: it is answered from there,
        // once the window manager has made it the active window.
        QString text;
        bool answered = false;
        bool busy = false;
        QTimer answer;
        answer.setInterval(20);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QMessageBox* box = open_box();
            if (busy || !box || !box->isVisible())
                return;
            busy = true;
            if (desktop().active_window() == box->winId()) {
                answer.stop();
                text = box->text();
                if (std::string(how) == "mouse") {
                    QAbstractButton* ok = box->button(QMessageBox::Ok);
                    const QPoint at = ok->mapToGlobal(ok->rect().center());
                    desktop().run({"mousemove", "--sync", std::to_string(at.x()), std::to_string(at.y())});
                    desktop().run({"click", "1"});
                } else {
                    desktop().run({"key", "Return"});
                }
                answered = true;
            }
            busy = false;
        });
        answer.start();
        // The key through the X server: the Pager command, which ends in its message box.
        desktop().start({"key", c.key});
        ASSERT_TRUE(pump_until([&] { return answered && QApplication::activeModalWidget() == nullptr; }))
            << "no box came up and was answered";
        EXPECT_EQ(text, QString::fromLatin1(c.message));
        EXPECT_TRUE(pump_until([&] { return desktop().active_window() == form.winId(); }, 3000))
            << "active: " << desktop().active_window() << ", main window: " << form.winId();
        EXPECT_TRUE(pump_until([&] { return QApplication::activeWindow() == &form; }, 3000));
    }
}

}  // namespace
}  // namespace rt593::test

// The X server and its window manager come before the test program's QApplication, which
// the shared test environment creates.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!::testing::GTEST_FLAG(list_tests))
        rt593::test::desktop();
    return RUN_ALL_TESTS();
}
