// The program-wide state of the main window: the one PagerTable, the state the pager
// operations share with the window (ProgramState, held here and nowhere else) and the
// flags that only the window's handlers set and test.
#pragma once

#include "files/file_places.h"
#include "link/program_state.h"
#include "table/pager_table.h"

#include <QString>

#include <optional>

namespace rt593 {

struct AppState {
    QString app_folder;   // folder of the program
    // Where the program's files live (files/file_places.h); unset, everything lies in
    // `app_folder`, as for a program folder the user may write.
    std::optional<FilePlaces> places;
    QString table_path;   // target of Save
    PagerTable table;
    // The operations work on this very object: the access settings, the action, the
    // outcome of the last transfer and the contrast bookkeeping.
    ProgramState program;

    bool filling_controls = false;
    bool entry_rejected = false;
    bool quiet_file_op = false;
    bool starting_up = false;
    bool capcode_in_gap = false;
};

}  // namespace rt593
