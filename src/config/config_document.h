// A pager configuration as a document: every setting by its readable key and shown value,
// page by page, and the cells no control shows. The text format lives at the edge
// (config/yaml); this model, the export and the import know nothing of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt593::config {

// The version a document states. A reader refuses a document of a later version rather
// than guess at what its keys mean.
inline constexpr int format_version = 1;

// One setting. No value (`~` in the text): the table shows nothing there, or shows
// something the window would not take back; the other settings and the cells decide.
struct Entry {
    std::string key;
    std::optional<std::string> value;
    int line = 0;  // where the key stands in the text, 0 when it did not come from one
};

// The settings of one page of the window.
struct Section {
    std::string name;
    std::vector<Entry> entries;
    int line = 0;
};

// Bytes from `address` on. With a mask other than 0xFF it is a single byte whose masked
// bits alone are meant. An exact correction may say which bytes it replaces (`given`, as
// many as `bytes`): what the settings gave there when the document was written. Where the
// settings now give something else (a setting was changed), their result stands.
struct CellRun {
    int address = 0;
    std::vector<std::uint8_t> bytes;
    std::uint8_t mask = 0xFF;
    std::vector<std::uint8_t> given;
    int line = 0;
};

struct Document {
    int version = format_version;
    int version_line = 0;
    std::string model;               // the model text, for the reader; the cells carry it
    std::vector<Section> sections;   // settings, in the order of the window's pages
    std::vector<CellRun> cells;      // the cells no control shows
    int cells_line = 0;
    // Bits the settings above do not give back: bytes no editor writes (an erased or foreign
    // image), or bits a rule of another setting would otherwise write.
    std::vector<CellRun> exact;
    int exact_line = 0;
    // Whether the text ended with the closing line export writes last: without it the
    // document may be a copy cut short, whose missing settings would silently stay as the
    // starting table has them.
    bool closed = false;
};

// The name of the document's top keys.
inline constexpr const char* version_key = "rt593-configuration";
inline constexpr const char* model_key = "model";
inline constexpr const char* cells_key = "cells";
inline constexpr const char* exact_key = "exact";
// The closing line, "end: rt593-configuration": the last line of every document written.
inline constexpr const char* end_key = "end";
inline constexpr const char* end_value = "rt593-configuration";

}  // namespace rt593::config
