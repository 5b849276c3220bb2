/*
 * Turns a table into a document that imports back to the same bytes. It takes each written
 * setting's shown value page by page and writes the unnamed cells as rows. It then imports the
 * document onto the factory base in trials, dropping the value of each refused key until the
 * import goes through. Bits that still differ between that trial and the table become exact runs.
 * Each exact run records what the settings gave, so a later import can tell when a changed setting
 * takes precedence.
 */
#include "config/config_export.h"

#include "config/config_import.h"
#include "config/config_settings.h"
#include "table/field_map.h"
#include "table/memory_map.h"

#include <algorithm>

namespace rt593::config {

namespace {

constexpr int row_bytes = 16;

// A value a text document carries back unchanged: UTF-8 without control characters.
bool writable(const std::string& text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F)
            return false;
        // A lead byte of 110xxxxx starts two bytes, 1110xxxx three and 11110xxx four. A
        // continuation byte, or 0xF8 and up, as lead gives 0 and is refused.
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > text.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

// Rows of 16 cells on 16-cell boundaries; rows that are one byte throughout join the
// rows of that byte around them ("FF*400").
void add_rows(std::vector<CellRun>& runs, const PagerTable& t, int first, int last)
{
    const auto same_byte = [](const CellRun& r) {
        return std::all_of(r.bytes.begin(), r.bytes.end(), [&](std::uint8_t b) { return b == r.bytes.front(); });
    };
    for (int a = first; a <= last;) {
        // A row ends at the next 16-cell boundary or after last: 0x1F3..0x205 gives rows
        // 0x1F3..0x1FF and 0x200..0x205.
        const int end = std::min(last + 1, (a / row_bytes + 1) * row_bytes);
        CellRun row;
        row.address = a;
        for (int i = a; i < end; ++i)
            row.bytes.push_back(t[i]);
        if (!runs.empty()) {
            CellRun& prev = runs.back();
            // Joins only touching rows that are each one byte throughout, also across ranges,
            // since runs is shared by every call.
            if (prev.address + static_cast<int>(prev.bytes.size()) == a && same_byte(prev) && same_byte(row)
                && prev.bytes.front() == row.bytes.front()) {
                prev.bytes.insert(prev.bytes.end(), row.bytes.begin(), row.bytes.end());
                a = end;
                continue;
            }
        }
        runs.push_back(std::move(row));
        a = end;
    }
}

bool password_cell(int a)
{
    return (a >= mem::manual_password.at && a <= mem::manual_password.last())
           || (a >= mem::rw_password.at && a <= mem::rw_password.last());
}

}  // namespace

Document export_document(const PagerTable& t, const ExportOptions& options)
{
    Document doc;
    doc.model = t.text_at(mem::model_text);
    for (const std::string_view name : section_names) {
        Section section;
        section.name = std::string(name);
        for (const Setting& s : settings()) {
            if (s.section != name || (s.secret && !options.with_passwords))
                continue;
            std::optional<std::string> value = s.shown(t);
            // A value the text would not carry becomes no value; the exact bits then hold those
            // bytes.
            if (value && !writable(*value))
                value.reset();
            section.entries.push_back({s.key, std::move(value), 0});
        }
        if (!section.entries.empty())
            doc.sections.push_back(std::move(section));
    }
    for (const CellRange& r : unnamed_cells())
        add_rows(doc.cells, t, r.first, r.last);

    // What the window would not take back (a refused value, bytes no list entry stands
    // for) is left to the exact bits: the import of the document must not stop.
    const PagerTable base = default_base();
    ImportResult trial = import_document(doc, base);
    // Each pass clears the refused key's values. The loop ends once an import passes, or once the
    // refusal names no entry with a value left, such as a cell.
    while (trial.refusal) {
        bool dropped = false;
        for (Section& section : doc.sections) {
            for (Entry& e : section.entries) {
                if (e.key == trial.refusal->key && e.value) {
                    e.value.reset();
                    dropped = true;
                }
            }
        }
        if (!dropped)
            break;
        trial = import_document(doc, base);
    }

    for (int a = 0; a < tbl_size; ++a) {
        const auto differ = static_cast<std::uint8_t>(trial.table[a] ^ t[a]);
        // differ holds the bits where the trial result and the table disagree; password cells are
        // left out when passwords are not exported.
        if (differ == 0 || (password_cell(a) && !options.with_passwords))
            continue;
        // Whole bytes that differ in adjacent cells join one run, so differences at 0x100 and
        // 0x101 give one run of two bytes.
        if (differ == 0xFF && !doc.exact.empty()) {
            CellRun& prev = doc.exact.back();
            if (prev.mask == 0xFF && prev.address + static_cast<int>(prev.bytes.size()) == a) {
                prev.bytes.push_back(t[a]);
                prev.given.push_back(trial.table[a]);
                continue;
            }
        }
        // A partial difference becomes a one-cell masked run: table 3C against trial 0C gives mask
        // 30, byte 30 and given 00.
        doc.exact.push_back({a, {static_cast<std::uint8_t>(t[a] & differ)}, differ,
                             {static_cast<std::uint8_t>(trial.table[a] & differ)}, 0});
    }
    return doc;
}

}  // namespace rt593::config
