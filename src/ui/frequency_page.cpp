/*
 * Builds the band combo, the frequency box and the synthesizer readout line, and keeps them in
 * step with the settings table in the shared state. fill reads the frequency text and the
 * synthesizer labels from the table. A band change goes through band_change and may refill every
 * page. Key releases and leaving the box check the text through check_frequency_key and
 * frequency_entry. The entry_rejected and filling_controls flags set here live in the shared state
 * of the context, not in this object.
 */
#include "ui/frequency_page.h"

#include "settings/catalogue.h"
#include "settings/frequency.h"
#include "ui/controls.h"
#include "ui/message_box.h"
#include "ui/page_layout.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace rt593::ui {

FrequencyPage::FrequencyPage(PageContext ctx, QWidget* frame, QRect line)
    : QObject(frame), ctx_(std::move(ctx)), frame_(frame), line_(line)
{
}

int FrequencyPage::fill_step() const { return fill_step::frequency; }

void FrequencyPage::fill()
{
    read_BaseFreq();
    read_freq();
    // The synthesizer line is for users of full rights.
    picPLL_->setVisible(ctx_.st.program.access.user_level == 0);
}

void FrequencyPage::build()
{
    const int top = row_top(0) - 1;
    const QString tip = qs(frequency_box_tooltip);
    make_label(frame_, QStringLiteral("lblRange"), qs(frequency_range_label), QRect(8, top + 2, 124, check_height));
    QStringList bands;
    for (const ListEntry& b : lists::bands)
        bands << qs(b.text);
    cboDft_ = make_combo(frame_, QStringLiteral("cboDft"), bands, QRect(134, top, 118, combo_height));
    connect(cboDft_, &QComboBox::currentIndexChanged, this, &FrequencyPage::band_changed);

    make_label(frame_, QStringLiteral("lblFreq"), qs(frequency_box_label), QRect(284, top + 2, 136, check_height), tip);
    txtFreq_ = make_entry(frame_, QStringLiteral("txtFreq"), frequency_box_max_length, QRect(422, top, 72, combo_height),
                          tip);
    txtFreq_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtFreq_->setTextMargins(0, 0, 0, 0);
    make_label(frame_, QStringLiteral("lblHz"), qs(frequency_unit_label), QRect(495, top + 2, 40, check_height));
    // The callbacks passed here clear the refusal flag, run key_released and run box_left.
    attach_entry_hooks(txtFreq_, {ctx_.background, [this] { ctx_.st.entry_rejected = false; },
                                  [this] { key_released(); }, [this] { box_left(); }});

    // Parented to the first page rather than to the frame, at the rectangle given to the
    // constructor.
    auto* pll = new QFrame(ctx_.pages[0]);
    pll->setObjectName(QStringLiteral("picPLL"));
    pll->setFrameShape(QFrame::StyledPanel);
    pll->setGeometry(line_);
    picPLL_ = pll;
    // One width for each of the five synthesizer labels. They add up to 542, so "Frame:" starts at
    // x = 550 and its value at 598.
    const int widths[] = {100, 112, 132, 70, 128};
    int x = 8;
    for (std::size_t i = 0; i < pll_.size(); ++i) {
        pll_[i] = make_label(pll, QStringLiteral("lblPLL(%1)").arg(i), QString(), QRect(x, 2, widths[i], check_height));
        x += widths[i];
    }
    make_label(pll, QStringLiteral("lblFrame"), QStringLiteral("Frame:"), QRect(x, 2, 48, check_height));
    frame_value_ = make_label(pll, QStringLiteral("lblFrameMask"), QStringLiteral("0000"), QRect(x + 48, 2, 40, check_height));
}

void FrequencyPage::read_BaseFreq() { base_frequency_hz_ = rt593::read_BaseFreq(ctx_.st.table); }

void FrequencyPage::read_freq()
{
    txtFreq_->setText(QString::fromStdString(rt593::read_freq(ctx_.st.table)));
    read_pll();
}

void FrequencyPage::read_pll()
{
    read_BaseFreq();
    // Indexed up to pll_.size(), so the list must hold at least five items.
    const auto items = synth_items(rt593::read_pll(ctx_.st.table));
    for (std::size_t i = 0; i < pll_.size(); ++i)
        pll_[i]->setText(qs(items[i].caption) + QString::fromStdString(items[i].value));
}

void FrequencyPage::recognise_band()
{
    const auto band = rt593::recognise_band(ctx_.st.table);
    // A table that matches no band leaves the combo as it is.
    if (!band)
        return;
    // The index change calls band_changed, which passes this flag on to band_change, so the
    // selection counts as a fill rather than a user choice.
    ctx_.st.filling_controls = true;
    cboDft_->setCurrentIndex(*band);
    // An unchanged selection raises no change, so the flag is cleared here as well.
    ctx_.st.filling_controls = false;
}

void FrequencyPage::select_band(int entry)
{
    // Indices outside the combo's entries are ignored.
    if (entry < 0 || entry >= cboDft_->count())
        return;
    // Selecting the entry that is already selected must still run the band change.
    if (cboDft_->currentIndex() == entry) {
        const QSignalBlocker quiet(cboDft_);
        // Without signals, the combo is reset to no selection so that the next call raises
        // currentIndexChanged. Example: entry 2 is shown and select_band(2) is called; the combo
        // goes silently to −1, then back to 2 with a signal.
        cboDft_->setCurrentIndex(-1);
    }
    cboDft_->setCurrentIndex(entry);
}

void FrequencyPage::band_changed()
{
    // Pages are refilled only when band_change reports true and refill targets were given in the
    // context.
    if (band_change(ctx_.st.table, cboDft_->currentIndex(), ctx_.st.filling_controls) && ctx_.refills)
        ctx_.refills->refill_all();
}

void FrequencyPage::key_released()
{
    // Runs on every key release. Text that passes is left as typed.
    const Outcome o = check_frequency_key(txtFreq_->text().toStdString());
    if (o.ok())
        return;
    show_message(txtFreq_->window(), QString::fromStdString(o.message), o.icon);
    // After a refusal, the box shows the table's frequency again and the focus comes back to it
    // later.
    txtFreq_->setText(QString::fromStdString(rt593::read_freq(ctx_.st.table)));
    refocus_later(txtFreq_);
}

void FrequencyPage::box_left()
{
    const FrequencyEntry e = frequency_entry(ctx_.st.table, cboDft_->currentIndex(), txtFreq_->text().toStdString());
    // Stored shows the box text as stored and refreshes the synthesizer line. Unchanged only
    // clears the refusal flag and puts back the box text. Refused sets the flag, explains why and
    // returns the focus to the box.
    switch (e.outcome.status) {
    case Outcome::Status::Stored:
        txtFreq_->setText(QString::fromStdString(e.box_text));
        read_pll();
        break;
    case Outcome::Status::Unchanged:
        ctx_.st.entry_rejected = false;
        txtFreq_->setText(QString::fromStdString(e.box_text));
        break;
    case Outcome::Status::Refused:
        ctx_.st.entry_rejected = true;
        show_message(txtFreq_->window(), QString::fromStdString(e.outcome.message), e.outcome.icon);
        refocus_later(txtFreq_);
        break;
    }
}

}  // namespace rt593::ui
