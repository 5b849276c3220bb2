// What the main window asks of the settings it shows: build them into its pages once, fill
// them from the table, and the few steps its commands and start-up run. The binding is the
// one implementation; tests may wrap it to watch the calls.
#pragma once

namespace rt593 {

namespace ui {
class Page;
}

class WindowContent {
public:
    virtual ~WindowContent() = default;
    // Creates every control into the pages and the hidden group. Once.
    virtual void build() = 0;
    // The capcode row pitch, measured from the built rows.
    virtual void measure() = 0;
    // Fills every control from the table (`init_ctl`).
    virtual void init_ctl() = 0;
    // The pair selectors from the table's long flags; a load, not a user's change.
    virtual void read_CapLen() = 0;
    // The frame mask, the slots above the active count forced off, the "Frame:" label.
    virtual void set_frame() = 0;
    // After the window scaled: the capcode rows laid out again, the boxes sized to their font.
    virtual void resized() = 0;
    // Selects a band list entry as a user would (its change loads the band and refills).
    virtual void select_band(int entry) = 0;
    // After a table was loaded: the band list shows its band; no register block is copied.
    virtual void recognise_band() = 0;
    // A page the window owns itself (the contrast slider) takes its place in every fill.
    virtual void add_page(ui::Page& page) = 0;
};

}  // namespace rt593
