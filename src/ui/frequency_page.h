// The "Frequency" frame (band selector and frequency box) and the synthesizer line
// `picPLL` under the capcode frame.
#pragma once

#include "ui/page.h"
#include "ui/page_context.h"

#include <QObject>
#include <QRect>

#include <array>
#include <cstdint>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace rt593::ui {

class FrequencyPage : public QObject, public Page {
public:
    FrequencyPage(PageContext ctx, QWidget* frame, QRect line);

    // The frame's controls, and the synthesizer line at `line` on the first page.
    void build() override;
    void fill() override;
    int fill_step() const override;

    void read_BaseFreq();
    void read_freq();
    void read_pll();
    // Selects the band that a loaded table belongs to, without loading a block.
    void recognise_band();
    // Selects a band entry as a user would; an entry selected already is chosen again.
    void select_band(int entry);

    QComboBox* cboDft() const { return cboDft_; }
    QLineEdit* txtFreq() const { return txtFreq_; }
    QWidget* picPLL() const { return picPLL_; }
    // "Frame:" and its value, owned by the capcode rows.
    QLabel* frame_value() const { return frame_value_; }

private:
    void band_changed();
    void key_released();
    void box_left();

    PageContext ctx_;
    QWidget* frame_;
    QRect line_;
    QComboBox* cboDft_ = nullptr;
    QLineEdit* txtFreq_ = nullptr;
    QWidget* picPLL_ = nullptr;
    std::array<QLabel*, 5> pll_{};
    QLabel* frame_value_ = nullptr;
    std::uint64_t base_frequency_hz_ = 0;
};

}  // namespace rt593::ui
