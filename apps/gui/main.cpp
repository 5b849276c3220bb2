// The RT593 programmer: the main window over the serial (or parallel-port) board.
#include "files/file_places.h"
#include "files/program_settings.h"
#include "production/station_registry.h"
#include "ui/binding.h"
#include "ui/main_window.h"
#include "ui/pager_commands_link.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QScreen>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#ifndef RT593_INTERFACE_KIND
#define RT593_INTERFACE_KIND Usb
#endif

using namespace rt593;

namespace {

// The one place this program's board kind is decided: the build says which.
constexpr InterfaceKind interface_kind = InterfaceKind::RT593_INTERFACE_KIND;

QString kind_text()
{
    const std::string_view name = interface_name(interface_kind);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Options the toolkit takes itself (QGuiApplication, QApplication, X11). They are left for
// the window's application object, which removes them from the command line.
struct ToolkitOption {
    const char* name;
    bool takes_value;
};
constexpr ToolkitOption toolkit_options[] = {
    {"platform", true},  {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true}, {"qwindowtitle", true}, {"reverse", false},
    {"session", true},   {"display", true},  {"geometry", true}, {"style", true},
    {"stylesheet", true}, {"widgetcount", false}, {"nograb", false}, {"dograb", false},
    {"sync", false},
};

QStringList without_toolkit_options(const QStringList& arguments)
{
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (i == 0 || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("--")) {
            rest.push_back(a);
            if (a == QLatin1String("--")) {
                rest.append(arguments.mid(i + 1));
                break;
            }
            continue;
        }
        QString name = a.mid(a.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype eq = name.indexOf(QLatin1Char('='));
        const bool inline_value = eq >= 0;
        if (inline_value)
            name.truncate(eq);
        const ToolkitOption* known = nullptr;
        for (const ToolkitOption& o : toolkit_options) {
            if (name == QLatin1String(o.name))
                known = &o;
        }
        if (!known) {
            rest.push_back(a);
            continue;
        }
        if (known->takes_value && !inline_value)
            ++i;  // its value
    }
    return rest;
}

struct GuiOptions {
    std::optional<std::string> simulate_image;
    std::optional<std::string> port;
    std::optional<std::string> lpt;
    std::optional<std::string> bus_trace;
    bool fixed_read_pause = false;
    bool paged_read = false;
    bool fixed_write_pause = false;
};

// Reads the command line before any window system is reached, so that --help, --version
// and a wrong option are answered on a machine without a display too.
GuiOptions read_options(int argc, char** argv)
{
    int count = argc;
    const QCoreApplication reader(count, argv);

    GuiOptions options;
    // --simulate takes an optional image, which QCommandLineParser cannot express.
    const QStringList arguments =
        take_simulate_option(without_toolkit_options(QCoreApplication::arguments()), options.simulate_image);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Norvale RT593 pager programmer (%1 board)").arg(kind_text()));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption simulate(QStringLiteral("simulate"), QString::fromLatin1(simulate_help),
                                      QStringLiteral("IMAGE"));
    // Each board has its own way to name its port, and its own options.
    const bool serial = interface_kind == InterfaceKind::Usb;
    const QCommandLineOption port = serial
        ? QCommandLineOption(QStringLiteral("port"),
                             QStringLiteral("Try the serial port PATH first when searching for the board."),
                             QStringLiteral("PATH"))
        : QCommandLineOption(QStringLiteral("lpt"),
                             QStringLiteral("Search the parallel port DEVICE (/dev/parportN) first for the board."),
                             QStringLiteral("DEVICE"));
    const QCommandLineOption bus_trace(
        QStringLiteral("bus-trace"),
        QStringLiteral("Write the clock and data lines of the board's bus to FILE as a Value Change Dump "
                       "(PulseView, GTKWave)."),
        QStringLiteral("FILE"));
    const QCommandLineOption fixed_pause(
        QStringLiteral("fixed-read-pause"),
        QStringLiteral("Wait 300 ms after each read request before looking for the reply (for a board that needs "
                       "it; also fixed_read_pause = yes in rt593.conf)."));
    const QCommandLineOption paged_read(
        QStringLiteral("paged-read"),
        QStringLiteral("Read page by page, each page with its own address phase (also paged_read = yes in "
                       "rt593.conf); otherwise the memory is read in one pass."));
    const QCommandLineOption fixed_write_pause(
        QStringLiteral("fixed-write-pause"),
        QStringLiteral("Pause 10 ms after each page written (also fixed_write_pause = yes in rt593.conf); "
                       "otherwise the write goes on as soon as the memory has stored the page."));
    parser.addOption(simulate);
    parser.addOption(port);
    if (serial) {
        parser.addOption(fixed_pause);
    } else {
        parser.addOption(bus_trace);
        parser.addOption(paged_read);
        parser.addOption(fixed_write_pause);
    }
    // Help, the version and a wrong option end the program here.
    parser.process(arguments);
    if (parser.isSet(port))
        (serial ? options.port : options.lpt) = parser.value(port).toStdString();
    if (serial)
        options.fixed_read_pause = parser.isSet(fixed_pause);
    if (!serial && parser.isSet(bus_trace))
        options.bus_trace = parser.value(bus_trace).toStdString();
    options.paged_read = !serial && parser.isSet(paged_read);
    options.fixed_write_pause = !serial && parser.isSet(fixed_write_pause);
    return options;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("rt593"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.09"));
    const GuiOptions options = read_options(argc, argv);

    QApplication app(argc, argv);

    MainWindow form(interface_kind);
    Binding binding(binding_host(form), form.state(), &form);
    form.attach(binding);

    // Where the files are, decided once; the window and the link ask this.
    const FilePlaces& places = file_places();
    if (places.installed()) {
        if (const std::string problem = prepare_user_folder(places); !problem.empty())
            std::fprintf(stderr, "rt593: %s\n", problem.c_str());
    }
    form.state().places = places;
    form.state().app_folder = QString::fromStdString(places.program_folder.string());

    // Production settings: the read pause and the programming log.
    const ProgramSettings settings = load_program_settings(places.system_folder);
    for (const auto& problem : settings.problems)
        std::fprintf(stderr, "rt593: %s\n", problem.c_str());

    // The link: real ports, an explicit one first, and the simulated board on request.
    BoardOptions board;
    board.kind = interface_kind;
    board.simulate = options.simulate_image;
    board.port = options.port;
    board.lpt = options.lpt;
    board.bus_trace = options.bus_trace;
    board.fixed_read_pause = options.fixed_read_pause || settings.fixed_read_pause;
    board.paged_read = options.paged_read || settings.paged_read;
    board.fixed_write_pause = options.fixed_write_pause || settings.fixed_write_pause;
    WindowLink link(form, board);
    if (!link.ok()) {
        std::fprintf(stderr, "rt593: %s\n", qPrintable(link.error()));
        return 2;
    }
    // The steps go to the capcode registry, and to a JSON Lines file only when
    // rt593.conf names one. Without its registry the window keeps the log file it had
    // before, and says so.
    StationRegistry registry = open_station_registry(std::nullopt, settings, places.programming_log());
    for (const auto& note : registry.notes)
        std::fprintf(stderr, "rt593: %s\n", note.c_str());
    if (registry.registry) {
        if (settings.programming_log)
            link.set_programming_log(*settings.programming_log, false);
        link.set_registry(std::move(registry.registry), registry.station);
    } else {
        link.set_programming_log(settings.programming_log.value_or(places.programming_log()),
                                 !settings.programming_log);
        QMessageBox::warning(&form, QStringLiteral("RT593"),
                             QString::fromStdString(registry.error
                                                    + ". The steps go to the programming log file only."));
    }

    if (!form.start_up())
        return 0;

    const QRect screen = form.screen()->availableGeometry();
    form.move(screen.center() - form.frameGeometry().center() + form.pos());
    form.show();
    return app.exec();
}
