/*
 * Shows a modal dialog that makes a new password file at the given path from a level, a
 * six-character password typed twice, a write delay and two options. Ok runs the checks in turn:
 * the password and delay through check_setup_inputs, then the repeat against the password. Only
 * then does it fill a fresh buffer and write it to the file. The dialog is accepted, and the delay
 * kept for bit_delay_us(), only after that write succeeds. Cancel rejects with nothing written.
 */
#include "ui/new_password_file_dialog.h"

#include "files/password_file.h"
#include "ui/controls.h"
#include "ui/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rt593 {

namespace {

// A masked entry of at most six characters whose validator comes from ui::upper_case_validator.
QLineEdit* secret_box(const char* name, QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(6);
    box->setValidator(ui::upper_case_validator(box));
    return box;
}

}  // namespace

// Without the close, minimize or maximize hints, the title bar shows no buttons; the dialog ends
// through Ok or Cancel.
NewPasswordFileDialog::NewPasswordFileDialog(std::filesystem::path file, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      file_(std::move(file))
{
    setObjectName(QStringLiteral("NewPasswordFile"));
    setWindowTitle(QStringLiteral("New Password File"));
    setModal(true);

    cboLevel = new QComboBox(this);
    cboLevel->setObjectName(QStringLiteral("cboLevel"));
    cboLevel->addItems({QStringLiteral("level 1"), QStringLiteral("level 2")});
    txtPassword = secret_box("txtPassword", this);
    txtRepeat = secret_box("txtRepeat", this);
    // The delay box has no validator; its text is judged only when Ok is pressed.
    txtDelay = new QLineEdit(QStringLiteral("000030"), this);
    txtDelay->setObjectName(QStringLiteral("txtDelay"));
    txtDelay->setMaxLength(6);
    chkTarget = new QCheckBox(QStringLiteral("Must Have Target Board"), this);
    chkTarget->setObjectName(QStringLiteral("chkTarget"));
    chkPass = new QCheckBox(QStringLiteral(" Read Password"), this);
    chkPass->setObjectName(QStringLiteral("chkPass"));
    chkPass->setChecked(true);

    cmdOk = new QPushButton(QStringLiteral("Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    // Enter presses Ok; Cancel is kept from becoming the default when it has the focus.
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(cmdOk, &QPushButton::clicked, this, &NewPasswordFileDialog::ok_clicked);
    connect(cmdCancel, &QPushButton::clicked, this, &NewPasswordFileDialog::reject);

    auto* grid = new QGridLayout;
    auto* where = new QLabel(QStringLiteral("The password file %1 is made for the restricted user of this machine.")
                                 .arg(QString::fromStdString(file_.string())),
                             this);
    where->setWordWrap(true);
    grid->addWidget(where, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Level"), this), 1, 0);
    grid->addWidget(cboLevel, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Password(6 Hex Digits)"), this), 2, 0);
    grid->addWidget(txtPassword, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Password again"), this), 3, 0);
    grid->addWidget(txtRepeat, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Write Delay(10~100000) us"), this), 4, 0);
    grid->addWidget(txtDelay, 4, 1);
    grid->addWidget(chkTarget, 5, 0);
    grid->addWidget(chkPass, 5, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // The dialog takes the size of its layout and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    txtPassword->setFocus();
}

void NewPasswordFileDialog::ok_clicked()
{
    const std::string password = txtPassword->text().toStdString();
    // Both texts are checked together; the result names the failing field and carries the parsed
    // delay and password.
    const SetupInputCheck check = check_setup_inputs(password, txtDelay->text().toStdString());
    // On failure the message is shown and the focus goes to the delay box or the password box, as
    // the check names.
    if (!check.ok()) {
        show_message(this, ui::qs(check.message), Icon::Exclamation);
        (check.focus == SetupInputCheck::Focus::Delay ? txtDelay : txtPassword)->setFocus();
        return;
    }
    // The repeat is compared only after the password passed its check; a mismatch clears only the
    // repeat box.
    if (txtRepeat->text() != txtPassword->text()) {
        show_message(this, QStringLiteral("The two entries of the password differ."), Icon::Exclamation);
        txtRepeat->clear();
        txtRepeat->setFocus();
        return;
    }
    PasswordFileBytes bytes = new_password_file_buffer();
    // Index 1 ("level 2") gives level 2; every other index, including -1 for an empty list, gives
    // level 1.
    fill_password_file(bytes, {cboLevel->currentIndex() == 1 ? 2 : 1, chkTarget->isChecked(), chkPass->isChecked(),
                               check.bit_delay_us, check.password});
    // A failed write leaves the dialog open with the error shown and the kept delay unchanged.
    const WriteResult written = write_password_file(file_, bytes);
    if (!written) {
        show_message(this, ui::qs(written.error), Icon::Exclamation);
        return;
    }
    // Set only here, so bit_delay_us() reads 0 unless the file was written.
    bit_delay_us_ = check.bit_delay_us;
    accept();
}

}  // namespace rt593
