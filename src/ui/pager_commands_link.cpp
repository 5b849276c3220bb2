#include "ui/pager_commands_link.h"

#include "link/qt_serial_port.h"
#include "link/simulated_link.h"
#include "ui/connection_monitor.h"
#include "ui/main_window.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

namespace rt593 {

namespace {

std::optional<PagerTable> raw_image(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = f.read(tbl_size + 1);
    if (bytes.size() != tbl_size)
        return std::nullopt;
    PagerTable t;
    for (int i = 0; i < tbl_size; ++i)
        t[i] = static_cast<std::uint8_t>(bytes[i]);
    return t;
}

}  // namespace

QStringList take_simulate_option(const QStringList& arguments, std::optional<std::string>& simulate)
{
    QStringList rest;
    bool options_end = false;
    for (const QString& a : arguments) {
        if (!options_end && a == QLatin1String("--"))
            options_end = true;
        if (!options_end && (a == QLatin1String("--simulate") || a == QLatin1String("-simulate"))) {
            simulate = std::string();
        } else if (!options_end && (a.startsWith(QLatin1String("--simulate=")) || a.startsWith(QLatin1String("-simulate=")))) {
            simulate = a.mid(a.indexOf(QLatin1Char('=')) + 1).toStdString();
        } else {
            rest.push_back(a);
        }
    }
    return rest;
}

std::unique_ptr<Clock> window_clock()
{
    return std::make_unique<SteadyClock>([] { QCoreApplication::processEvents(); });
}

WindowLink::WindowLink(MainWindow& form, const BoardOptions& options, std::unique_ptr<Clock> clock)
    : clock_(clock ? std::move(clock) : window_clock()), op_(&form), form_(&form)
{
    SerialPortFactory factory = system_port_factory();
    if (options.simulate) {
        const std::string& image = *options.simulate;
        if (image.empty() || image == "factory") {
            board_ = std::make_unique<SimBoard>(SimImage::Factory);
        } else if (image == "erased") {
            board_ = std::make_unique<SimBoard>(SimImage::Erased);
        } else if (const auto memory = raw_image(QString::fromStdString(image))) {
            board_ = std::make_unique<SimBoard>(*memory);
        } else {
            error_ = QString::fromStdString(image) + QStringLiteral(" is not a 4096-byte table file");
            board_ = std::make_unique<SimBoard>(SimImage::Factory);
        }
        factory = attach_simulated_board(ports_, *board_, *clock_, factory, options.paced);
    }
    if (options.port)
        ports_.set_explicit_port(*options.port);
    link_ = std::make_unique<UsbLink>(factory, ports_, *clock_, op_, window_link_hooks(form));
    install_connection_monitor(form, *link_);
    commands_ = std::make_unique<PagerCommands>(form, *link_, op_);
    commands_->install();
}

WindowLink::~WindowLink()
{
    // The window may outlive the link by a little: nothing of it may call back in here.
    if (!form_)
        return;
    form_->run_pager_command = nullptr;
    MainWindowHooks& hooks = form_->hooks();
    hooks.check_firmware = nullptr;
    if (form_->state().interface_kind == QLatin1String(interface_usb)) {
        hooks.connect_board = nullptr;
        hooks.timer1_tick = nullptr;
        hooks.exit_command = nullptr;
    }
    if (form_->Timer1)
        form_->Timer1->stop();
}

}  // namespace rt593
