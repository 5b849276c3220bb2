#include "config/config_import.h"

#include "config/cell_text.h"
#include "config/config_settings.h"
#include "settings/loaded_table.h"
#include "table/factory.h"
#include "table/field_map.h"
#include "table/memory_map.h"
#include "table/model_text.h"

#include <algorithm>
#include <set>

namespace rt593::config {

namespace {

// Rules' messages are kept; their questions are answered Yes.
class DocumentPrompt final : public UserPrompt {
public:
    explicit DocumentPrompt(std::vector<std::string>& notes) : notes_(notes) {}
    void message(std::string_view text, Icon) override { notes_.emplace_back(text); }
    bool ask_yes_no(std::string_view, Icon) override { return true; }

private:
    std::vector<std::string>& notes_;
};

struct Pending {
    const Entry* entry;
    const Setting* setting;
    std::size_t order;  // place in the settings list
};

Refusal refusal_at(const Entry& e, std::string message) { return {e.key, e.line, std::move(message)}; }

// Rounds in which settings that a later rule moved away from the document's value are
// applied again; a value that still does not hold then is refused.
constexpr int max_rounds = 4;

std::optional<Refusal> apply_settings(const std::vector<Pending>& changed, PagerTable& t, UserPrompt& prompt)
{
    std::vector<Pending> pending = changed;
    std::vector<Pending> done;
    const auto by_phase = [](const Pending& a, const Pending& b) {
        return a.setting->phase != b.setting->phase ? a.setting->phase < b.setting->phase : a.order < b.order;
    };
    for (int round = 0; round < max_rounds && !pending.empty(); ++round) {
        std::stable_sort(pending.begin(), pending.end(), by_phase);
        // A setting the window holds back waits for a pass in which another setting made
        // it available; a pass that stores nothing ends with the first one's reason.
        while (!pending.empty()) {
            std::vector<Pending> waiting;
            std::optional<Refusal> first_held;
            for (const Pending& p : pending) {
                const std::string& value = *p.entry->value;
                if (p.setting->shows(t, value)) {
                    done.push_back(p);
                    continue;
                }
                const Applied a = p.setting->apply(t, value, prompt);
                if (a.status == Applied::Status::Refused)
                    return refusal_at(*p.entry, a.message);
                if (a.status == Applied::Status::HeldBack) {
                    waiting.push_back(p);
                    if (!first_held)
                        first_held = refusal_at(*p.entry, a.message);
                    continue;
                }
                done.push_back(p);
            }
            if (waiting.size() == pending.size())
                return first_held;
            pending = std::move(waiting);
        }
        std::vector<Pending> kept;
        for (const Pending& p : done)
            (p.setting->shows(t, *p.entry->value) ? kept : pending).push_back(p);
        done = std::move(kept);
    }
    if (!pending.empty())
        return refusal_at(*pending.front().entry,
                          pending.front().entry->key + ": the value does not hold beside the document's other settings, "
                                                       "whose rules change it again");
    return std::nullopt;
}

std::vector<bool> unnamed_cell_flags()
{
    std::vector<bool> flags(tbl_size, false);
    for (const CellRange& r : unnamed_cells())
        for (int a = r.first; a <= r.last; ++a)
            flags[static_cast<std::size_t>(a)] = true;
    return flags;
}

}  // namespace

PagerTable default_base() { return build_factory_table(); }

std::string describe(const Refusal& r)
{
    std::string text = r.key;
    if (r.line > 0)
        text += " (line " + std::to_string(r.line) + ")";
    return text + ": " + r.message;
}

ImportResult import_document(const Document& doc, const PagerTable& loaded)
{
    // The document applies to the table as the window shows it after loading it.
    PagerTable base = loaded;
    settle_loaded_table(base);
    ImportResult result;
    result.table = base;
    if (doc.version != format_version) {
        result.refusal = Refusal{version_key, doc.version_line,
                                 "this document is of version " + std::to_string(doc.version)
                                     + "; this program reads version " + std::to_string(format_version)};
        return result;
    }

    // Every key known, in its own section, once.
    std::vector<Pending> changed;
    std::set<const Setting*> seen;
    const auto settings_list = settings();
    for (const Section& section : doc.sections) {
        if (std::find(section_names.begin(), section_names.end(), section.name) == section_names.end()) {
            result.refusal = Refusal{section.name, section.line, "there is no section of that name"};
            return result;
        }
        for (const Entry& e : section.entries) {
            const Setting* s = find_setting(e.key);
            if (!s) {
                result.refusal = refusal_at(e, "there is no setting of that name (the keys are those of rt593-cli set)");
                return result;
            }
            if (s->section != section.name) {
                result.refusal = refusal_at(e, "this setting belongs in the section " + std::string(s->section));
                return result;
            }
            if (!seen.insert(s).second) {
                result.refusal = refusal_at(e, "the setting is given twice");
                return result;
            }
            // What the starting table shows already is left to the rules: a changed language
            // brings its own prompt texts unless the document changes a prompt too.
            if (e.value && !s->shows(base, *e.value))
                changed.push_back({&e, s, static_cast<std::size_t>(s - settings_list.data())});
        }
    }

    DocumentPrompt prompt(result.notes);
    if (auto r = apply_settings(changed, result.table, prompt)) {
        result.refusal = std::move(r);
        result.table = base;
        return result;
    }

    // The cells no control shows, where the document differs from the starting table; a
    // cell a rule has just written keeps that value unless the document says otherwise.
    static const std::vector<bool> unnamed = unnamed_cell_flags();
    for (const CellRun& run : doc.cells) {
        for (std::size_t i = 0; i < run.bytes.size(); ++i) {
            const int a = run.address + static_cast<int>(i);
            if (!run.given.empty()) {
                result.refusal = Refusal{cell_key(run.address, run.mask), run.line,
                                         "only the exact corrections name the bytes they replace (\"for\")"};
                result.table = base;
                return result;
            }
            if (!unnamed[static_cast<std::size_t>(a)]) {
                result.refusal = Refusal{cell_key(a), run.line,
                                         "a setting shows this cell: change it by the setting's key (or in "
                                             + std::string(exact_key) + ")"};
                result.table = base;
                return result;
            }
            const auto want = static_cast<std::uint8_t>((base[a] & ~run.mask) | (run.bytes[i] & run.mask));
            if (want != base[a])
                result.table[a] = static_cast<std::uint8_t>((result.table[a] & ~run.mask) | (run.bytes[i] & run.mask));
        }
    }
    // An exact correction replaces what the settings give only where they give what they
    // gave when the document was written.
    for (const CellRun& run : doc.exact) {
        for (std::size_t i = 0; i < run.bytes.size(); ++i) {
            const int a = run.address + static_cast<int>(i);
            std::uint8_t& cell = result.table[a];
            if (!run.given.empty() && (cell & run.mask) != (run.given[i] & run.mask))
                continue;
            cell = static_cast<std::uint8_t>((cell & ~run.mask) | (run.bytes[i] & run.mask));
        }
    }

    // The result must open as a table file.
    if (!has_model_code(result.table)) {
        result.refusal = Refusal{cells_key, doc.cells_line,
                                 "cells 0x7E0..0x7E5 must read \"RT593 \", or the table will not open"};
        result.table = base;
    }
    return result;
}

}  // namespace rt593::config
