#include "ui/pager_commands.h"

#include "settings/frequency.h"
#include "ui/binding.h"
#include "ui/connection_monitor.h"
#include "ui/main_window.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QTimer>

namespace rt593 {

namespace {

QString indexed(const char* name, int index)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

}  // namespace

PagerCommands::PagerCommands(MainWindow& form, ProgrammerLink& link, GuiOperator& op, Operator* operations_op,
                             std::function<void(const PagerStep&)> step_done)
    : form_(form), link_(link), op_(op)
{
    // The operations run off the window's thread; everything they do to the window is
    // done on its thread.
    OperationHooks hooks;
    hooks.refresh_after_read = [this](PagerTable& t) { on_window_thread(&form_, [&] { refresh_after_read(t); }); };
    hooks.init_ctl = [this](PagerTable& t) { on_window_thread(&form_, [&] { refill_after_contrast(t); }); };
    if (step_done)
        hooks.step_done = [this, done = std::move(step_done)](const PagerStep& step) {
            on_window_thread(&form_, [&] { done(step); });
        };
    window_op_ = std::make_unique<WindowThreadOperator>(operations_op ? *operations_op : op_, &form_);
    ops_ = std::make_unique<PagerOperations>(link_, *window_op_, form_.state().program, std::move(hooks));
}

PagerCommands::~PagerCommands()
{
    op_.set_view(nullptr);
}

void PagerCommands::install()
{
    form_.run_pager_command = [this](int action) { run(action); };
    form_.hooks().check_firmware = [this] { check_firmware(); };
}

void PagerCommands::run(int action)
{
    form_.state().program.pager_action = action;
    ProgrammingWindow window(&form_);
    window_ = &window;
    op_.set_view(&window);
    window.activated = [this] { activate(); };
    window.write_clicked = [this] { write_click(); };
    // Until an operation has run and ended well, nothing counts as kept in a pager.
    form_.state().program.transfer_failed = true;
    window.exec();
    // What a pager holds (read from it or written into it) is not lost when the window closes.
    if (action != action_verify && !form_.state().program.transfer_failed)
        form_.mark_kept();
    // The window has closed: the board goes back to its resting state.
    on_bus([this] { link_.park(); });
    op_.set_view(nullptr);
    window_ = nullptr;
    // The Write button's own work ends with the main window enabled; a window closed by
    // other means must not leave it otherwise.
    set_main_window_enabled(true);
}

void PagerCommands::on_bus(const std::function<void()>& work)
{
    off_window_thread(work);
}

bool PagerCommands::board_found()
{
    bool found = false;
    on_bus([&] { found = link_.board_for_operation(); });
    show_search_result(form_, link_, found);
    return found;
}

void PagerCommands::finish()
{
    if (!window_)
        return;
    window_->set_busy(false);
    window_->close();
}

void PagerCommands::activate()
{
    if (!window_)
        return;
    ProgrammingWindow& w = *window_;
    AppState& st = form_.state();
    const ProgramState& prog = st.program;
    // Busy from the search on: the window cannot be closed under the bus work.
    w.set_busy(true);
    if (!board_found()) {
        finish();
        return;
    }
    switch (prog.pager_action) {
    case action_read:
        on_bus([&] { ops_->tbl_readall(st.table, 0, tbl_last); });
        break;
    case action_write:
        if (ops_->refuse_write_in_modify_mode())
            break;
        w.lblAuto1->setVisible(prog.auto_increase);
        if (prog.auto_increase) {
            show_next_capcode(w);
            // Nothing is written until the user presses Write.
            w.set_busy(false);
            w.show_series_controls(true, true);
            w.cmdWrite->setFocus();
            if (waiting)
                waiting(w);
            return;
        }
        if (confirm_write && !confirm_write(st.table))
            break;
        on_bus([&] { ops_->write_and_verify(st.table); });
        break;
    case action_verify:
        on_bus([&] { ops_->verify_pager(st.table); });
        break;
    default:
        break;
    }
    finish();
}

void PagerCommands::write_click()
{
    if (!window_ || window_->busy())
        return;
    ProgrammingWindow& w = *window_;
    AppState& st = form_.state();
    w.set_buttons_enabled(false);
    set_main_window_enabled(false);
    show_next_capcode(w);
    w.set_busy(true);
    if (!board_found()) {
        set_main_window_enabled(true);
        finish();
        return;
    }

    static CapcodeState no_rows;
    CapcodeState& capcodes = form_.binding() ? form_.binding()->capcode_state() : no_rows;
    PagerOperations::SeriesStep step;
    on_bus([&] { step = ops_->write_next_pager(st.table, capcodes); });
    if (step.increase && step.increase->ok())
        show_increased_capcode(capcodes);
    w.set_busy(false);

    w.set_buttons_enabled(true);
    // The next pager's capcode, as the main window's first capcode box shows it.
    show_next_capcode(w);
    set_main_window_enabled(true);
    w.cmdWrite->setFocus();
    if (waiting)
        waiting(w);
}

void PagerCommands::show_next_capcode(ProgrammingWindow& w)
{
    const auto* first_box = form_.findChild<QLineEdit*>(indexed("txtAddr", 0));
    const QString caption = QLatin1String(auto_capcode_caption.data(), qsizetype(auto_capcode_caption.size()));
    w.lblAuto1->setText(caption + (first_box ? first_box->text() : QString()));
}

void PagerCommands::check_firmware()
{
    // The window stays live meanwhile, but nothing in it may start another operation on
    // the board, and Timer1 stays off the board until the check is over.
    const bool timer_ran = form_.Timer1 && form_.Timer1->isActive();
    if (timer_ran)
        form_.Timer1->stop();
    set_main_window_enabled(false);
    on_bus([&] { ops_->check_firmware(); });
    set_main_window_enabled(true);
    if (timer_ran && form_.Timer1)
        form_.Timer1->start();
}

void PagerCommands::refresh_after_read(PagerTable& table)
{
    AppState& st = form_.state();
    st.filling_controls = true;
    // With filling_controls set the band list only shows the band; its default register
    // block is not copied over what was just read.
    if (const auto entry = recognise_band(table))
        if (auto* cboDft = form_.findChild<QComboBox*>(QStringLiteral("cboDft")))
            cboDft->setCurrentIndex(*entry);
    // The pair lengths first as well: the fill formats each capcode box by the length its
    // pair shows, and the window may still show the lengths of the table before the read.
    form_.read_CapLen();
    form_.init_ctl();
    form_.read_CapLen();
    st.filling_controls = false;
}

void PagerCommands::refill_after_contrast(PagerTable&)
{
    // The fill of the contrast slider takes the level it shows as the loaded one, in the
    // very state the write goes on with.
    form_.init_ctl();
}

void PagerCommands::show_increased_capcode(const CapcodeState& capcodes)
{
    for (int s = 0; s < capcode_slots; ++s) {
        auto* box = form_.findChild<QLineEdit*>(indexed("txtAddr", s));
        const QString text = QString::fromStdString(capcodes.box[static_cast<std::size_t>(s)]);
        if (box && box->text() != text)
            box->setText(text);
    }
    // The increase moved the frame mask with the number. Only its label is refreshed: a
    // full redraw of the rows would enable controls that Write mode keeps disabled.
    if (auto* mask = form_.findChild<QLabel*>(QStringLiteral("lblFrameMask")))
        mask->setText(QString::fromStdString(frame_text(form_.state().table)));
}

void PagerCommands::set_main_window_enabled(bool enabled)
{
    if (QWidget* inner = form_.centralWidget())
        inner->setEnabled(enabled);
    if (QMenuBar* bar = form_.menuBar())
        bar->setEnabled(enabled);
}

}  // namespace rt593
