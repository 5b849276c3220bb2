#include "ui/password_dialog.h"

#include "files/password_file.h"
#include "ui/file_commands.h"
#include "ui/message_box.h"

#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rt593 {

PasswordDialog::PasswordDialog(QString app_folder, MasterCheck is_master, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      app_folder_(std::move(app_folder)),
      is_master_(std::move(is_master))
{
    setObjectName(QStringLiteral("frmPassword"));
    setWindowTitle(QStringLiteral("Password"));
    setModal(true);

    lblPrompt = new QLabel(QStringLiteral("Please Input Password"), this);
    lblPrompt->setObjectName(QStringLiteral("Label1"));

    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMaxLength(password_max_length);
    txtPassword->setMinimumWidth(180);
    // Shown as "*" for every character, whatever the platform's own mask is.
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));

    cmdOk = new QPushButton(QStringLiteral("Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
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
    outcome_ = Outcome::EndProgram;
    QDialog::done(QDialog::Rejected);
}

void PasswordDialog::ok_clicked()
{
    if (outcome_ != Outcome::Waiting)
        return;
    const QString file = QDir(app_folder_).filePath(QString::fromUtf8(password_file_name.data(),
                                                                      static_cast<qsizetype>(password_file_name.size())));
    const PasswordFileRead read = read_password_file(to_fs_path(file));
    if (!read.bytes) {
        if (read.missing) {
            show_message(this, QString::fromLatin1(no_password_table_message), Icon::Exclamation);
        } else {
            // The file is there but cannot be read: say why rather than guess at its contents.
            show_message(this, QString::fromStdString(read.error), Icon::Exclamation);
        }
        end_program();
        return;
    }
    const PasswordFileContents contents = decode_password_file(*read.bytes);
    access_.bit_delay_us = contents.bit_delay_us;

    const QByteArray typed = txtPassword->text().toUtf8();
    if (is_master_ && is_master_(std::string_view(typed.constData(), static_cast<std::size_t>(typed.size())))) {
        access_.user_level = 0;
        access_.need_board = false;
        access_.read_password_on = false;
        outcome_ = Outcome::Accepted;
        QDialog::done(QDialog::Accepted);
        return;
    }

    txtPassword->setText(txtPassword->text().toUpper());
    if (!contents.valid || (contents.user_level != 1 && contents.user_level != 2)) {
        show_message(this, QString::fromLatin1(password_table_error_message), Icon::Exclamation);
        end_program();
        return;
    }
    access_.need_board = contents.need_board;
    access_.read_password_on = contents.read_password_on;
    access_.user_level = contents.user_level;

    if (txtPassword->text() != QString::fromStdString(contents.password)) {
        show_message(this, QString::fromLatin1(password_error_message), Icon::Exclamation);
        txtPassword->clear();
        txtPassword->setFocus();
        ++failures_;
        if (failures_ >= password_tries)
            end_program();
        return;
    }
    outcome_ = Outcome::Accepted;
    QDialog::done(QDialog::Accepted);
}

std::optional<AccessLevel> run_password_dialog(const QString& app_folder, MasterCheck is_master, QWidget* parent)
{
    PasswordDialog dialog(app_folder, std::move(is_master), parent);
    dialog.exec();
    if (dialog.outcome() != PasswordDialog::Outcome::Accepted)
        return std::nullopt;
    return dialog.access();
}

}  // namespace rt593
