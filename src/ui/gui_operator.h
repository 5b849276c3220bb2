// The person at the window as the pager operations see them: message boxes with the
// system's icons and buttons, the masked pager-password entry, and the progress bar and
// status text of the programming window while one is open.
#pragma once

#include "link/operator.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>

class QWidget;

namespace rt593 {

// Asks for a masked entry (every typed character shows as "*"); nullopt on Cancel.
using PasswordSink = std::function<std::optional<QString>(QWidget* parent, const QString& prompt, const QString& title)>;
// Install a replacement (tests); an empty function restores the input box. Returns the
// sink that was installed before.
PasswordSink set_password_sink(PasswordSink sink);
std::optional<QString> ask_masked_text(QWidget* parent, const QString& prompt, const QString& title);

// Said under the pager-password question: what a pager holds before anyone set one.
inline constexpr std::string_view factory_password_hint = "A new pager holds the factory password 000000.";

// Where progress and the status text go while a transfer runs.
class ProgressView {
public:
    virtual ~ProgressView() = default;
    virtual void set_progress_maximum(int maximum) = 0;
    virtual void set_progress_position(int position) = 0;
    virtual void set_progress_colour(BarColour colour) = 0;
    virtual void set_status(const QString& text) = 0;
    // The window that owns the view: message boxes open over it.
    virtual QWidget* view_widget() = 0;
};

class GuiOperator final : public Operator {
public:
    // `owner` parents the boxes while no programming window is open (the main window).
    explicit GuiOperator(QWidget* owner = nullptr) : owner_(owner) {}

    void set_owner(QWidget* owner) { owner_ = owner; }
    // The programming window while it is open; nullptr when it has closed.
    void set_view(ProgressView* view) { view_ = view; }
    ProgressView* view() const { return view_; }
    // What the boxes open over right now.
    QWidget* parent_widget() const;

    void message(std::string_view text, Icon icon) override;
    bool ask_yes_no(std::string_view text, Icon icon) override;
    std::optional<std::string> ask_password(std::string_view prompt, std::string_view title) override;
    void progress_maximum(int maximum) override;
    void progress_position(int position) override;
    void progress_colour(BarColour colour) override;
    void status(std::string_view text) override;

private:
    QPointer<QWidget> owner_;
    ProgressView* view_ = nullptr;
};

}  // namespace rt593
