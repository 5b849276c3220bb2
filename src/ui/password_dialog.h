// frmPassword: the start-up password. The master password opens everything; the password
// kept in "pager.dat" opens the restricted level the file names. Every way out other
// than a right password ends the program.
#pragma once

#include "files/master_password.h"
#include "files/startup_password.h"
#include "ui/app_state.h"

#include <QDialog>
#include <QString>

#include <filesystem>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace rt593 {

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    enum class Outcome { Waiting, Accepted, EndProgram };

    // `master`: the master password setting in force (never a text in the program).
    PasswordDialog(QString app_folder, MasterPassword master, QWidget* parent = nullptr);

    Outcome outcome() const { return outcome_; }
    // Valid once accepted.
    const AccessSettings& access() const { return access_; }
    int failures() const { return failures_; }

    QLabel* lblPrompt = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    void ok_clicked();
    void cancel_clicked();

protected:
    bool event(QEvent* event) override;
    void reject() override;

private:
    void end_program();
    // Offers the master password to make the missing password file; true once it is
    // made and the dialog accepted.
    bool offer_password_file(const std::filesystem::path& file);

    QString app_folder_;
    MasterPassword master_;
    Outcome outcome_ = Outcome::Waiting;
    AccessSettings access_;
    int failures_ = 0;
};

// Shows the dialog modally; nullopt when the program has to end.
std::optional<AccessSettings> run_password_dialog(const QString& app_folder, const MasterPassword& master,
                                               QWidget* parent = nullptr);

}  // namespace rt593
