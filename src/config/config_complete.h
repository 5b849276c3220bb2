// What a document without its closing line lacks. Export writes every page's settings in
// the window's order, then the cells and the closing line, so a copy cut short ends
// somewhere in that order: the rest of the page it stops in, the pages after it, the cells.
#pragma once

#include "config/config_document.h"

#include <string>

namespace rt593::config {

// "the closing line ..." alone when the document reached the cells; otherwise also the
// first missing setting of the last page, the pages after it and the cells.
std::string missing_parts(const Document& doc);

// The refusal of a document without its closing line, naming what it lacks.
std::string cut_short_message(const Document& doc);

}  // namespace rt593::config
