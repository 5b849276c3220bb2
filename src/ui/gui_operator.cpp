#include "ui/gui_operator.h"

#include "ui/controls.h"
#include "ui/message_box.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>

namespace rt593 {

using ui::qs;

namespace {

PasswordSink& password_sink()
{
    static PasswordSink sink;
    return sink;
}

}  // namespace

PasswordSink set_password_sink(PasswordSink sink)
{
    PasswordSink old = std::move(password_sink());
    password_sink() = std::move(sink);
    return old;
}

std::optional<QString> ask_masked_text(QWidget* parent, const QString& prompt, const QString& title)
{
    if (password_sink())
        return password_sink()(parent, prompt, title);
    QInputDialog box(parent);
    box.setWindowTitle(title);
    box.setLabelText(prompt);
    box.setInputMode(QInputDialog::TextInput);
    box.setTextEchoMode(QLineEdit::Password);
    box.setTextValue(QString());
    // Each typed character shows as "*", as in the start-up password dialog.
    if (auto* entry = box.findChild<QLineEdit*>())
        ui::use_star_mask(entry);
    // Wide enough for the window manager to show the title whole, and over the window it
    // belongs to (or the screen's middle), never where the window manager first put it.
    box.adjustSize();
    box.resize(std::max(box.width(), title_room(box)), box.height());
    const QWidget* owner = parent ? parent->window() : nullptr;
    const QRect around = owner && owner->isVisible() ? owner->frameGeometry()
                         : box.screen()                ? box.screen()->availableGeometry()
                                                       : QRect();
    if (around.isValid())
        box.move(around.center() - QPoint(box.width() / 2, box.height() / 2));
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    return box.textValue();
}

QWidget* GuiOperator::parent_widget() const
{
    if (view_)
        if (QWidget* w = view_->view_widget())
            return w;
    return owner_.data();
}

void GuiOperator::message(std::string_view text, Icon icon)
{
    show_message(parent_widget(), qs(text), icon);
}

bool GuiOperator::ask_yes_no(std::string_view text, Icon icon)
{
    return rt593::ask_yes_no(parent_widget(), qs(text), icon);
}

std::optional<std::string> GuiOperator::ask_password(std::string_view prompt, std::string_view title)
{
    // A user who was never told what a pager holds learns it here.
    const std::optional<QString> entry =
        ask_masked_text(parent_widget(), qs(prompt) + QLatin1Char('\n') + qs(factory_password_hint), qs(title));
    if (!entry)
        return std::nullopt;
    // The pager's password is plain ASCII; any other character (several bytes in UTF-8)
    // can never match it, as it should not.
    return entry->toStdString();
}

void GuiOperator::progress_maximum(int maximum)
{
    if (view_)
        view_->set_progress_maximum(maximum);
}

void GuiOperator::progress_position(int position)
{
    if (view_)
        view_->set_progress_position(position);
}

void GuiOperator::progress_colour(BarColour colour)
{
    if (view_)
        view_->set_progress_colour(colour);
}

void GuiOperator::status(std::string_view text)
{
    if (view_)
        view_->set_status(qs(text));
}

}  // namespace rt593
