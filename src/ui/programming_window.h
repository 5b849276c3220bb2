// The programming window "Pager Program": the status text and progress bar of a read,
// write or verify, and, for programming a series of pagers, the first capcode being
// written with the Write and Exit buttons. The window only shows; what it runs is given
// to it (see pager_commands.h).
#pragma once

#include "ui/gui_operator.h"

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace rt593 {

class ProgrammingWindow final : public QDialog, public ProgressView {
    Q_OBJECT
public:
    // Inner size in pixels; the outer 5205 x 3975 twips of the design include the frame.
    static constexpr int design_width = 339;
    static constexpr int design_height = 231;
    // The bar of a read and a verify.
    static QColor read_colour() { return {128, 0, 128}; }

    explicit ProgrammingWindow(QWidget* owner);
    ~ProgrammingWindow() override;

    QLabel* lblAuto1 = nullptr;
    QLabel* Label1 = nullptr;
    QProgressBar* PB1 = nullptr;
    QPushButton* cmdWrite = nullptr;
    QPushButton* cmdExit = nullptr;

    // Runs once, when the window has been shown and become active.
    std::function<void()> activated;
    // cmdWrite clicked.
    std::function<void()> write_clicked;

    // While a transfer runs, a close request (close box, Escape, Exit) is ignored.
    void set_busy(bool busy) { busy_ = busy; }
    bool busy() const { return busy_; }
    // How many close requests were ignored (diagnostics and tests).
    int ignored_close_requests() const { return ignored_closes_; }

    // Auto-increase: `lblAuto1`, `cmdWrite` and `cmdExit` shown, the window waits for Write.
    void show_series_controls(bool auto_label, bool buttons);
    void set_buttons_enabled(bool enabled);

    // The position last asked for; the bar itself stops at its maximum.
    int requested_position() const { return requested_position_; }
    QColor bar_colour() const;

    // ProgressView
    void set_progress_maximum(int maximum) override;
    void set_progress_position(int position) override;
    void set_progress_colour(BarColour colour) override;
    void set_status(const QString& text) override;
    QWidget* view_widget() override { return this; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool busy_ = false;
    bool activated_once_ = false;
    int ignored_closes_ = 0;
    int requested_position_ = 0;
};

}  // namespace rt593
