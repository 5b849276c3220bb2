// A part of the main window that shows the table: it builds its own controls once and
// shows the table at its place in every fill. The binding holds the pages and the
// catalogue's controls; nothing else reaches into a page.
#pragma once

namespace rt593::ui {

class Page {
public:
    virtual ~Page() = default;
    // Creates the page's own controls into their frames.
    virtual void build() = 0;
    // Shows the table; runs at `fill_step()` among the catalogue's fills (see
    // settings/catalogue.h, fill_step).
    virtual void fill() = 0;
    virtual int fill_step() const = 0;
    // After a change: what the page shows again (Refill flags of settings/catalogue.h).
    virtual void refill(unsigned /*what*/) {}
    // After the window scaled: sizes that follow the font.
    virtual void resized() {}
};

}  // namespace rt593::ui
