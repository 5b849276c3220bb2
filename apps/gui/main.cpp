// The RT593 programmer: the main window over the serial (or parallel-port) board.
#include "link/clock.h"
#include "link/operator.h"
#include "link/port_directory.h"
#include "link/qt_serial_port.h"
#include "link/simulated_link.h"
#include "link/usb_link.h"
#include "sim/sim_board.h"
#include "ui/binding.h"
#include "ui/form1.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QInputDialog>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTimer>

#include <memory>

#ifndef RT593_INTERFACE_KIND
#define RT593_INTERFACE_KIND "USB"
#endif

namespace {

using namespace rt593;

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// What the link asks of the user while no programming window is open: message boxes
// and a masked password entry. Progress belongs to the programming window.
class WindowOperator final : public Operator {
public:
    explicit WindowOperator(QWidget* parent) : parent_(parent) {}
    void message(std::string_view text, Icon icon) override { show_message(parent_, qs(text), icon); }
    bool ask_yes_no(std::string_view text, Icon icon) override { return rt593::ask_yes_no(parent_, qs(text), icon); }
    std::optional<std::string> ask_password(std::string_view prompt, std::string_view title) override
    {
        bool ok = false;
        const QString text =
            QInputDialog::getText(parent_, qs(title), qs(prompt), QLineEdit::Password, QString(), &ok);
        if (!ok)
            return std::nullopt;
        return text.toStdString();
    }
    void progress_maximum(int) override {}
    void progress_position(int) override {}
    void progress_colour(BarColour) override {}
    void status(std::string_view) override {}

private:
    QWidget* parent_;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rt593"));
    QApplication::setApplicationVersion(QStringLiteral("1.09"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Norvale RT593 pager programmer (%1 board)").arg(QStringLiteral(RT593_INTERFACE_KIND)));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption simulate(QStringLiteral("simulate"),
                                      QStringLiteral("Attach the built-in simulated programmer board and pager."));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Try the serial port PATH first when searching for the board."),
                                  QStringLiteral("PATH"));
    parser.addOption(simulate);
    parser.addOption(port);
    parser.process(app);

    const QString kind = QStringLiteral(RT593_INTERFACE_KIND);
    Form1 form(kind);
    Binding binding(binding_host(form), form.state(), &form);
    form.attach(binding);

    // The link: real ports, an explicit one first, and the simulated board on request.
    SteadyClock clock([] { QCoreApplication::processEvents(); });
    SystemPortDirectory ports;
    if (parser.isSet(port))
        ports.set_explicit_port(parser.value(port).toStdString());
    SerialPortFactory factory = system_port_factory();
    std::unique_ptr<SimBoard> board;
    if (parser.isSet(simulate)) {
        board = std::make_unique<SimBoard>(SimImage::Factory);
        factory = attach_simulated_board(ports, *board, clock, factory);
    }
    WindowOperator op(&form);
    LinkHooks link_hooks;
    link_hooks.board_state = [&form](BoardState s) { form.show_board_state(s == BoardState::Connected); };
    link_hooks.timer = [&form](bool run) {
        if (run)
            form.Timer1->start();
        else
            form.Timer1->stop();
    };
    UsbLink link(factory, ports, clock, op, link_hooks);

    if (kind == QLatin1String(interface_usb)) {
        form.hooks().connect_board = [&] {
            link.starting_up = form.state().starting_up;
            const bool found = link.usb_find_board();
            link.starting_up = false;
            return found;
        };
        form.hooks().timer1_tick = [&link] { link.monitor_tick(); };
        form.hooks().exit_command = [&link] { link.exit_command(); };
    }
    // The parallel-port build has no bus driver on this platform yet: its search finds no
    // board and says so, as a failed search does.

    if (!form.start_up())
        return 0;

    const QRect screen = form.screen()->availableGeometry();
    form.move(screen.center() - form.frameGeometry().center() + form.pos());
    form.show();
    return app.exec();
}
