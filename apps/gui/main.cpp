// The RT593 programmer: the main window over the serial (or parallel-port) board.
#include "ui/binding.h"
#include "ui/form1.h"
#include "ui/pager_commands_link.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QScreen>

#include <cstdio>
#include <optional>
#include <string>

#ifndef RT593_INTERFACE_KIND
#define RT593_INTERFACE_KIND "USB"
#endif

using namespace rt593;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rt593"));
    QApplication::setApplicationVersion(QStringLiteral("1.09"));

    // --simulate takes an optional image, which QCommandLineParser cannot express.
    std::optional<std::string> simulate_image;
    const QStringList arguments = take_simulate_option(QCoreApplication::arguments(), simulate_image);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Norvale RT593 pager programmer (%1 board)").arg(QStringLiteral(RT593_INTERFACE_KIND)));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption simulate(QStringLiteral("simulate"), QString::fromLatin1(simulate_help),
                                      QStringLiteral("IMAGE"));
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Try the serial port PATH first when searching for the board."),
                                  QStringLiteral("PATH"));
    parser.addOption(simulate);
    parser.addOption(port);
    parser.process(arguments);

    const QString kind = QStringLiteral(RT593_INTERFACE_KIND);
    Form1 form(kind);
    Binding binding(binding_host(form), form.state(), &form);
    form.attach(binding);

    // The link: real ports, an explicit one first, and the simulated board on request.
    BoardOptions board;
    board.simulate = simulate_image;
    if (parser.isSet(port))
        board.port = parser.value(port).toStdString();
    WindowLink link(form, board);
    if (!link.ok()) {
        std::fprintf(stderr, "rt593: %s\n", qPrintable(link.error()));
        return 2;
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
