/*
 * Defines the fixed-size modal window that shows a pager operation's status line, progress bar
 * and, in series mode, the first-capcode label with its Write and Exit buttons. Its owner drives
 * it through the setters and the activated and write_clicked callbacks, and sets busy_ while an
 * operation runs. While busy_ is set, Esc, the close box and Exit are counted in ignored_closes_
 * and otherwise ignored, and Write clicks are dropped. activated fires once, after the first show,
 * through a zero-delay timer.
 */
#include "ui/programming_window.h"

#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

#include <algorithm>

namespace rt593 {

namespace {

const QColor form_grey(128, 128, 128);

QFont sized_font(double points, bool bold)
{
    QFont f = window_font();
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Auto-fill is needed because a plain QLabel or dialog does not paint its palette's Window colour
// on its own.
void colour_widget(QWidget* w, const QColor& background, const QColor& text)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, text);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

}  // namespace

ProgrammingWindow::ProgrammingWindow(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Pager Program"));
    // A fixed single border with a close box and no maximize button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(design_width, design_height);
    setFont(sized_font(9, false));
    colour_widget(this, form_grey, Qt::white);
    setSizeGripEnabled(false);
    setModal(true);

    // The geometries are absolute pixels inside the fixed design size. No layout manages them.
    lblAuto1 = new QLabel(QStringLiteral(" 1st capcode : "), this);
    lblAuto1->setObjectName(QStringLiteral("lblAuto1"));
    lblAuto1->setGeometry(39, 17, 272, 21);
    lblAuto1->setFont(sized_font(12, true));
    lblAuto1->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblAuto1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    colour_widget(lblAuto1, QColor(0, 128, 128), QColor(0, 255, 255));
    lblAuto1->hide();

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(39, 75, 271, 27);
    Label1->setFont(sized_font(18, true));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    colour_widget(Label1, form_grey, Qt::white);

    PB1 = new QProgressBar(this);
    PB1->setObjectName(QStringLiteral("PB1"));
    PB1->setGeometry(39, 113, 272, 21);
    PB1->setTextVisible(false);
    // The range 0 to 76 only holds until set_progress_maximum gives the operation's own maximum.
    PB1->setRange(0, 76);
    PB1->setValue(0);
    // Styles that draw the bar themselves ignore the palette; this one honours it, so the
    // bar shows the colour each operation asks for.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        // The style is parented to the bar, so it is deleted together with the bar.
        fusion->setParent(PB1);
        PB1->setStyle(fusion);
    }
    set_progress_colour(BarColour::Read);

    const QFont button_font = sized_font(9, false);
    cmdWrite = new QPushButton(QStringLiteral("Write"), this);
    cmdWrite->setObjectName(QStringLiteral("cmdWrite"));
    cmdWrite->setGeometry(78, 198, 74, 29);
    cmdWrite->setFont(button_font);
    cmdWrite->setAutoDefault(false);
    cmdWrite->hide();
    // A click is dropped when no handler is set or while an operation is running.
    connect(cmdWrite, &QPushButton::clicked, this, [this] {
        if (write_clicked && !busy_)
            write_clicked();
    });

    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setGeometry(200, 198, 74, 29);
    cmdExit->setFont(button_font);
    cmdExit->setAutoDefault(false);
    cmdExit->hide();
    // Exit goes through close(), so closeEvent also refuses it while busy.
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
}

ProgrammingWindow::~ProgrammingWindow() = default;

void ProgrammingWindow::show_series_controls(bool auto_label, bool buttons)
{
    lblAuto1->setVisible(auto_label);
    cmdWrite->setVisible(buttons);
    cmdExit->setVisible(buttons);
}

void ProgrammingWindow::set_buttons_enabled(bool enabled)
{
    cmdWrite->setEnabled(enabled);
    cmdExit->setEnabled(enabled);
}

QColor ProgrammingWindow::bar_colour() const
{
    return PB1->palette().color(QPalette::Highlight);
}

void ProgrammingWindow::set_progress_maximum(int maximum)
{
    // In Qt, a range of 0 to 0 turns the bar into a busy indicator. The floor of 1 keeps it a
    // normal bar when the maximum is 0 or negative.
    PB1->setMaximum(std::max(maximum, 1));
}

void ProgrammingWindow::set_progress_position(int position)
{
    // The unclamped value is kept in requested_position_, while the bar itself clamps negative
    // positions to 0.
    requested_position_ = position;
    // A read's last block reaches past the maximum (4096 against 4063): the bar shows full.
    PB1->setValue(std::clamp(position, PB1->minimum(), PB1->maximum()));
}

void ProgrammingWindow::set_progress_colour(BarColour colour)
{
    QPalette pal = PB1->palette();
    pal.setColor(QPalette::Highlight,
                 colour == BarColour::Read ? read_colour() : QApplication::palette().color(QPalette::Highlight));
    PB1->setPalette(pal);
}

void ProgrammingWindow::set_status(const QString& text)
{
    Label1->setText(text);
}

void ProgrammingWindow::reject()
{
    if (busy_) {
        // Esc during an operation is counted and ignored, the same as the close box in closeEvent.
        ++ignored_closes_;
        return;
    }
    QDialog::reject();
}

void ProgrammingWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The flag keeps a window that is hidden and shown again from starting the action a second
    // time.
    if (activated_once_)
        return;
    activated_once_ = true;
    // After the window is on the screen, so it paints before the action starts.
    QTimer::singleShot(0, this, [this] {
        if (activated)
            activated();
    });
}

void ProgrammingWindow::closeEvent(QCloseEvent* event)
{
    if (busy_) {
        ++ignored_closes_;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace rt593
