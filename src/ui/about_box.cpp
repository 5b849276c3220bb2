/*
 * Builds the modal About dialog and draws the small pager picture it shows. pager_picture paints
 * on a 32-unit grid scaled to the requested size, so one drawing serves any size. The dialog takes
 * its title and version from the static helpers. It stacks the picture, the title, the version,
 * two description lines, a separator and a centred OK button in one column. It then fixes its own
 * size to that layout.
 */
#include "ui/about_box.h"

#include "table/model_text.h"
#include "ui/message_box.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace rt593 {

QPixmap pager_picture(int size)
{
    QPixmap pix(size, size);
    // The transparent fill leaves the corners outside the rounded body see-through.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // One grid unit in pixels: for size 64, s is 2, so the body spans 6 to 58 across and 12 to 52
    // down.
    const double s = size / 32.0;
    // Body
    QPainterPath body;
    body.addRoundedRect(QRectF(3 * s, 6 * s, 26 * s, 20 * s), 4 * s, 4 * s);
    p.fillPath(body, QColor(40, 48, 60));
    // Display
    p.fillRect(QRectF(6 * s, 9 * s, 20 * s, 8 * s), QColor(150, 190, 150));
    p.setPen(QPen(QColor(30, 60, 30), 1.2 * s));
    p.drawLine(QPointF(8 * s, 12 * s), QPointF(22 * s, 12 * s));
    p.drawLine(QPointF(8 * s, 14.5 * s), QPointF(17 * s, 14.5 * s));
    // Buttons
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 128, 128));
    // The three buttons lie 6 units apart, centred at 10, 16 and 22 units across.
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF((10 + 6 * i) * s, 21.5 * s), 1.8 * s, 1.8 * s);
    return pix;
}

QString AboutBox::title_text(InterfaceKind kind)
{
    return QString::fromStdString(about_title(interface_name(kind)));
}

QString AboutBox::version_text()
{
    return QString::fromStdString(about_version());
}

AboutBox::AboutBox(InterfaceKind kind, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About "));
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The dialog's background and text take the palette's selection colours, so the box follows
    // the current highlight scheme.
    pal.setColor(QPalette::Window, pal.color(QPalette::Highlight));
    pal.setColor(QPalette::WindowText, pal.color(QPalette::HighlightedText));
    setPalette(pal);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picIcon"));
    picture->setPixmap(pager_picture(64));
    picture->setAlignment(Qt::AlignCenter);

    lblTitle = new QLabel(title_text(kind), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont title_font = lblTitle->font();
    // The title is bold and 1.4 times the inherited point size.
    title_font.setPointSizeF(title_font.pointSizeF() * 1.4);
    title_font.setBold(true);
    lblTitle->setFont(title_font);
    lblTitle->setAlignment(Qt::AlignCenter);

    lblVersion = new QLabel(version_text(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignCenter);

    auto* line1 = new QLabel(QStringLiteral("Norvale RT593 alphanumeric pager"), this);
    auto* line2 = new QLabel(QStringLiteral("Reads, writes and verifies the pager's settings."), this);
    line1->setAlignment(Qt::AlignCenter);
    line2->setAlignment(Qt::AlignCenter);

    // The separating line pair: a dark line over a light one.
    auto* rule_dark = new QFrame(this);
    rule_dark->setFrameShape(QFrame::HLine);
    rule_dark->setFrameShadow(QFrame::Sunken);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK is also triggered by Enter; either way it accepts the dialog.
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdOK->setMinimumWidth(90);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 14);
    layout->setSpacing(8);
    layout->addWidget(picture);
    layout->addWidget(lblTitle);
    layout->addWidget(lblVersion);
    layout->addWidget(line1);
    layout->addWidget(line2);
    layout->addSpacing(4);
    layout->addWidget(rule_dark);
    layout->addLayout(buttons);
    // The fixed size constraint makes the dialog exactly its layout's size hint, so it cannot be
    // resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace rt593
