/*
 * Runs the modal start-up password dialog and turns its result into the access settings the
 * program starts with, or nullopt. The dialog has no close box. Esc and Cancel both go through
 * end_program, so the only ways to Accepted are a password that check_startup_password accepts or
 * a password file made on the spot with the master password. outcome_ records how the dialog
 * ended, and run_password_dialog reads it after exec returns. A dialog that ends any other way
 * keeps Waiting, which also counts as not accepted.
 */
#include "ui/password_dialog.h"

#include "files/password_file.h"
#include "files/save_target.h"
#include "files/startup_password.h"
#include "ui/controls.h"
#include "ui/file_commands.h"
#include "ui/message_box.h"
#include "ui/new_password_file_dialog.h"

#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace rt593 {

// Leaving WindowCloseButtonHint out of the customized flags removes the title bar's close box, and
// the window stays on top because the main window is not shown yet.
PasswordDialog::PasswordDialog(QString app_folder, MasterPassword master, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      app_folder_(std::move(app_folder)),
      master_(std::move(master))
{
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral("Password"));
    setModal(true);

    lblPrompt = new QLabel(QStringLiteral("Please Input Password"), this);
    lblPrompt->setObjectName(QStringLiteral("Label1"));

    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    // master_password_max_length also caps what can be typed, so the field never holds more than
    // that.
    txtPassword->setMaxLength(static_cast<int>(master_password_max_length));
    txtPassword->setMinimumWidth(180);
    ui::use_star_mask(txtPassword);

    cmdOk = new QPushButton(QStringLiteral("Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Only Ok is the default button, so Enter submits the password and never cancels.
    cmdCancel->setAutoDefault(false);

    connect(cmdOk, &QPushButton::clicked, this, &PasswordDialog::ok_clicked);
    connect(cmdCancel, &QPushButton::clicked, this, &PasswordDialog::cancel_clicked);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->setSpacing(10);
    layout->addWidget(lblPrompt);
    layout->addWidget(txtPassword);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    txtPassword->setFocus();
}

bool PasswordDialog::event(QEvent* e)
{
    // The field is refocused every time the window is activated, for example when a message box
    // closes, so typing can continue at once.
    if (e->type() == QEvent::WindowActivate)
        txtPassword->setFocus();
    return QDialog::event(e);
}

void PasswordDialog::reject()
{
    // Esc and Cancel: no way past the dialog but the password.
    end_program();
}

void PasswordDialog::cancel_clicked()
{
    end_program();
}

void PasswordDialog::end_program()
{
    // outcome_ is set before done() so that the code reading it after exec sees EndProgram.
    outcome_ = Outcome::EndProgram;
    QDialog::done(QDialog::Rejected);
}

bool PasswordDialog::offer_password_file(const std::filesystem::path& file)
{
    const QString shown = QString::fromStdString(file.string());
    // save_target_problem yields a reason when the file cannot be written at that path. In that
    // case nothing is offered and the administrator's command is shown instead.
    if (const auto problem = save_target_problem(file)) {
        show_message(this,
                     QStringLiteral("There is no usable password file %1, and it cannot be made here (%2).\n"
                                    "An administrator makes it: sudo rt593-cli passfile --level 1 --delay 30")
                         .arg(shown, QString::fromStdString(*problem)),
                     Icon::Exclamation);
        return false;
    }
    if (!ask_yes_no(this,
                    QStringLiteral("There is no usable password file %1.\nMake one now? The restricted user's level, "
                                   "password and write delay are asked next.")
                        .arg(shown),
                    Icon::Question))
        return false;
    NewPasswordFileDialog make(file, this);
    if (make.exec() != QDialog::Accepted)
        return false;
    // A newly made file resets the access settings to their defaults. Only the write delay chosen
    // in the NewPasswordFileDialog is carried over.
    access_ = AccessSettings{};
    access_.bit_delay_us = make.bit_delay_us();
    outcome_ = Outcome::Accepted;
    QDialog::done(QDialog::Accepted);
    return true;
}

void PasswordDialog::ok_clicked()
{
    // Guards against clicks that arrive after the dialog has already reached an outcome.
    if (outcome_ != Outcome::Waiting)
        return;
    const QString file = QDir(app_folder_).filePath(
        QString::fromUtf8(password_file_name.data(), static_cast<qsizetype>(password_file_name.size())));
    const QByteArray typed = txtPassword->text().toUtf8();
    const StartupPasswordCheck check = check_startup_password(
        std::string_view(typed.constData(), static_cast<std::size_t>(typed.size())), master_, to_fs_path(file));
    // The field is replaced with whatever box_text the check returns.
    txtPassword->setText(QString::fromStdString(check.box_text));
    if (check.accepted()) {
        access_ = check.access;
        outcome_ = Outcome::Accepted;
        QDialog::done(QDialog::Accepted);
        return;
    }
    if (!check.detail.empty())
        qWarning("%s", check.detail.c_str());
    // A missing or unreadable password file is handled here, before the general message, and
    // always ends the dialog one way or the other.
    if (check.file_unusable()) {
        // The first start of a new installation: the master password may make the file
        // here; anyone else learns which file is missing and who makes it.
        if (check.master_entered && offer_password_file(to_fs_path(file)))
            return;
        show_message(this, QString::fromStdString(password_file_help(check, to_fs_path(file))), Icon::Exclamation);
        end_program();
        return;
    }
    show_message(this, QString::fromStdString(check.message), Icon::Exclamation);
    if (check.ends_program()) {
        end_program();
        return;
    }
    txtPassword->setFocus();
    // The counter is incremented before the comparison, so if password_tries is 3, the third wrong
    // password ends the program. Failures that end the program on their own are not counted.
    if (++failures_ >= password_tries)
        end_program();
}

std::optional<AccessSettings> run_password_dialog(const QString& app_folder, const MasterPassword& master, QWidget* parent)
{
    PasswordDialog dialog(app_folder, master, parent);
    // The main window is not shown yet: the dialog stands in the middle of the screen.
    dialog.adjustSize();
    if (const QScreen* screen = dialog.screen())
        dialog.move(screen->availableGeometry().center() - dialog.rect().center());
    dialog.exec();
    if (dialog.outcome() != PasswordDialog::Outcome::Accepted)
        return std::nullopt;
    return dialog.access();
}

}  // namespace rt593
