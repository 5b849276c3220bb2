#include "ui/password_dialog.h"

#include "files/password_file.h"
#include "files/startup_password.h"
#include "ui/controls.h"
#include "ui/file_commands.h"
#include "ui/message_box.h"

#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace rt593 {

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
    txtPassword->setMaxLength(static_cast<int>(master_password_max_length));
    txtPassword->setMinimumWidth(180);
    ui::use_star_mask(txtPassword);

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
    const QString file = QDir(app_folder_).filePath(
        QString::fromUtf8(password_file_name.data(), static_cast<qsizetype>(password_file_name.size())));
    const QByteArray typed = txtPassword->text().toUtf8();
    const StartupPasswordCheck check = check_startup_password(
        std::string_view(typed.constData(), static_cast<std::size_t>(typed.size())), master_, to_fs_path(file));
    txtPassword->setText(QString::fromStdString(check.box_text));
    if (check.accepted()) {
        access_ = check.access;
        outcome_ = Outcome::Accepted;
        QDialog::done(QDialog::Accepted);
        return;
    }
    if (!check.detail.empty())
        qWarning("%s", check.detail.c_str());
    show_message(this, QString::fromStdString(check.message), Icon::Exclamation);
    if (check.ends_program()) {
        end_program();
        return;
    }
    txtPassword->setFocus();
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
