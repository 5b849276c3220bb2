// The first start without a password file: the master password may make one on the
// spot (the level, the restricted user's password twice, the write delay), instead of
// the program ending with nothing to do about it.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <filesystem>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace rt593 {

class NewPasswordFileDialog : public QDialog {
    Q_OBJECT
public:
    // `file`: where the programs read "pager.dat".
    explicit NewPasswordFileDialog(std::filesystem::path file, QWidget* parent = nullptr);

    QComboBox* cboLevel = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtRepeat = nullptr;
    QLineEdit* txtDelay = nullptr;
    QCheckBox* chkTarget = nullptr;
    QCheckBox* chkPass = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The write delay of the file written; valid once accepted.
    std::uint32_t bit_delay_us() const { return bit_delay_us_; }

    void ok_clicked();

private:
    std::filesystem::path file_;
    std::uint32_t bit_delay_us_ = 0;
};

}  // namespace rt593
