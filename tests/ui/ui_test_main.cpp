/*
 * Implements the shared window-test helpers: one process-wide QApplication, an event pump, file
 * helpers, user-like input that refuses unreachable widgets, a message recorder and a ready-made
 * main window. MessageRecorder swaps the message, question and choice sinks for its own recorders
 * and puts the previous sinks back when destroyed, so recorders nest. TestWindow builds a
 * MainWindow in its temporary folder, attaches a Binding when asked, and answers the password and
 * board hooks itself. Then also_build, start and resize_inner act on that window.
 */
#include "ui_test_support.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

namespace rt593::test {

QApplication& app()
{
    // Never destroyed: widgets of static fixtures may outlive a static QApplication.
    static QApplication* instance = [] {
        // argc and argv are static because QApplication keeps references to them for as long as it
        // lives.
        static int argc = 1;
        static char name[] = "rt593-ui-tests";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *instance;
}

void pump_events()
{
    app();
    // Objects given to deleteLater are deleted here first, since processEvents alone does not run
    // DeferredDelete events.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

bool write_bytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A failed open returns false without writing, and a short write also counts as failure.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray read_bytes(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so it looks the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool click_box(QCheckBox* box)
{
    if (!box->isVisible() || !box->isEnabled())
        return false;
    QStyleOptionButton opt;
    opt.initFrom(box);
    // The click lands on the centre of the style's indicator rectangle, where a user would aim, so
    // the style's own hit test decides whether it toggles.
    const QPoint indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, box).center();
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator);
    pump_events();
    return true;
}

bool choose_entry(QComboBox* list, int position)
{
    if (!list->isVisible() || !list->isEnabled() || position < 0 || position >= list->count())
        return false;
    // Moving in the open list chooses nothing until Return.
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
    pump_events();
    QAbstractItemView* view = list->view();
    // If Alt+Down did not open the popup, nothing is chosen and the answer is false.
    if (!view->isVisible())
        return false;
    // Home first makes `position` count from entry 0, whatever entry is current.
    QTest::keyClick(view, Qt::Key_Home);
    for (int i = 0; i < position; ++i)
        QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Return);
    pump_events();
    return true;
}

MessageRecorder::MessageRecorder()
{
    // Each setter returns the sink it replaces; the destructor restores those. Plain messages are
    // recorded as non-questions with no choice.
    old_message_ = set_message_sink([this](QWidget*, const QString& text, Icon icon) {
        boxes.push_back({text, icon, false, std::nullopt});
    });
    old_question_ = set_question_sink([this](QWidget*, const QString& text, Icon icon) {
        // A Yes/No question has no choice recorded.
        return answer({text, icon, true, std::nullopt});
    });
    old_choice_ = set_choice_sink([this](QWidget*, const QString& text, Icon icon, Choice buttons) {
        return answer({text, icon, true, buttons});
    });
}

MessageRecorder::~MessageRecorder()
{
    set_message_sink(old_message_);
    set_question_sink(old_question_);
    set_choice_sink(old_choice_);
}

bool MessageRecorder::answer(const RecordedBox& box)
{
    boxes.push_back(box);
    // on_question runs before an answer is taken, so it can push into `answers` and decide this
    // very question.
    if (on_question)
        on_question(box);
    if (answers.empty())
        return default_answer;
    const bool a = answers.front();
    answers.pop_front();
    return a;
}

std::vector<QString> MessageRecorder::texts() const
{
    std::vector<QString> out;
    for (const auto& b : boxes)
        out.push_back(b.text);
    return out;
}

TestWindow::TestWindow(const AccessSettings& access, InterfaceKind interface_kind, bool with_binding)
{
    app();
    form = std::make_unique<MainWindow>(interface_kind);
    form->state().app_folder = dir.path();
    if (with_binding) {
        binding = std::make_unique<Binding>(binding_host(*form), form->state());
        form->attach(*binding);
    }
    // `access` is captured by value and returned on every password request.
    form->hooks().password = [access] { return std::optional<AccessSettings>(access); };
    form->hooks().connect_board = [] { return true; };
}

TestWindow::~TestWindow()
{
    // The binding was built from the form's host and state, so it goes first; the pump then runs
    // the deferred deletes while the application still lives.
    binding.reset();
    form.reset();
    pump_events();
}

void TestWindow::also_build(std::function<void(MainWindow&)> extra)
{
    // Connects to MainWindow::built, so `extra` runs only for emissions after this call.
    QObject::connect(form.get(), &MainWindow::built, form.get(), [extra, f = form.get()] { extra(*f); });
}

bool TestWindow::start(bool show)
{
    const bool ok = form->start_up();
    if (ok && show) {
        form->show();
        pump_events();
    }
    return ok;
}

QString TestWindow::folder_file(const QString& name) const
{
    return dir.filePath(name);
}

void TestWindow::resize_inner(int w, int h)
{
    // `extra` is the window's size beyond the inner area; e.g. window 800x600 around inner 780x540
    // makes a request for 640x480 resize the window to 660x540.
    const QSize extra = form->size() - form->inner()->size();
    form->resize(w + extra.width(), h + extra.height());
    // Pumps at most 20 times waiting for the inner size to match; after that it goes on without
    // complaint.
    for (int i = 0; i < 20 && form->inner()->size() != QSize(w, h); ++i)
        pump_events();
    pump_events();
}

namespace {

class AppEnvironment : public ::testing::Environment {
public:
    // Creates the application before the first test, ahead of any fixture's widget.
    void SetUp() override { app(); }
};

// Registered during static initialisation; gtest takes ownership of the environment.
[[maybe_unused]] ::testing::Environment* const app_environment =
    ::testing::AddGlobalTestEnvironment(new AppEnvironment);

}  // namespace

}  // namespace rt593::test
