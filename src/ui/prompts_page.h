// The prompt boxes of the "Prompts Edit" page, the power-up logo with its font and the
// prompt language, the source prompt boxes and the three groups of alignment buttons.
#pragma once

#include "settings/prompts.h"
#include "ui/binding.h"

#include <QHash>
#include <QObject>

#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace rt593::ui {

class PromptsPage : public QObject {
public:
    explicit PromptsPage(PageContext ctx, QObject* parent = nullptr);

    // Creates the main prompt boxes, the logo row, the language list and the alignment
    // buttons, and takes over the source prompt boxes the binding placed.
    void build();
    void attach(FeatureFills& fills, FeatureEffects& effects);

    // Every prompt box from the table.
    void read_prompt();
    // Enables of the source prompt switches and boxes.
    void read_SourcePrompt();
    // The stored language selected; its texts are not loaded.
    void read_Lng();
    // Box widths from their character counts in the boxes' current font.
    void prompt_resize();
    void logo_font_changed(int index);

    // The box the alignment buttons act on: the last one that received the focus.
    int current_prompt() const { return current_; }
    QLineEdit* box(int index) const { return boxes_.value(index); }

private:
    QWidget* named(const QString& name) const;
    void box_left(int index);
    void align(Align how, bool logo);
    void language_chosen(int index);
    void apply_logo_font();
    void set_box_text(QLineEdit* box, const QString& text, int width);
    void align_buttons(QWidget* parent, const QString& array, const std::array<const char*, 3>& captions,
                               QRect first, int pitch, bool logo);

    PageContext ctx_;
    QHash<int, QLineEdit*> boxes_;
    QComboBox* cboLng_ = nullptr;
    int current_ = 0;
};

}  // namespace rt593::ui
