// frmAbout: the program's title and version, shown modally from Help > About.
#pragma once

#include "link/programmer_link.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace rt593 {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    // `kind`: the board this program was started for.
    explicit AboutBox(InterfaceKind kind, QWidget* parent = nullptr);

    // " RT593(USB) Pager Programmer" or " RT593(LPT) Pager Programmer".
    static QString title_text(InterfaceKind kind);
    static QString version_text();

    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QPushButton* cmdOK = nullptr;
};

// Draws the small pager picture of the About box and the window icon.
QPixmap pager_picture(int size);

}  // namespace rt593
