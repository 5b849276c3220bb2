// frmPassword: the start-up password. The master password opens everything; the password
// kept in "pager.dat" opens the restricted level the file names. Every way out other
// than a right password ends the program.
#pragma once

#include "ui/app_state.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <string_view>

class QLabel;
class QLineEdit;
class QPushButton;

namespace rt593 {

inline constexpr const char* no_password_table_message = "No password table!Program will be end!";
inline constexpr const char* password_table_error_message = "Password Table Error!Program will be end!";
inline constexpr const char* password_error_message = "Password Error!";
inline constexpr int password_tries = 3;
inline constexpr int password_max_length = 8;

// Answers whether a typed text is the master password (kept in a setting, never here).
using MasterCheck = std::function<bool(std::string_view typed)>;

class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    enum class Outcome { Waiting, Accepted, EndProgram };

    PasswordDialog(QString app_folder, MasterCheck is_master, QWidget* parent = nullptr);

    Outcome outcome() const { return outcome_; }
    // Valid once accepted.
    const AccessLevel& access() const { return access_; }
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

    QString app_folder_;
    MasterCheck is_master_;
    Outcome outcome_ = Outcome::Waiting;
    AccessLevel access_;
    int failures_ = 0;
};

// Shows the dialog modally; nullopt when the program has to end.
std::optional<AccessLevel> run_password_dialog(const QString& app_folder, MasterCheck is_master,
                                               QWidget* parent = nullptr);

}  // namespace rt593
