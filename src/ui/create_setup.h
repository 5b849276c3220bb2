// CreateSetup: "Create Setup Disks" for a user of full rights. The window holds the
// inputs and shows the progress; the work is SetupDisk's (access/setup_disk.h), which
// rt593-cli setup-disk runs as well.
#pragma once

#include "access/setup_disk.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace rt593 {

class CreateSetup : public QDialog {
    Q_OBJECT
public:
    // `places`: where the program's files are; the filler and key bytes of every file
    // made in this opening are drawn here, from `random`.
    explicit CreateSetup(const FilePlaces& places, QWidget* parent = nullptr,
                         const RandomSource& random = system_random());

    QLineEdit* txtPassword = nullptr;
    QComboBox* cboLevel = nullptr;
    QCheckBox* chkTarget = nullptr;
    QCheckBox* chkPass = nullptr;
    QLineEdit* txtDelay = nullptr;
    QComboBox* cboDrive = nullptr;    // the destination: the default folder, or one typed or chosen
    QPushButton* cmdBrowse = nullptr; // "..." chooses the destination folder
    QProgressBar* PB1 = nullptr;
    QPushButton* Command1 = nullptr;  // "Create Setup Disks"
    QPushButton* Command2 = nullptr;  // "Close"

    // Level chosen in the list: its position + 1.
    int chosen_level() const;
    // True while `create_disk` runs (the Create button is disabled meanwhile).
    bool creating() const { return creating_; }
    // What the last click of Create ended with.
    SetupOutcome::Result last_result() const { return last_result_; }

    void create_clicked();
    void browse_clicked();

protected:
    // Closing waits until a creation has ended: its files must not be left half done.
    void reject() override;

private:
    class Operator;

    SetupDisk disk_;
    bool creating_ = false;
    SetupOutcome::Result last_result_ = SetupOutcome::Result::Declined;
};

}  // namespace rt593
