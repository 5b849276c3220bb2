// `rt593-cli write FILE --series N` on several boards at once (--port given more than
// once, or --simulate given more than once).
#pragma once

#include "pager_session.h"

#include "files/startup_password.h"
#include "table/pager_table.h"

namespace rt593::cli {

// Programs `count` pagers with `table` on the boards of `options`; the exit status. With
// `no_wait` no board waits for Enter between two pagers.
int run_series_on_boards(const PagerOptions& options, const AccessSettings& access, const PagerTable& table,
                         int count, bool no_wait);

}  // namespace rt593::cli
