// A configuration document applied to a table: every setting whose value differs from what
// the starting table shows goes through the window's rules, causes before what they change,
// then the cells no control shows, then the exact bits. Questions a rule asks are answered
// Yes: the document is what the user asked for.
#pragma once

#include "config/config_document.h"
#include "table/pager_table.h"

#include <optional>
#include <string>
#include <vector>

namespace rt593::config {

// Why an import stopped: the key (or section, or cell) and its line, and the window's message.
struct Refusal {
    std::string key;
    int line = 0;
    std::string message;
};

struct ImportResult {
    PagerTable table;
    std::optional<Refusal> refusal;
    // What the rules said while storing ("Default Tones Selection will be Disable"...).
    std::vector<std::string> notes;
    bool ok() const { return !refusal; }
};

// The table an import starts from when it is given none: the factory table.
PagerTable default_base();

ImportResult import_document(const Document& doc, const PagerTable& base);

// "KEY (line N): message", or without the line when there is none.
std::string describe(const Refusal& r);

}  // namespace rt593::config
