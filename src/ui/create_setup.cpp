/*
 * A modal dialog collects a setup request (password, level, board requirement, read-password flag,
 * write delay and destination folder) and passes it to SetupDisk::create. The nested Operator
 * routes SetupDisk's messages, questions and progress to message boxes and the progress bar. The
 * creating_ flag is set by Operator::disk_started and cleared after create returns; while it is
 * set, both Create and close are refused. Afterwards the dialog re-enables Create, hides the bar
 * and moves the focus to the field the outcome names.
 */
#include "ui/create_setup.h"

#include "ui/file_commands.h"
#include "ui/controls.h"
#include "ui/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace rt593 {

namespace {

std::string to_std(const QString& text)
{
    return text.toUtf8().toStdString();
}

QLabel* label(const QString& text, const char* name, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

}  // namespace

// The window's boxes and progress bar for SetupDisk.
class CreateSetup::Operator final : public SetupOperator {
public:
    explicit Operator(CreateSetup& w) : w_(w) {}

    // The dialog is the parent of each message box, so the boxes appear over it.
    void message(std::string_view text, Icon icon) override { show_message(&w_, ui::qs(text), icon); }
    bool ask_ok_cancel(std::string_view text) override
    {
        return ask_choice(&w_, ui::qs(text), Icon::None, Choice::OkCancel);
    }
    bool ask_retry(std::string_view description) override
    {
        return ask_choice(&w_, ui::qs(description), Icon::Exclamation, Choice::RetryCancel);
    }
    void disk_started() override
    {
        // Creation is marked as running before any file is written; this is the flag that
        // create_clicked and reject check.
        w_.creating_ = true;
        w_.PB1->setRange(0, 100);
        w_.PB1->setValue(0);
        w_.PB1->show();
        w_.Command1->setEnabled(false);
        // processEvents lets the bar repaint during the synchronous create, but it also delivers
        // clicks; that is why create_clicked and reject check creating_.
        QCoreApplication::processEvents();
    }
    void progress(int value) override
    {
        w_.PB1->setValue(value);
        QCoreApplication::processEvents();
    }

private:
    CreateSetup& w_;
};

CreateSetup::CreateSetup(const FilePlaces& places, QWidget* parent, const RandomSource& random)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      disk_(places, random)
{
    setObjectName(QStringLiteral("CreateSetup"));
    setWindowTitle(QStringLiteral("Create Setup Disks ( 1.44MB )"));
    setModal(true);

    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setMaxLength(6);
    // The validator is parented to the box and upper-cases whatever is typed, up to 6 characters.
    txtPassword->setValidator(ui::upper_case_validator(txtPassword));

    cboLevel = new QComboBox(this);
    cboLevel->setObjectName(QStringLiteral("cboLevel"));
    cboLevel->addItems({QStringLiteral("level 1"), QStringLiteral("level 2")});
    cboLevel->setCurrentIndex(0);

    chkTarget = new QCheckBox(QStringLiteral("Must Have Target Board"), this);
    chkTarget->setObjectName(QStringLiteral("chkTarget"));
    chkTarget->setChecked(false);
    chkPass = new QCheckBox(QStringLiteral(" Read Password"), this);
    chkPass->setObjectName(QStringLiteral("chkPass"));
    chkPass->setChecked(true);

    txtDelay = new QLineEdit(QStringLiteral("000030"), this);
    txtDelay->setObjectName(QStringLiteral("txtDelay"));
    txtDelay->setMaxLength(6);

    cboDrive = new QComboBox(this);
    cboDrive->setObjectName(QStringLiteral("cboDrive"));
    // Another folder may be typed or chosen; the default stays the first entry.
    cboDrive->setEditable(true);
    cboDrive->setInsertPolicy(QComboBox::NoInsert);
    // The single list entry is SetupDisk's default destination text.
    cboDrive->addItem(QString::fromStdString(disk_.destination_text()));
    cboDrive->setCurrentIndex(0);
    // prepare_destination runs once now and again whenever a list entry is activated.
    disk_.prepare_destination();
    connect(cboDrive, &QComboBox::activated, this, [this] { disk_.prepare_destination(); });
    cmdBrowse = new QPushButton(QStringLiteral("..."), this);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    // Not auto-default, so Enter in a box triggers Command1, the default button, rather than this
    // one.
    cmdBrowse->setAutoDefault(false);
    cmdBrowse->setToolTip(QStringLiteral("Choose the destination folder"));
    connect(cmdBrowse, &QPushButton::clicked, this, &CreateSetup::browse_clicked);

    PB1 = new QProgressBar(this);
    PB1->setObjectName(QStringLiteral("PB1"));
    PB1->setRange(0, 100);
    PB1->setValue(0);
    // Its place is kept while it is hidden: the buttons stay where the user aims.
    QSizePolicy keep = PB1->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    PB1->setSizePolicy(keep);
    // Hidden until disk_started shows it.
    PB1->hide();

    Command1 = new QPushButton(QStringLiteral("Create Setup Disks"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("Close"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &CreateSetup::create_clicked);
    connect(Command2, &QPushButton::clicked, this, &CreateSetup::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(label(QStringLiteral("Password(6 Hex Digits)"), "Label1", this), 0, 0);
    grid->addWidget(txtPassword, 0, 1);
    grid->addWidget(cboLevel, 0, 2, 1, 2);
    grid->addWidget(chkTarget, 1, 0);
    grid->addWidget(chkPass, 1, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("Write Delay(10~100000)"), "Label2", this), 2, 0);
    grid->addWidget(txtDelay, 2, 1);
    grid->addWidget(label(QStringLiteral("us"), "Label3", this), 2, 2);
    grid->addWidget(label(QStringLiteral("Destination-Drive:"), "Label4", this), 3, 0);
    grid->addWidget(cboDrive, 3, 1, 1, 2);
    grid->addWidget(cmdBrowse, 3, 3);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->setSpacing(10);
    layout->addLayout(grid);
    layout->addWidget(PB1);
    layout->addLayout(buttons);
    // A fixed border: the window keeps the size its content gives it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    txtPassword->setFocus();
}

int CreateSetup::chosen_level() const
{
    // Index 0 gives level 1 and index 1 gives level 2.
    return cboLevel->currentIndex() + 1;
}

void CreateSetup::create_clicked()
{
    // Ignores a click delivered by processEvents while a creation is still running.
    if (creating_)
        return;
    SetupRequest request;
    request.password = to_std(txtPassword->text());
    request.delay = to_std(txtDelay->text());
    request.user_level = chosen_level();
    request.need_board = chkTarget->isChecked();
    request.read_password_on = chkPass->isChecked();

    // The folder as the box shows it: the default entry, or one typed or chosen.
    const QString folder = cboDrive->currentText().trimmed();
    // A box that is empty or holds only spaces passes an empty path.
    disk_.choose_destination(folder.isEmpty() ? std::filesystem::path() : to_fs_path(folder));
    Operator op(*this);
    const SetupOutcome outcome = disk_.create(request, op);
    // Cleared once create has returned, so Create and Close work again.
    creating_ = false;
    last_result_ = outcome.result;
    Command1->setEnabled(true);
    PB1->hide();
    // The focus goes to the password or delay box when the outcome names one of them.
    if (outcome.focus == SetupInputCheck::Focus::Password)
        txtPassword->setFocus();
    else if (outcome.focus == SetupInputCheck::Focus::Delay)
        txtDelay->setFocus();
}

void CreateSetup::browse_clicked()
{
    const QString chosen = QFileDialog::getExistingDirectory(this, QStringLiteral("Destination folder"),
                                                             cboDrive->currentText());
    if (!chosen.isEmpty())
        cboDrive->setEditText(QDir(chosen).path() + QLatin1Char('/'));
}

void CreateSetup::reject()
{
    // Escape and the close button both reach reject, and both are ignored while a creation runs.
    if (creating_)
        return;
    QDialog::reject();
}

}  // namespace rt593
