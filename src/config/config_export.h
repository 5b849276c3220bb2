// A table as a configuration document.
#pragma once

#include "config/config_document.h"
#include "table/pager_table.h"

namespace rt593::config {

struct ExportOptions {
    // The manual-write and R/W passwords are left out unless asked for: a configuration is
    // meant to be kept and compared, and the passwords would stand in it in the clear. An
    // import of a document without them keeps the passwords of the table it starts from.
    bool with_passwords = false;
};

// Importing the document onto the default base gives `t` back byte for byte (the password
// cells only when they are exported).
Document export_document(const PagerTable& t, const ExportOptions& options = {});

}  // namespace rt593::config
