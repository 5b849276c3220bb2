// The entry boxes of the alerts settings: the manual-write password of the "Alerts &&
// Status" page, the read/write password of the "Freq. && Codes" page and the filter match
// words of the hidden group. The page's selectors and menu boxes are the catalogue's; the
// contrast slider belongs to the window itself.
#pragma once

#include "table/user_prompt.h"
#include "ui/page.h"
#include "ui/page_context.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

class QKeyEvent;
class QLabel;
class QLineEdit;

namespace rt593::ui {

// Shared by the entry boxes of the pages: runs `on_focus` when `box` receives the focus
// from another control of the window (coming back from a message box does not count) and
// drops the key presses `key_allowed` refuses.
void attach_box_filter(QLineEdit* box, std::function<void()> on_focus,
                       std::function<bool(QKeyEvent*)> key_allowed = {});

class AlertsPage : public QObject, public Page {
public:
    explicit AlertsPage(PageContext ctx, QObject* parent = nullptr);

    void build() override;
    void fill() override;
    int fill_step() const override;

    void read_pass();
    void read_pass1();
    void read_Prio_Word();

private:
    void message(const QString& text, Icon icon) const;
    void pass_key_released();
    void pass1_left();
    void filter_left(int w);

    PageContext ctx_;
    QLineEdit* txtPass_ = nullptr;
    QLabel* lblPass1_ = nullptr;
    QLineEdit* txtPass1_ = nullptr;
    std::array<QLineEdit*, 3> txtFilter_{};
    std::array<QLabel*, 3> lblLeng_{};
};

}  // namespace rt593::ui
