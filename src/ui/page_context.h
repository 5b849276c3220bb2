// What the binding hands each page it builds: the table and flags, where controls go, the
// catalogue's widgets and the pair selectors of the capcode rows.
#pragma once

#include "settings/prompts_pairs.h"
#include "ui/app_state.h"

#include <array>

class QTimer;
class QWidget;

namespace rt593::ui {

class ControlWidgets;
class PageLayout;

// The pair selectors, as the capcode rows show them.
class PairSelectors {
public:
    virtual ~PairSelectors() = default;
    virtual LongPairs long_pairs() const = 0;
};

// What a page asks of the window after a change of its own: fill every control again (a
// band or pair length changed), or let the pages show parts again (Refill flags).
class Refills {
public:
    virtual ~Refills() = default;
    virtual void refill_all() = 0;
    virtual void refill_pages(unsigned what) = 0;
};

struct PageContext {
    AppState& st;
    std::array<QWidget*, 5> pages{};
    QWidget* outside = nullptr;
    // Takes the focus from an entry (Enter, a preview that stores the box being edited).
    QWidget* background = nullptr;
    PageLayout* layout = nullptr;
    ControlWidgets* widgets = nullptr;
    const PairSelectors* pairs = nullptr;
    Refills* refills = nullptr;
    QTimer* timer1 = nullptr;

    LongPairs long_pairs() const { return pairs ? pairs->long_pairs() : LongPairs{}; }
};

}  // namespace rt593::ui
