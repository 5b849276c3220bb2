// The prompt boxes of the "Prompts Edit" page, the power-up logo with its width for the
// logo font, the source prompt boxes beside their switches and the three groups of
// alignment buttons. The language, logo font, prompt control and source prompt switches
// are the catalogue's controls.
#pragma once

#include "settings/prompts.h"
#include "ui/page.h"
#include "ui/page_context.h"

#include <QHash>
#include <QObject>
#include <QRect>

#include <array>

class QLineEdit;

namespace rt593::ui {

class PromptsPage : public QObject, public Page {
public:
    explicit PromptsPage(PageContext ctx, QObject* parent = nullptr);

    // Creates the prompt boxes, the source prompt boxes and the alignment buttons.
    void build() override;
    void fill() override { read_prompt(); }
    int fill_step() const override;
    void refill(unsigned what) override;
    void resized() override { prompt_resize(); }

    // Every prompt box from the table.
    void read_prompt();
    // Box widths from their character counts in the boxes' current font.
    void prompt_resize();
    // The logo box's width and boldness for the stored logo font.
    void apply_logo_font();

    // The box the alignment buttons act on: the last one that received the focus.
    int current_prompt() const { return current_; }
    QLineEdit* box(int index) const { return boxes_.value(index); }

private:
    void box_left(int index);
    // A refused text: its message, and the box keeps the focus; else the boxes show the table.
    void shown(QLineEdit* b, const Outcome& o);
    void align(Align how, bool logo);
    void set_box_text(QLineEdit* box, const QString& text, int width);
    void align_buttons(QWidget* parent, const QString& array, const std::array<const char*, 3>& captions,
                       QRect first, int pitch, bool logo);

    PageContext ctx_;
    QHash<int, QLineEdit*> boxes_;
    int current_ = 0;
};

}  // namespace rt593::ui
