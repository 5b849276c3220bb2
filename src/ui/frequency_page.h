// The "Frequency" frame (band selector and frequency box) and the synthesizer line
// `picPLL` under the capcode frame.
#pragma once

#include "ui/app_state.h"

#include <QObject>
#include <QRect>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace rt593::ui {

class FrequencyPage : public QObject {
public:
    FrequencyPage(AppState& state, QWidget* frame, QWidget* background);

    // The frame's controls, and the synthesizer line at `line` on `page`.
    void build(QWidget* page, QRect line);

    // Refills every control after a band change (init_ctl).
    std::function<void()> refill;

    void read_BaseFreq();
    void read_freq();
    void read_pll();
    // Selects the band that a loaded table belongs to, without loading a block.
    void recognise_band();

    QComboBox* cboDft() const { return cboDft_; }
    QLineEdit* txtFreq() const { return txtFreq_; }
    QWidget* picPLL() const { return picPLL_; }
    // "Frame:" and its value, owned by the capcode rows.
    QLabel* frame_value() const { return frame_value_; }

private:
    void band_changed();
    void key_released();
    void box_left();

    AppState& st_;
    QWidget* frame_;
    QWidget* background_;
    QComboBox* cboDft_ = nullptr;
    QLineEdit* txtFreq_ = nullptr;
    QWidget* picPLL_ = nullptr;
    std::array<QLabel*, 5> pll_{};
    QLabel* frame_value_ = nullptr;
    std::uint64_t base_frequency_hz_ = 0;
};

}  // namespace rt593::ui
